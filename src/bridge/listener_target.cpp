/*
 * Decides which listeners an event emission reaches, and reads and writes ListenerTarget as JSON.
 * kind_names and TargetKind share one order, because a kind's index is cast in both directions.
 * reaches combines two fixed rules with the labelled_reach table. selection_for and
 * window_listeners wrap matching rules in TargetSelection callables.
 */
#include "bridge/listener_target.h"

#include "config/json_value_reading.h"

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <string_view>

namespace orvelant {

namespace {

// Index i names TargetKind value i, so a new kind needs its name at the same place.
constexpr std::array<std::string_view, 6> kind_names { "Any", "AnyLabel", "App", "Window", "Webview", "WebviewWindow" };

// Per emission kind, the listener kinds with the same label that it reaches. An Any
// emission reaches everything and an App emission only App listeners; neither needs a
// label, so they are decided before this table.
struct LabelledReach {
    TargetKind emission;
    std::array<TargetKind, 4> listeners;
    // How many leading entries of listeners are used; the rest keep their default and are never
    // compared.
    std::size_t count;
};

constexpr std::array<LabelledReach, 4> labelled_reach { {
    { TargetKind::AnyLabel, { TargetKind::AnyLabel, TargetKind::Window, TargetKind::Webview, TargetKind::WebviewWindow }, 4 },
    { TargetKind::Window, { TargetKind::AnyLabel, TargetKind::Window }, 2 },
    { TargetKind::Webview, { TargetKind::AnyLabel, TargetKind::Webview }, 2 },
    { TargetKind::WebviewWindow, { TargetKind::AnyLabel, TargetKind::WebviewWindow }, 2 },
} };

bool reaches(ListenerTarget const& emission, ListenerTarget const& listener)
{
    switch (emission.kind) {
    case TargetKind::Any:
        return true;
    case TargetKind::App:
        return listener.kind == TargetKind::App;
    default:
        break;
    }
    // Labels compare byte by byte.
    if (!target_has_label(listener.kind) || listener.label != emission.label)
        return false;
    // Example: a Window emission labelled "main" reaches AnyLabel and Window listeners labelled
    // "main". It does not reach Webview or WebviewWindow listeners, nor a Window labelled "other".
    for (auto const& row : labelled_reach) {
        if (row.emission != emission.kind)
            continue;
        for (std::size_t i = 0; i < row.count; ++i) {
            if (row.listeners[i] == listener.kind)
                return true;
        }
    }
    return false;
}

}

bool target_has_label(TargetKind kind)
{
    return kind != TargetKind::Any && kind != TargetKind::App;
}

std::expected<ListenerTarget, std::string> read_listener_target(nlohmann::json const& value)
{
    if (!value.is_object())
        return std::unexpected(json_reading::invalid_type(value, "internally tagged enum ListenerTarget"));
    auto kind_member = json_reading::required_member(value, "kind");
    if (!kind_member)
        return std::unexpected(std::move(kind_member.error()));
    auto kind = json_reading::read_one_of(**kind_member, kind_names);
    if (!kind)
        return std::unexpected(std::move(kind.error()));
    ListenerTarget target { static_cast<TargetKind>(*kind), {} };
    // Any and App stop here, so a label sent with them is neither read nor kept.
    if (!target_has_label(target.kind))
        return target;
    auto label_member = json_reading::required_member(value, "label");
    if (!label_member)
        return std::unexpected(std::move(label_member.error()));
    auto label = json_reading::read_string(**label_member);
    if (!label)
        return std::unexpected(std::move(label.error()));
    target.label = std::move(*label);
    return target;
}

nlohmann::json listener_target_json(ListenerTarget const& target)
{
    nlohmann::json json { { "kind", kind_names[static_cast<std::size_t>(target.kind)] } };
    // The label is written only for labelled kinds, matching what read_listener_target reads back.
    if (target_has_label(target.kind))
        json["label"] = target.label;
    return json;
}

TargetSelection selection_for(ListenerTarget target)
{
    return [target = std::move(target)](ListenerTarget const& listener) { return reaches(target, listener); };
}

TargetSelection window_listeners(std::string label)
{
    return [label = std::move(label)](ListenerTarget const& listener) {
        // Unlike a Window emission handled by reaches, this does not take AnyLabel listeners.
        return (listener.kind == TargetKind::Window || listener.kind == TargetKind::WebviewWindow) && listener.label == label;
    };
}

}
