#pragma once

namespace orvelant {

// Items the system itself provides. Backends render them and report their activation;
// what each does is the core's decision.
enum class PredefinedItemKind {
    Separator,
    Copy,
    Cut,
    Paste,
    SelectAll,
    Undo,
    Redo,
    Minimize,
    Maximize,
    Fullscreen,
    Hide,
    HideOthers,
    ShowAll,
    CloseWindow,
    Quit,
    About,
    Services,
    BringAllToFront,
};

// Whether the shortcut of a predefined item of `kind` is handled before the page sees the
// key, whatever the menu binds it to. The page gets every other key first, so a page that
// cancels them all would otherwise keep the user from closing its window, quitting or
// leaving full screen; browsers reserve the same keys. Closing still asks the window's
// close listeners. Backends that route keys ask it; it is no backend's choice.
bool shortcut_precedes_page(PredefinedItemKind kind);

}
