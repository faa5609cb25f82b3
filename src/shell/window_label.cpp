#include "shell/window_label.h"

#include "shell/unicode_alphanumeric.h"

#include <optional>

namespace orvelant {

namespace {

// Reads one code point from the front of `text`, consuming it. Overlong forms,
// surrogates, values above U+10FFFF and cut-off sequences are malformed.
std::optional<char32_t> take_code_point(std::string_view& text)
{
    auto const lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t index = 1; index < length; ++index) {
        auto const next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

bool allowed_in_label(char32_t code_point)
{
    return is_unicode_alphanumeric(code_point) || code_point == U'-' || code_point == U'/' || code_point == U':'
        || code_point == U'_';
}

std::string label_taken_message(std::string_view kind, std::string_view label)
{
    std::string message = "a ";
    message.append(kind).append(" with label `").append(label).append("` already exists");
    return message;
}

}

bool is_label_text(std::string_view text)
{
    while (!text.empty()) {
        auto const code_point = take_code_point(text);
        if (!code_point || !allowed_in_label(*code_point))
            return false;
    }
    return true;
}

std::expected<void, std::string> validate_window_label(std::string_view label)
{
    if (!is_label_text(label))
        return std::unexpected(std::string(invalid_window_label_message));
    return {};
}

std::string window_label_taken_message(std::string_view label)
{
    return label_taken_message("window", label);
}

std::string webview_label_taken_message(std::string_view label)
{
    return label_taken_message("webview", label);
}

}
