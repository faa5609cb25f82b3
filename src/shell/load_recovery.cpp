#include "shell/load_recovery.h"

#include "shell/failure_page.h"

#include <string>
#include <utility>

namespace orvelant {

LoadRecovery::LoadRecovery(std::string product_name, std::string start_url)
    : m_product_name(std::move(product_name))
    , m_start_url(std::move(start_url))
{
}

bool LoadRecovery::load_failed(NativeWebView& web_view, LoadFailure const& failure)
{
    if (auto which = failure_page_case(failure, m_start_url, m_window_shows_page)) {
        show(web_view, *which, failure.url, failure.message);
        web_view.set_retry_timer(m_backoff.next());
        return true;
    }
    // The page the user works in stays; with none, the engine's text is better than a
    // blank window.
    return m_window_shows_page || failure.committed || failure.kind == LoadErrorKind::Cancelled;
}

void LoadRecovery::committed(NativeWebView& web_view)
{
    if (std::exchange(m_own_page_loading, false))
        return;
    m_window_shows_page = true;
    m_backoff.reset();
    if (std::exchange(m_shown, std::nullopt))
        web_view.set_retry_timer(std::nullopt);
}

void LoadRecovery::web_process_terminated(NativeWebView& web_view, Clock::time_point now)
{
    // The document died with its process: a reload that fails has nothing to keep.
    m_window_shows_page = false;
    if (!m_crashes.crashed(now)) {
        web_view.reload();
        return;
    }
    // Reloading again would only feed the loop; the user decides when to try.
    std::string url = web_view.url();
    if (url.empty())
        url = m_start_url;
    web_view.set_retry_timer(std::nullopt);
    show(web_view, FailurePageCase::Crashed, std::move(url),
        "The page's web process ended " + std::to_string(CrashLoop::crashes) + " times within "
            + std::to_string(CrashLoop::window.count()) + " seconds.");
}

void LoadRecovery::network_changed(NativeWebView& web_view, bool available)
{
    if (available && retries_by_itself())
        retry(web_view);
}

void LoadRecovery::retry_due(NativeWebView& web_view)
{
    if (retries_by_itself())
        retry(web_view);
}

void LoadRecovery::show(NativeWebView& web_view, FailurePageCase which, std::string url, std::string_view detail)
{
    m_own_page_loading = true;
    m_shown = which;
    m_failed_url = std::move(url);
    web_view.load_alternate_html(render_failure_page(which, m_product_name, m_failed_url, detail), m_failed_url);
}

void LoadRecovery::retry(NativeWebView& web_view)
{
    // A retry that starts before the shell's page has committed cancels that page's load.
    m_own_page_loading = false;
    web_view.load_url(m_failed_url);
}

}
