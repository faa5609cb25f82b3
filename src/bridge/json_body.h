#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <memory>
#include <string>

namespace orvelant {

// The JSON arguments of a command call. A page's request body is checked when it arrives
// (malformed or too deep, it is answered at once) but turned into values only when a
// command first reads them: the transport itself needs none, and for a large payload the
// values cost several times what reading the text does. Copies share one body; the first
// read may come from any thread, once.
class JsonBody {
public:
    // Values already built: the fallback route's payload, or a command's own.
    JsonBody(nlohmann::json value = nlohmann::json::object());

    // A request body as the page sent it; the error is the parser's text.
    static std::expected<JsonBody, std::string> from_text(std::string text);
    // Text check_bounded_json has already found sound without building values.
    static JsonBody from_checked_text(std::string text);

    nlohmann::json const& value() const;

    // The body as JSON text: a page's text as it came when the shell checked it without
    // building values, else the values written out.
    std::string text() const;

private:
    struct State;
    explicit JsonBody(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

}
