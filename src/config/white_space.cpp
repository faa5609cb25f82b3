#include "config/white_space.h"

namespace orvelant {

std::string_view trim_white_space(std::string_view text)
{
    constexpr std::string_view white_space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(white_space);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(white_space) - first + 1);
}

}
