#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace orvelant::gtk {

// Owns one strong reference to a GObject. A floating reference handed to adopt() is
// sunk, so widgets and other initially-floating objects are owned the same way.
template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(std::nullptr_t) { }

    // Takes over the caller's reference (a "transfer full" return value or a new object).
    static GObjectPtr adopt(T* object)
    {
        GObjectPtr owned;
        if (object && g_object_is_floating(object))
            g_object_ref_sink(object);
        owned.m_object = object;
        return owned;
    }

    // Adds a reference of our own to an object someone else owns.
    static GObjectPtr retain(T* object)
    {
        GObjectPtr owned;
        if (object)
            g_object_ref_sink(object);
        owned.m_object = object;
        return owned;
    }

    GObjectPtr(GObjectPtr const& other)
        : m_object(other.m_object)
    {
        if (m_object)
            g_object_ref(m_object);
    }
    GObjectPtr(GObjectPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    GObjectPtr& operator=(GObjectPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~GObjectPtr()
    {
        if (m_object)
            g_object_unref(m_object);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void reset() { GObjectPtr().swap(*this); }
    void swap(GObjectPtr& other) noexcept { std::swap(m_object, other.m_object); }

private:
    T* m_object { nullptr };
};

// Non-GObject GLib memory and boxed types: a unique_ptr whose deleter is the type's
// own free function.
template <auto Free>
struct GFreeFunction {
    template <typename T>
    void operator()(T* pointer) const { Free(pointer); }
};

template <typename T, auto Free>
using GUniquePtr = std::unique_ptr<T, GFreeFunction<Free>>;

using GCharPtr = GUniquePtr<gchar, g_free>;
using GErrorPtr = GUniquePtr<GError, g_error_free>;
using GStrvPtr = GUniquePtr<gchar*, g_strfreev>;

}
