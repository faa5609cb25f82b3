#pragma once

#include "assets/app_context.h"

#include <expected>
#include <string>

namespace orvelant {

// The compiled-in values that have a text form and are parsed when the context is built.
// The product's come from product_context_source(); tests make their own.
struct ContextSource {
    std::string main_window_url;
    std::string development_server_url;
    std::string package_version;
};

ContextSource product_context_source();

// Builds the application context around the embedded asset table. Fails with the parse
// error of the first text value that does not parse, or with the reason the compiled
// capability does not resolve.
std::expected<AppContext, std::string> build_context(ContextSource const&, AssetTable assets);

}
