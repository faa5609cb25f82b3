#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// Where a handler's failure goes: the application stops its loop and reports `message`
// with status 101 once the loop has returned.
class HandlerFailureSink {
public:
    virtual ~HandlerFailureSink() = default;
    virtual void fail(std::string message) = 0;
};

// Reported for a thrown value that is not a standard exception and so carries no text.
inline constexpr std::string_view non_standard_exception_text = "a handler threw an exception that carries no message";

// The text of the exception being handled: what() of a standard exception, the fixed
// text for anything else. Only inside a catch block.
std::string handled_exception_text();

// Runs `body` where the native loop or a toolkit callback hands control to the core.
// Nothing may unwind out of here: C frames of the toolkit lie beyond, and unwinding
// through them is undefined. A throw of any kind becomes a failure of the application
// and, for a handler that answers, `fallback`.
template <typename Body>
void guard_handler(HandlerFailureSink& failure, Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        failure.fail(handled_exception_text());
    }
}

template <typename Result, typename Body>
Result guard_handler(HandlerFailureSink& failure, Result fallback, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        failure.fail(handled_exception_text());
        return fallback;
    }
}

}
