#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A menu item's keyboard shortcut as portable data; each backend binds it with native keys.
namespace orvelant {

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

}
