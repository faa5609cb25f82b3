#include "platform/gtk/wkg_settings.h"

#include "platform/web_view_options.h"

namespace orvelant::gtk {

GObjectPtr<WebKitSettings> make_settings(WebViewOptions const& options)
{
    auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    // Markup scripts only: user scripts and evaluated scripts keep running, as the
    // bridge needs them.
    webkit_settings_set_enable_javascript_markup(settings.get(), !options.javascript_disabled);
    webkit_settings_set_media_playback_requires_user_gesture(settings.get(), FALSE);
    // Camera and microphone are off in WebKitGTK unless media streams are enabled; the
    // permission request then reaches the client.
    webkit_settings_set_enable_media_stream(settings.get(), TRUE);
    webkit_settings_set_enable_tabs_to_links(settings.get(), TRUE);
    if (options.user_agent)
        webkit_settings_set_user_agent(settings.get(), options.user_agent->c_str());
    return settings;
}

GObjectPtr<WebKitUserContentManager> make_user_content(WebViewOptions const& options)
{
    auto manager = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    for (auto const& source : options.initialization_scripts) {
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager.get(), script);
        webkit_user_script_unref(script);
    }
    return manager;
}

}
