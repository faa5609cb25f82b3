#include "fake_bridge_host.h"

#include "bridge/bridge.h"

namespace orvelant::testing_support {

// One window and its web view: the engine's side of both, answering as a page that
// allows everything and routes only the bridge.
class FakeBridgeHost::Page final : public WindowEventSink, public WebViewClient {
public:
    Page(FakeBridgeHost& host, WindowId id, std::string label)
        : m_host(host)
        , m_id(id)
        , m_label(std::move(label))
    {
    }

    WindowId id() const { return m_id; }
    std::string const& label() const { return m_label; }
    std::uint64_t document() const { return m_document; }
    std::unique_ptr<NativeWindow> window;
    std::unique_ptr<NativeWebView> view;

    void on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder) override
    {
        if (scheme == "ipc")
            guard_handler(m_host, [&] { m_host.m_bridge->handle_ipc_request(m_id, std::move(request), std::move(responder)); });
    }
    void on_script_message(std::string_view body, std::string const& page_url) override
    {
        guard_handler(m_host, [&] { m_host.m_bridge->handle_script_message(m_id, body, page_url); });
    }
    void on_page_load(PageLoadEvent event, std::string const&) override
    {
        if (event != PageLoadEvent::Started)
            return;
        ++m_document;
        m_host.m_bridge->page_committed(m_id, m_label);
    }
    NavigationDecision on_navigation_action(std::string const&, bool) override { return NavigationDecision::Allow; }
    NavigationDecision on_navigation_response(std::string const&, bool) override { return NavigationDecision::Allow; }
    std::optional<std::filesystem::path> on_download_destination(std::string const&, std::string const&) override { return std::nullopt; }
    void on_download_failed(std::filesystem::path const&, std::string const&) override { }
    bool on_new_window_request(std::string const&) override { return false; }
    void on_web_process_terminated() override { }
    FileChooserRequest on_file_chooser(FileChooserRequest const& asked) override { return asked; }
    PermissionDecision on_media_capture_request(std::string const&, MediaCapture) override { return PermissionDecision::Deny; }
    ScriptDialogAnswer on_script_dialog(ScriptDialogKind) override { return ScriptDialogAnswer::Dismiss; }
    bool on_file_drop(FileDropEvent const&) override { return false; }

    void on_resized(LogicalSize, double) override { }
    void on_moved(LogicalPosition, double) override { }
    void on_focus_changed(bool) override { }
    void on_scale_factor_changed(double, LogicalSize) override { }
    void on_theme_changed(Theme) override { }
    void on_close_requested() override { }
    void on_destroyed() override { }

private:
    FakeBridgeHost& m_host;
    WindowId m_id;
    std::string m_label;
    std::uint64_t m_document { 0 };
};

FakeBridgeHost::FakeBridgeHost(headless::HeadlessPlatform& platform)
    : m_platform(platform)
    , m_poster(std::make_shared<RunLoopPoster>(platform.loop(), *this))
{
}

FakeBridgeHost::~FakeBridgeHost()
{
    end();
}

void FakeBridgeHost::end()
{
    m_poster->end();
    // The bridge forgets the web views before they go, as it does in the shell.
    while (!m_pages.empty())
        close(m_pages.begin()->first);
    m_bridge = nullptr;
}

headless::HeadlessWebView* FakeBridgeHost::open(std::string const& label, std::string const& url)
{
    if (window_labelled(label))
        return nullptr;
    auto id = m_next_id++;
    auto page = std::make_unique<Page>(*this, id, label);
    WindowOptions options;
    options.label = label;
    auto window = m_platform.create_window(id, options, *page);
    if (!window)
        return nullptr;
    page->window = std::move(*window);
    WebViewOptions web_view_options;
    web_view_options.label = label;
    web_view_options.url = url;
    auto view = m_platform.create_web_view(*page->window, web_view_options, *page);
    if (!view)
        return nullptr;
    page->view = std::move(*view);
    auto* headless_view = static_cast<headless::HeadlessWebView*>(page->view.get());
    m_pages.emplace(id, std::move(page));
    if (m_bridge)
        m_bridge->web_view_created(id);
    return headless_view;
}

void FakeBridgeHost::close(WindowId id)
{
    auto found = m_pages.find(id);
    if (found == m_pages.end())
        return;
    auto page = std::move(found->second);
    m_pages.erase(found);
    if (m_bridge)
        m_bridge->web_view_gone(id, page->label());
}

void FakeBridgeHost::fail(std::string message)
{
    if (!m_failure)
        m_failure = std::move(message);
    m_poster->end();
    m_platform.loop().quit();
}

FakeBridgeHost::Page* FakeBridgeHost::find(WindowId id) const
{
    auto found = m_pages.find(id);
    return found == m_pages.end() ? nullptr : found->second.get();
}

std::optional<WebViewLabels> FakeBridgeHost::labels(WebViewId id) const
{
    auto* page = find(id);
    if (!page)
        return std::nullopt;
    return WebViewLabels { page->label(), page->label(), page->document() };
}

bool FakeBridgeHost::evaluate_script(WebViewId id, std::string script)
{
    auto* page = find(id);
    if (!page)
        return false;
    page->view->evaluate_script(script);
    return true;
}

std::vector<WindowListing> FakeBridgeHost::windows() const
{
    std::vector<WindowListing> listings;
    for (auto const& [id, page] : m_pages)
        listings.push_back({ id, page->label(), page->label() });
    return listings;
}

std::optional<WindowId> FakeBridgeHost::window_labelled(std::string_view label) const
{
    for (auto const& [id, page] : m_pages) {
        if (page->label() == label)
            return id;
    }
    return std::nullopt;
}

std::optional<WebViewId> FakeBridgeHost::web_view_labelled(std::string_view label) const
{
    return window_labelled(label);
}

NativeWindow* FakeBridgeHost::window(WindowId id) const
{
    auto* page = find(id);
    return page ? page->window.get() : nullptr;
}

NativeWebView* FakeBridgeHost::web_view(WebViewId id) const
{
    auto* page = find(id);
    return page ? page->view.get() : nullptr;
}

std::optional<std::string> FakeBridgeHost::window_label(WindowId id) const
{
    auto* page = find(id);
    return page ? std::optional(page->label()) : std::nullopt;
}

std::optional<std::string> FakeBridgeHost::web_view_label(WebViewId id) const
{
    return window_label(id);
}

}
