#include "platform/gtk/gtk_about.h"

#include "platform/about_metadata.h"
#include "platform/gtk/gtk_pixbuf.h"
#include "platform/gtk/gtk_signal.h"

#include <vector>

namespace orvelant::gtk {

namespace {

void close_about(GtkDialog* dialog, gint)
{
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

}

GtkAboutWindow::~GtkAboutWindow()
{
    if (!m_dialog)
        return;
    g_object_remove_weak_pointer(G_OBJECT(m_dialog), reinterpret_cast<gpointer*>(&m_dialog));
    gtk_widget_destroy(m_dialog);
}

void GtkAboutWindow::show(GtkWindow* parent, AboutMetadata const& about)
{
    if (m_dialog) {
        gtk_window_present(GTK_WINDOW(m_dialog));
        return;
    }
    GtkAboutDialog* dialog = GTK_ABOUT_DIALOG(gtk_about_dialog_new());
    if (parent)
        gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    if (about.name)
        gtk_about_dialog_set_program_name(dialog, about.name->c_str());
    if (about.version)
        gtk_about_dialog_set_version(dialog, about.version->c_str());
    else if (about.short_version)
        gtk_about_dialog_set_version(dialog, about.short_version->c_str());
    if (about.copyright)
        gtk_about_dialog_set_copyright(dialog, about.copyright->c_str());
    if (about.authors) {
        std::vector<gchar const*> authors;
        for (auto const& author : *about.authors)
            authors.push_back(author.c_str());
        authors.push_back(nullptr);
        gtk_about_dialog_set_authors(dialog, authors.data());
    }
    if (about.comments)
        gtk_about_dialog_set_comments(dialog, about.comments->c_str());
    if (about.license)
        gtk_about_dialog_set_license(dialog, about.license->c_str());
    if (about.website)
        gtk_about_dialog_set_website(dialog, about.website->c_str());
    if (about.website_label)
        gtk_about_dialog_set_website_label(dialog, about.website_label->c_str());
    if (about.icon) {
        if (auto logo = pixbuf_from_rgba(about.icon->rgba, about.icon->width, about.icon->height))
            gtk_about_dialog_set_logo(dialog, logo.get());
    }
    signal_connect<&close_about>(GTK_DIALOG(dialog), "response");
    m_dialog = GTK_WIDGET(dialog);
    g_object_add_weak_pointer(G_OBJECT(m_dialog), reinterpret_cast<gpointer*>(&m_dialog));
    gtk_window_present(GTK_WINDOW(dialog));
}

}
