#pragma once

#include "shell/loop_poster.h"
#include "shell/shell_window.h"

#include <memory>
#include <vector>

namespace orvelant {

// Destroyed windows, kept until no native callback can still be running on them: a later
// turn of the loop, or the loop's end when it takes no more turns. Main thread.
class RetiredWindows {
public:
    explicit RetiredWindows(LoopPoster& loop)
        : m_loop(loop)
    {
    }
    ~RetiredWindows() { release(); }
    RetiredWindows(RetiredWindows const&) = delete;
    RetiredWindows& operator=(RetiredWindows const&) = delete;

    // `window` and its native object are still on the native callback's stack: they go on
    // the next turn. A run that has ended drops that turn; release() is then for the owner.
    void retire(std::unique_ptr<ShellWindow> window);
    // Releases every window retired so far.
    void release();

private:
    LoopPoster& m_loop;
    std::vector<std::unique_ptr<ShellWindow>> m_windows;
};

}
