#include "shell/failure_page.h"

#include "shell/page_texts.h"

#include <array>
#include <span>
#include <utility>

namespace orvelant {

namespace {

struct CaseText {
    FailurePageCase which;
    std::string_view name;
    std::string_view sentence;
};

constexpr std::array case_texts {
    CaseText { FailurePageCase::Offline, "offline", "You are offline: this computer is not connected to a network." },
    CaseText { FailurePageCase::Unreachable, "unreachable", "The server could not be reached." },
    CaseText { FailurePageCase::Insecure, "insecure", "The connection to the server is not secure." },
    CaseText { FailurePageCase::Crashed, "crashed", "The page stopped working several times in a row." },
};

CaseText const& text_of(FailurePageCase which)
{
    for (auto const& text : case_texts) {
        if (text.which == which)
            return text;
    }
    return case_texts[1];
}

// Replaces every {{name}} of the template by its value; inserted text is not searched
// again, and a name without a value is left as it is.
std::string fill(std::string_view page, std::span<std::pair<std::string_view, std::string> const> values)
{
    std::string out;
    out.reserve(page.size() + 1024);
    while (true) {
        auto open = page.find("{{");
        auto close = open == std::string_view::npos ? open : page.find("}}", open + 2);
        if (close == std::string_view::npos) {
            out += page;
            return out;
        }
        auto name = page.substr(open + 2, close - open - 2);
        out += page.substr(0, open);
        bool filled = false;
        for (auto const& [key, value] : values) {
            if (key == name) {
                out += value;
                filled = true;
                break;
            }
        }
        if (!filled)
            out += page.substr(open, close + 2 - open);
        page.remove_prefix(close + 2);
    }
}

}

std::string escape_html(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string_view failure_sentence(FailurePageCase which)
{
    return text_of(which).sentence;
}

std::string render_failure_page(
    FailurePageCase which, std::string_view product_name, std::string_view url, std::string_view detail)
{
    auto const& text = text_of(which);
    std::array<std::pair<std::string_view, std::string>, 6> const values { {
        { "case", std::string(text.name) },
        // The product's own drawing, inline: the page can load nothing.
        { "icon", std::string(page_texts::icon) },
        { "product", escape_html(product_name) },
        { "sentence", std::string(text.sentence) },
        { "detail", escape_html(detail) },
        { "url", escape_html(url) },
    } };
    return fill(page_texts::failure_page, values);
}

}
