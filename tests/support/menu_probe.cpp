#include "menu_probe.h"

namespace orvelant::test_support {

GtkWidget* find_menu_bar(GtkWidget* widget)
{
    if (GTK_IS_MENU_BAR(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
        found = find_menu_bar(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

GtkMenuItem* item_labelled(GtkWidget* shell, std::string const& label)
{
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    GtkMenuItem* found = nullptr;
    for (GList* child = children; child && !found; child = child->next) {
        if (GTK_IS_MENU_ITEM(child->data) && !GTK_IS_SEPARATOR_MENU_ITEM(child->data)
            && label == gtk_menu_item_get_label(GTK_MENU_ITEM(child->data)))
            found = GTK_MENU_ITEM(child->data);
    }
    g_list_free(children);
    return found;
}

}
