#include "config/window_url.h"

#include <boost/url/grammar/error.hpp>
#include <boost/url/parse.hpp>

#include <charconv>

namespace orvelant {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.', ended by ':'.
bool starts_with_scheme(std::string_view text)
{
    auto colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos)
        return false;
    auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!is_alpha(text[0]))
        return false;
    for (char c : text.substr(1, colon - 1)) {
        if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string describe_syntax_error(boost::system::error_code error)
{
    namespace grammar = boost::urls::grammar;
    if (error == grammar::error::need_more)
        return "unexpected end of the URL";
    if (error == grammar::error::leftover)
        return "invalid character in the URL";
    if (error == grammar::error::mismatch || error == grammar::error::invalid)
        return "malformed URL";
    return error.message();
}

std::string invalid_url(std::string_view text, std::string_view reason)
{
    return "invalid URL \"" + std::string(text) + "\": " + std::string(reason);
}

}

std::expected<WindowUrl, std::string> parse_external_url(std::string_view text)
{
    if (!starts_with_scheme(text))
        return std::unexpected(invalid_url(text, "relative URL without a base"));
    // A URI, not an absolute-URI: a start page may carry a fragment.
    auto parsed = boost::urls::parse_uri(text);
    if (!parsed)
        return std::unexpected(invalid_url(text, describe_syntax_error(parsed.error())));

    auto scheme = parsed->scheme();
    bool web = equals_ignoring_case(scheme, "http") || equals_ignoring_case(scheme, "https");
    if (web) {
        // Web URLs always name a host, and a port must fit in 16 bits.
        if (parsed->encoded_host().empty())
            return std::unexpected(invalid_url(text, "empty host"));
        if (parsed->has_port() && !parsed->port().empty()) {
            auto port = parsed->port();
            unsigned value = 0;
            auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
            if (error != std::errc {} || end != port.data() + port.size() || value > 65535)
                return std::unexpected(invalid_url(text, "invalid port number"));
        }
    }
    return WindowUrl { web ? WindowUrl::Kind::External : WindowUrl::Kind::CustomProtocol, std::string(text) };
}

WindowUrl classify_window_url(std::string_view text)
{
    if (auto absolute = parse_external_url(text))
        return std::move(*absolute);
    return WindowUrl { WindowUrl::Kind::AppPath, std::string(text) };
}

}
