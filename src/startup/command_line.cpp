#include "startup/command_line.h"

#include "config/product_identity.h"

namespace orvelant {

namespace {

std::string version_text()
{
    return std::string(product_identity::product_name) + " " + product_identity::version + "\n";
}

std::string help_text()
{
    std::string name = product_identity::product_name;
    return "Usage: orvelant [--help | --version]\n"
        + std::string(product_identity::description) + ": opens the " + name + " window. Other arguments are ignored.\n"
        "\n"
        "  --help     print this text and exit\n"
        "  --version  print the version and exit\n"
        "\n"
        "SHELL_WEBVIEW_AUTOMATION=true lets WebDriver sessions (WebKitWebDriver) drive the window.\n"
        "See orvelant(1) for the folders it uses and how to remove them.\n";
}

}

std::optional<std::string> command_line_answer(std::span<std::string const> arguments)
{
    // The first entry is the program's own name.
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == "--")
            break;
        if (arguments[index] == "--help")
            return help_text();
        if (arguments[index] == "--version")
            return version_text();
    }
    return std::nullopt;
}

}
