#include "config/window_url.h"

#include "config/uri_parsing.h"
#include "platform/text/ascii_case.h"
#include "platform/text/hex_digit.h"

#include <boost/url/grammar/error.hpp>

#include <algorithm>
#include <charconv>

namespace orvelant {

namespace {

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

bool is_control_or_space(char c)
{
    auto const byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

// What RFC 3986 allows in a path, query or fragment besides percent-encodings.
bool allowed_after_authority(char c)
{
    constexpr std::string_view marks = "-._~!$&'()*+,;=:@/?";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || marks.find(c) != std::string_view::npos;
}

void append_percent_encoded(std::string& out, char c)
{
    constexpr char hex[] = "0123456789ABCDEF";
    auto const byte = static_cast<unsigned char>(c);
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
}

// A web engine strips C0 controls and spaces around a URL and drops tabs and line breaks
// anywhere in it.
std::string strip_as_web_engine(std::string_view text)
{
    auto first = std::ranges::find_if_not(text, is_control_or_space);
    auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), is_control_or_space).base();
    std::string stripped;
    std::ranges::copy_if(first, last, std::back_inserter(stripped), [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    return stripped;
}

// The text of an absolute URL as a web engine would read it, written so that the strict
// grammar accepts it too: http(s) URLs take any run of slashes or backslashes after the
// scheme as "//" and backslashes in the path as slashes; whatever the strict grammar does
// not allow after the host is percent-encoded (spaces, non-ASCII, "|", a second "#", a lone
// "%"), and non-ASCII in the host stands percent-encoded for its international form.
// Characters a host cannot hold stay, so such a URL still fails to parse.
std::string web_url_text(std::string_view text)
{
    std::string const stripped = strip_as_web_engine(text);
    if (!starts_with_scheme(stripped))
        return stripped;
    auto const colon = stripped.find(':');
    std::string_view const scheme = std::string_view(stripped).substr(0, colon);
    std::string_view rest = std::string_view(stripped).substr(colon + 1);
    bool const web = equals_ignoring_ascii_case(scheme, "http") || equals_ignoring_ascii_case(scheme, "https");

    std::string out(scheme);
    out += ':';
    bool has_authority = rest.starts_with("//");
    if (web) {
        while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
            rest.remove_prefix(1);
        has_authority = true;
        out += "//";
    } else if (has_authority) {
        rest.remove_prefix(2);
        out += "//";
    }

    std::size_t i = 0;
    if (has_authority) {
        for (; i < rest.size(); ++i) {
            char const c = rest[i];
            if (c == '/' || c == '?' || c == '#' || (web && c == '\\'))
                break;
            if (static_cast<unsigned char>(c) >= 0x80)
                append_percent_encoded(out, c);
            else
                out += c;
        }
    }
    bool in_query_or_fragment = false;
    bool in_fragment = false;
    for (; i < rest.size(); ++i) {
        char const c = rest[i];
        if (c == '\\' && web && !in_query_or_fragment)
            out += '/';
        else if (c == '#' && !in_fragment) {
            in_fragment = in_query_or_fragment = true;
            out += c;
        } else if (c == '%' && i + 2 < rest.size() && hex_digit_value(rest[i + 1]) >= 0 && hex_digit_value(rest[i + 2]) >= 0)
            out += c;
        else if (allowed_after_authority(c)) {
            in_query_or_fragment = in_query_or_fragment || c == '?';
            out += c;
        } else
            append_percent_encoded(out, c);
    }
    return out;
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
    // No URL holds these, and the strict parser's own checks (assertions in some builds)
    // are not made for them: "a: " must be refused here.
    if (std::ranges::any_of(text, is_control_or_space))
        return std::unexpected(invalid_url(text, "invalid character in the URL"));
    // A URI, not an absolute-URI: a start page may carry a fragment.
    auto parsed = parse_uri_text(text);
    if (!parsed)
        return std::unexpected(invalid_url(text, describe_syntax_error(parsed.error())));

    auto scheme = parsed->scheme();
    bool web = equals_ignoring_ascii_case(scheme, "http") || equals_ignoring_ascii_case(scheme, "https");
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
    if (auto absolute = parse_external_url(web_url_text(text)))
        return std::move(*absolute);
    return WindowUrl { WindowUrl::Kind::AppPath, std::string(text) };
}

}
