#include "platform/gtk/gtk_signal.h"

namespace orvelant::gtk::detail {

void check_signal_shape(gpointer instance, char const* signal, unsigned arity, bool returns_value)
{
    guint signal_id = 0;
    GQuark detail = 0;
    if (!g_signal_parse_name(signal, G_OBJECT_TYPE(instance), &signal_id, &detail, TRUE))
        g_error("no signal %s on %s", signal, G_OBJECT_TYPE_NAME(instance));
    GSignalQuery query;
    g_signal_query(signal_id, &query);
    bool signal_returns_value = query.return_type != G_TYPE_NONE;
    if (query.n_params != arity || signal_returns_value != returns_value)
        g_error("handler of %s::%s takes %u parameters%s; the signal has %u%s", G_OBJECT_TYPE_NAME(instance),
            signal, arity, returns_value ? " and returns a value" : "", query.n_params,
            signal_returns_value ? " and a return value" : "");
}

}
