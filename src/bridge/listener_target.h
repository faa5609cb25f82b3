#pragma once

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <functional>
#include <string>

namespace orvelant {

enum class TargetKind {
    Any,
    AnyLabel,
    App,
    Window,
    Webview,
    WebviewWindow,
};

// Whom a listener wants to hear from, and whom an emission is addressed to. `label` is
// empty for the kinds that carry none (Any, App).
struct ListenerTarget {
    TargetKind kind { TargetKind::Any };
    std::string label;

    bool operator==(ListenerTarget const&) const = default;
    auto operator<=>(ListenerTarget const&) const = default;
};

bool target_has_label(TargetKind);

// From its JSON form, `{ "kind": "Window", "label": "main" }`; the error reads as the
// JSON reader's.
std::expected<ListenerTarget, std::string> read_listener_target(nlohmann::json const&);
nlohmann::json listener_target_json(ListenerTarget const&);

// Which listener targets an emission reaches, besides those of kind Any (which hear
// every emission of their name).
using TargetSelection = std::function<bool(ListenerTarget const&)>;

// The listeners an emission addressed to `target` selects: for Any, all of them.
TargetSelection selection_for(ListenerTarget target);
// Listeners of the window `label`, as a window or as a web-view window.
TargetSelection window_listeners(std::string label);

}
