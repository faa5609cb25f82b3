#include "platform/gtk/wkg_settings.h"

#include "platform/spelling_languages.h"
#include "platform/web_view_options.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvelant::gtk {

namespace {

// The folders the engine's spell checker (Enchant's Hunspell provider) reads dictionaries
// from: the user's own, then the system's data folders.
bool hunspell_dictionary_exists(std::string const& language)
{
    std::vector<std::filesystem::path> folders { std::filesystem::path(g_get_user_config_dir()) / "enchant" / "hunspell" };
    for (char const* const* data = g_get_system_data_dirs(); *data; ++data) {
        folders.push_back(std::filesystem::path(*data) / "hunspell");
        folders.push_back(std::filesystem::path(*data) / "myspell");
    }
    std::error_code error;
    return std::ranges::any_of(folders, [&](auto const& folder) {
        return std::filesystem::is_regular_file(folder / (language + ".dic"), error)
            && std::filesystem::is_regular_file(folder / (language + ".aff"), error);
    });
}

}

void enable_spell_checking(WebKitWebContext* context)
{
    std::vector<std::string> locales;
    for (char const* const* name = g_get_language_names(); *name; ++name)
        locales.emplace_back(*name);
    auto languages = spelling_languages(locales, &hunspell_dictionary_exists);
    std::vector<gchar const*> list;
    for (auto const& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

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
