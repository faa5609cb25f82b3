#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The application menu as portable data; each backend renders it with native menus.
namespace orvelant {

// Items the system itself provides; what each does is the backend's native action.
enum class PredefinedItemKind {
    Separator,
    Copy,
    Cut,
    Paste,
    SelectAll,
    Undo,
    Redo,
    Minimize,
    Maximize,
    Fullscreen,
    Hide,
    HideOthers,
    ShowAll,
    CloseWindow,
    Quit,
    About,
    Services,
    BringAllToFront,
};

enum class Modifier : std::uint8_t {
    Command = 1 << 0,
    Shift = 1 << 1,
    Option = 1 << 2,
    Control = 1 << 3,
};

// A set of modifier keys; Command and Control are distinct members, and a platform
// without a Command key decides what stands in for it.
class Modifiers {
public:
    constexpr Modifiers() = default;
    constexpr Modifiers(Modifier modifier)
        : m_bits(std::to_underlying(modifier))
    {
    }
    constexpr Modifiers operator|(Modifiers other) const { return from_bits(m_bits | other.m_bits); }
    constexpr bool contains(Modifier modifier) const { return (m_bits & std::to_underlying(modifier)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr std::uint8_t bits() const { return m_bits; }
    bool operator==(Modifiers const&) const = default;

private:
    static constexpr Modifiers from_bits(unsigned bits)
    {
        Modifiers modifiers;
        modifiers.m_bits = static_cast<std::uint8_t>(bits);
        return modifiers;
    }
    std::uint8_t m_bits { 0 };
};

constexpr Modifiers operator|(Modifier a, Modifier b)
{
    return Modifiers(a) | Modifiers(b);
}

struct Shortcut {
    Modifiers modifiers;
    // Lower case: "c", "z", "f".
    std::string key;
    bool operator==(Shortcut const&) const = default;
};

struct AboutIcon {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    bool operator==(AboutIcon const&) const = default;
};

// What the About panel shows; an absent field is left out of the panel.
struct AboutMetadata {
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::string> short_version;
    std::optional<std::vector<std::string>> authors;
    std::optional<std::string> comments;
    std::optional<std::string> copyright;
    std::optional<std::string> license;
    std::optional<std::string> website;
    std::optional<std::string> website_label;
    std::optional<std::string> credits;
    std::optional<AboutIcon> icon;
    bool operator==(AboutMetadata const&) const = default;
};

struct MenuItem {
    PredefinedItemKind kind { PredefinedItemKind::Separator };
    // As stored: a single "&" marks a mnemonic, "&&" is a literal "&" (strip_mnemonics).
    std::string label;
    std::optional<Shortcut> shortcut;
    bool enabled { true };
    // Only on the About item.
    std::optional<AboutMetadata> about;
    bool operator==(MenuItem const&) const = default;
};

struct Submenu {
    std::string title;
    std::optional<std::string> id;
    bool enabled { true };
    std::vector<MenuItem> items;
    bool operator==(Submenu const&) const = default;
};

struct Menu {
    std::vector<Submenu> submenus;
    bool operator==(Menu const&) const = default;
};

// The submenus that become the system's Window and Help menus.
inline constexpr std::string_view window_menu_id = "__shell_window_menu__";
inline constexpr std::string_view help_menu_id = "__shell_help_menu__";

// The submenu carrying `id`, if any.
Submenu const* find_submenu(Menu const&, std::string_view id);

// The label as shown: mnemonic marks removed, "&&" shown as "&".
std::string strip_mnemonics(std::string_view label);

}
