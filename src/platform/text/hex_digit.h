#pragma once

#include <array>

namespace orvelant {

namespace hex_digit_detail {

// A table rather than comparisons: the MIME sniffer reads its signatures' digits on
// every response, and a lookup stays cheap whether or not the compiler inlines it.
inline constexpr std::array<signed char, 256> values = [] {
    std::array<signed char, 256> table {};
    table.fill(-1);
    for (int digit = 0; digit < 10; ++digit)
        table['0' + digit] = static_cast<signed char>(digit);
    for (int digit = 0; digit < 6; ++digit) {
        table['a' + digit] = static_cast<signed char>(10 + digit);
        table['A' + digit] = static_cast<signed char>(10 + digit);
    }
    return table;
}();

}

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int hex_digit_value(char c)
{
    return hex_digit_detail::values[static_cast<unsigned char>(c)];
}

}
