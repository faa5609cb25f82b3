#pragma once

#include "bridge/resource_table.h"
#include "platform/native_window.h"

#include <map>
#include <memory>

namespace orvelant {

// Whose resource table: the calling web view's, its window's, or the application's.
enum class ResourceOwner {
    WebView,
    Window,
    Application,
};

// The objects pages made through commands, by owner: the application's for the whole
// run, and each web view's and its window's while that web view lives. A web view is
// named by its window, which holds exactly one. Main thread; the tables themselves may be
// used from any thread.
class PageResources {
public:
    PageResources();
    ~PageResources();

    // Web view `id` exists from now on, with empty tables.
    void add_web_view(WindowId);
    // A new document committed in web view `id`: what the last one made goes.
    void release_document(WindowId);
    // Web view `id` has gone with its window: both their tables go.
    void remove_web_view(WindowId);
    // The run has ended: the application's objects go; a web view's go with it.
    void release_application() { m_application.clear(); }

    // The table of `owner` as seen from web view `id`; nothing once that web view is gone
    // (the application's is there for any caller).
    ResourceTable* table(ResourceOwner, WindowId);

private:
    struct Tables {
        ResourceTable window;
        ResourceTable web_view;
    };

    ResourceTable m_application;
    std::map<WindowId, std::unique_ptr<Tables>> m_web_views;
};

}
