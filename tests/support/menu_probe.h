#pragma once

#include <gtk/gtk.h>

#include <string>

// Finding the shell's menu bar and its items the way a user sees them.
namespace orvelant::test_support {

GtkWidget* find_menu_bar(GtkWidget* widget);

// The item of a menu shell (bar or submenu) whose shown label is `label`.
GtkMenuItem* item_labelled(GtkWidget* shell, std::string const& label);

}
