#pragma once

#include "platform/load_failure.h"
#include "platform/native_web_view.h"
#include "shell/crash_loop.h"
#include "shell/failure_page_case.h"
#include "shell/retry_backoff.h"

#include <optional>
#include <string>

namespace orvelant {

// What one window does when its page cannot be shown: the product cannot be reached on
// the first load (the shell's own page, retried by itself with a backoff and whenever the
// network comes back), or the page's process dies again and again (the same page, worded
// for that, retried only by the user). Its Try again is a plain reload. A failure after
// the user has a page keeps that page. Main thread; the web view is passed in because
// the window owns it.
class LoadRecovery {
public:
    using Clock = CrashLoop::Clock;

    LoadRecovery(std::string product_name, std::string start_url);

    // Returns whether the failure is dealt with: false leaves it to the engine's own text,
    // for a window that has no page to keep and is not loading its product.
    bool load_failed(NativeWebView&, LoadFailure const&);
    // A document committed: the shell's page, or one the user can work in.
    void committed(NativeWebView&);
    void web_process_terminated(NativeWebView&, Clock::time_point now);
    void network_changed(NativeWebView&, bool available);
    void retry_due(NativeWebView&);

    // The shell's page the window shows or is loading, if any.
    std::optional<FailurePageCase> shown() const { return m_shown; }

private:
    void show(NativeWebView&, FailurePageCase, std::string url, std::string_view detail);
    bool retries_by_itself() const { return m_shown && *m_shown != FailurePageCase::Crashed; }
    void retry(NativeWebView&);

    std::string m_product_name;
    std::string m_start_url;
    // A document of the page's own is in the window, alive: nothing replaces it.
    bool m_window_shows_page { false };
    // The next commit is the shell's page, not a document of the page's own.
    bool m_own_page_loading { false };
    std::optional<FailurePageCase> m_shown;
    std::string m_failed_url;
    RetryBackoff m_backoff;
    CrashLoop m_crashes;
};

}
