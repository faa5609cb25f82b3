#include "shell/predefined_item_actions.h"

#include "platform/platform.h"
#include "shell/shell_window.h"
#include "shell/window_manager.h"

namespace orvelant {

namespace {

std::optional<EditingCommand> editing_command_for(PredefinedItemKind kind)
{
    switch (kind) {
    case PredefinedItemKind::Undo:
        return EditingCommand::Undo;
    case PredefinedItemKind::Redo:
        return EditingCommand::Redo;
    case PredefinedItemKind::Cut:
        return EditingCommand::Cut;
    case PredefinedItemKind::Copy:
        return EditingCommand::Copy;
    case PredefinedItemKind::Paste:
        return EditingCommand::Paste;
    case PredefinedItemKind::SelectAll:
        return EditingCommand::SelectAll;
    default:
        return std::nullopt;
    }
}

}

PredefinedItemActions::PredefinedItemActions(
    WindowManager& windows, Platform& platform, std::function<void(WindowId)> request_close, std::function<void()> quit)
    : m_windows(windows)
    , m_platform(platform)
    , m_request_close(std::move(request_close))
    , m_quit(std::move(quit))
{
}

void PredefinedItemActions::on_menu_item(PredefinedItemKind kind, std::optional<WindowId> focused)
{
    auto* window = focused ? m_windows.find(*focused) : nullptr;
    auto* native = window ? window->native_window() : nullptr;
    if (auto command = editing_command_for(kind)) {
        if (window && window->web_view())
            window->web_view()->editing_command(*command);
        return;
    }
    switch (kind) {
    case PredefinedItemKind::CloseWindow:
        if (focused)
            m_request_close(*focused);
        break;
    case PredefinedItemKind::Quit:
        m_quit();
        break;
    case PredefinedItemKind::About:
        // Reaches on_about_item with the item's own metadata.
        break;
    case PredefinedItemKind::Minimize:
        if (native)
            native->minimize();
        break;
    case PredefinedItemKind::Maximize:
        if (native)
            native->set_maximized(!native->is_maximized());
        break;
    case PredefinedItemKind::Fullscreen:
        if (native)
            native->set_fullscreen(!native->is_fullscreen());
        break;
    case PredefinedItemKind::Hide:
        for (auto id : m_windows.window_ids())
            if (auto* each = m_windows.find(id); each && each->native_window())
                each->native_window()->minimize();
        break;
    case PredefinedItemKind::BringAllToFront:
    case PredefinedItemKind::ShowAll:
        for (auto id : m_windows.window_ids())
            if (auto* each = m_windows.find(id); each && each->native_window())
                each->native_window()->focus();
        break;
    default:
        break;
    }
}

void PredefinedItemActions::on_about_item(std::optional<AboutMetadata> const& about, std::optional<WindowId>)
{
    // Without metadata the panel shows what the system knows, which is nothing here.
    m_platform.show_about(about.value_or(AboutMetadata {}));
}

}
