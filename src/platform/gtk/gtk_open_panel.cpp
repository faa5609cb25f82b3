#include "platform/gtk/gtk_open_panel.h"

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"

#include <vector>

namespace orvelant::gtk {

namespace {

// Lives from show to response; owns the request so that it is answered exactly once
// even when the web view is gone by then.
class OpenPanel {
public:
    OpenPanel(GtkWindow* parent, WebKitFileChooserRequest* request, FileChooserRequest const& allowed)
        : m_request(GObjectPtr<WebKitFileChooserRequest>::retain(request))
        , m_dialog(GObjectPtr<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(nullptr, parent,
              allowed.directories ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
              nullptr)))
    {
        gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(m_dialog.get()), allowed.multiple);
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(m_dialog.get()), TRUE);
        signal_connect<&OpenPanel::on_response>(GTK_NATIVE_DIALOG(m_dialog.get()), "response", this);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(m_dialog.get()));
    }

private:
    void on_response(GtkNativeDialog*, gint response)
    {
        if (response == GTK_RESPONSE_ACCEPT)
            select_chosen_files();
        else
            webkit_file_chooser_request_cancel(m_request.get());
        delete this;
    }

    void select_chosen_files()
    {
        GSList* chosen = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(m_dialog.get()));
        std::vector<gchar const*> names;
        for (GSList* item = chosen; item; item = item->next)
            names.push_back(static_cast<gchar const*>(item->data));
        names.push_back(nullptr);
        webkit_file_chooser_request_select_files(m_request.get(), names.data());
        g_slist_free_full(chosen, g_free);
    }

    GObjectPtr<WebKitFileChooserRequest> m_request;
    GObjectPtr<GtkFileChooserNative> m_dialog;
};

}

void show_open_panel(GtkWindow* parent, WebKitFileChooserRequest* request, FileChooserRequest const& allowed)
{
    new OpenPanel(parent, request, allowed);
}

}
