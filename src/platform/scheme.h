#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvelant {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A request for a custom-scheme URL as the web view hands it over.
struct SchemeRequest {
    std::string method;
    std::string url;
    HeaderList headers;
    std::string body;
};

// The one answer to a SchemeRequest. "Content-Type" travels in `headers` like any other
// header, so that every backend passes exactly these headers to the page.
struct SchemeResponse {
    std::uint16_t status { 200 };
    HeaderList headers;
    std::string body;
};

}
