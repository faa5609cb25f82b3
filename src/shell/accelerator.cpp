#include "shell/accelerator.h"

#include "config/white_space.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace orvelant {

namespace {

using enum Modifier;

constexpr std::array modifier_names {
    std::pair { std::string_view("cmdorctrl"), Command },
    std::pair { std::string_view("commandorcontrol"), Command },
    std::pair { std::string_view("cmdorcontrol"), Command },
    std::pair { std::string_view("commandorctrl"), Command },
    std::pair { std::string_view("cmd"), Command },
    std::pair { std::string_view("command"), Command },
    std::pair { std::string_view("super"), Command },
    std::pair { std::string_view("meta"), Command },
    std::pair { std::string_view("ctrl"), Control },
    std::pair { std::string_view("control"), Control },
    std::pair { std::string_view("shift"), Shift },
    std::pair { std::string_view("alt"), Option },
    std::pair { std::string_view("option"), Option },
};

constexpr std::array key_names {
    std::pair { std::string_view("enter"), std::string_view("Return") },
    std::pair { std::string_view("return"), std::string_view("Return") },
    std::pair { std::string_view("space"), std::string_view("space") },
    std::pair { std::string_view("tab"), std::string_view("Tab") },
    std::pair { std::string_view("backspace"), std::string_view("BackSpace") },
    std::pair { std::string_view("delete"), std::string_view("Delete") },
    std::pair { std::string_view("del"), std::string_view("Delete") },
    std::pair { std::string_view("insert"), std::string_view("Insert") },
    std::pair { std::string_view("escape"), std::string_view("Escape") },
    std::pair { std::string_view("esc"), std::string_view("Escape") },
    std::pair { std::string_view("up"), std::string_view("Up") },
    std::pair { std::string_view("arrowup"), std::string_view("Up") },
    std::pair { std::string_view("down"), std::string_view("Down") },
    std::pair { std::string_view("arrowdown"), std::string_view("Down") },
    std::pair { std::string_view("left"), std::string_view("Left") },
    std::pair { std::string_view("arrowleft"), std::string_view("Left") },
    std::pair { std::string_view("right"), std::string_view("Right") },
    std::pair { std::string_view("arrowright"), std::string_view("Right") },
    std::pair { std::string_view("home"), std::string_view("Home") },
    std::pair { std::string_view("end"), std::string_view("End") },
    std::pair { std::string_view("pageup"), std::string_view("Page_Up") },
    std::pair { std::string_view("pagedown"), std::string_view("Page_Down") },
    std::pair { std::string_view("plus"), std::string_view("plus") },
    std::pair { std::string_view("minus"), std::string_view("minus") },
    std::pair { std::string_view("comma"), std::string_view("comma") },
    std::pair { std::string_view("period"), std::string_view("period") },
};

// Single characters that stand for their own key.
constexpr std::string_view punctuation = ",.-=;'/\\[]`";

std::string lower(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::optional<std::string> key_name(std::string_view token)
{
    auto lowered = lower(token);
    if (lowered.size() == 1 && (std::isalnum(static_cast<unsigned char>(lowered[0])) || punctuation.contains(lowered[0])))
        return lowered;
    for (auto const& [name, key] : key_names) {
        if (name == lowered)
            return std::string(key);
    }
    if (lowered.size() >= 2 && lowered[0] == 'f') {
        unsigned number = 0;
        auto digits = std::string_view(lowered).substr(1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= 24 && digits[0] != '0')
            return "F" + std::to_string(number);
    }
    return std::nullopt;
}

}

std::expected<Shortcut, std::string> parse_accelerator(std::string_view text)
{
    std::vector<std::string_view> tokens;
    for (std::size_t start = 0;;) {
        auto plus = text.find('+', start);
        tokens.push_back(trim_white_space(text.substr(start, plus == std::string_view::npos ? plus : plus - start)));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    if (tokens.back().empty())
        return std::unexpected("accelerator `" + std::string(text) + "` has no key");
    Shortcut shortcut;
    for (auto token = tokens.begin(); token + 1 != tokens.end(); ++token) {
        auto lowered = lower(*token);
        auto found = std::ranges::find_if(modifier_names, [&](auto const& entry) { return entry.first == lowered; });
        if (found == modifier_names.end())
            return std::unexpected("unknown modifier `" + std::string(*token) + "` in accelerator `" + std::string(text) + "`");
        shortcut.modifiers = shortcut.modifiers | found->second;
    }
    auto key = key_name(tokens.back());
    if (!key)
        return std::unexpected("unknown key `" + std::string(tokens.back()) + "` in accelerator `" + std::string(text) + "`");
    shortcut.key = std::move(*key);
    return shortcut;
}

}
