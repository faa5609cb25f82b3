#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <glib-object.h>

#include <type_traits>
#include <vector>

// Signal connection with the handler's C++ signature checked at compile time against the
// instance it is connected to, and its arity and return kind checked against the
// signal's registration when connecting. Handlers are member functions of the object
// that owns the connection, or free functions that need no state. No exception may
// unwind through GTK's C frames: the core guards what it is handed, and a trampoline
// ends the process outright rather than let anything through.
namespace orvelant::gtk {

namespace detail {

template <typename Handler>
struct SignalHandler;

template <typename Owner, typename R, typename Instance, typename... Args>
struct SignalHandler<R (Owner::*)(Instance*, Args...)> {
    using OwnerType = Owner;
    using InstanceType = Instance;
    using Result = R;
    static constexpr unsigned arity = sizeof...(Args);

    template <auto Method>
    static R trampoline(Instance* instance, Args... args, gpointer data) noexcept
    {
        return (static_cast<Owner*>(data)->*Method)(instance, args...);
    }
};

template <typename R, typename Instance, typename... Args>
struct SignalHandler<R (*)(Instance*, Args...)> {
    using OwnerType = void;
    using InstanceType = Instance;
    using Result = R;
    static constexpr unsigned arity = sizeof...(Args);

    template <auto Function>
    static R trampoline(Instance* instance, Args... args, gpointer) noexcept
    {
        return Function(instance, args...);
    }
};

// Aborts on a handler whose parameter count or return kind differs from the signal's:
// such a mismatch would otherwise read garbage from the marshaller.
void check_signal_shape(gpointer instance, char const* signal, unsigned arity, bool returns_value);

}

template <auto Handler, typename Instance>
gulong signal_connect(Instance* instance, char const* signal, void* owner = nullptr)
{
    using Traits = detail::SignalHandler<decltype(Handler)>;
    static_assert(std::is_convertible_v<Instance*, typename Traits::InstanceType*>,
        "the handler's first parameter must be the instance the signal is connected to");
    detail::check_signal_shape(instance, signal, Traits::arity, !std::is_void_v<typename Traits::Result>);
    return g_signal_connect(instance, signal,
        reinterpret_cast<GCallback>(&Traits::template trampoline<Handler>), owner);
}

// The connections of one owner. Destroying it disconnects every handler, so no native
// closure can call into the owner after it is gone; the instances are kept referenced
// until then so that disconnecting is always valid.
class SignalConnections {
public:
    SignalConnections() = default;
    SignalConnections(SignalConnections const&) = delete;
    SignalConnections& operator=(SignalConnections const&) = delete;
    ~SignalConnections() { disconnect_all(); }

    template <auto Method, typename Instance>
    void connect(Instance* instance, char const* signal,
        typename detail::SignalHandler<decltype(Method)>::OwnerType* owner)
    {
        gulong id = signal_connect<Method>(instance, signal, owner);
        m_connections.push_back({ GObjectPtr<GObject>::retain(G_OBJECT(instance)), id });
    }

    void disconnect_all()
    {
        // Disposing an object (destroying a widget) has already dropped its handlers.
        for (auto& connection : m_connections) {
            if (g_signal_handler_is_connected(connection.instance.get(), connection.id))
                g_signal_handler_disconnect(connection.instance.get(), connection.id);
        }
        m_connections.clear();
    }

private:
    struct Connection {
        GObjectPtr<GObject> instance;
        gulong id;
    };
    std::vector<Connection> m_connections;
};

}
