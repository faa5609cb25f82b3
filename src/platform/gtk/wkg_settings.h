#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <webkit2/webkit2.h>

namespace orvelant {
struct WebViewOptions;
}

namespace orvelant::gtk {

// The engine settings of one web view.
GObjectPtr<WebKitSettings> make_settings(WebViewOptions const&);

// Spelling checked as the user types in editable fields, in the user's languages that a
// dictionary is installed for (English when none is).
void enable_spell_checking(WebKitWebContext*);

// A content manager holding the initialization scripts, each at document start in the
// top frame only, in the order given.
GObjectPtr<WebKitUserContentManager> make_user_content(WebViewOptions const&);

}
