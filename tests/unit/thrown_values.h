#pragma once

#include "shell/handler_guard.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvelant {

// What a handler may throw, and the text the application reports for it.
struct ThrownValue {
    char const* name;
    std::function<void()> raise;
    std::string text;
};

inline std::vector<ThrownValue> thrown_values()
{
    return {
        { "standard exception", [] { throw std::runtime_error("handler broke"); }, "handler broke" },
        { "int", [] { throw 42; }, std::string(non_standard_exception_text) },
        { "string", [] { throw std::string("not an exception"); }, std::string(non_standard_exception_text) },
    };
}

}
