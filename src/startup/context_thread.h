#pragma once

#include "startup/build_context.h"

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

inline constexpr std::string_view context_thread_name = "generated shell context creation";
inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

enum class ContextThreadFailure {
    // The system refused to create the thread; the text says why.
    SpawnFailed,
    // The thread reported its own fatal message and ended without a context.
    BuildFailed,
};

struct ContextThreadError {
    ContextThreadFailure kind;
    std::string description;
};

// Builds the context on its own named thread with an 8 MiB stack and joins it. A value
// that fails to parse is reported by the thread itself on standard error, as a fatal
// error of that thread, before this returns BuildFailed.
// `stack_size` is there for tests that make the system refuse the thread.
std::expected<AppContext, ContextThreadError> build_context_on_thread(
    ContextSource source, AssetTable assets, std::size_t stack_size = context_thread_stack_size);

// The thread name the platform accepts: Linux takes at most 15 bytes.
std::string platform_thread_name(std::string_view name);

}
