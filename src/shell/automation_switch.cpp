#include "shell/automation_switch.h"

#include <cstdlib>
#include <cstring>

namespace orvelant {

bool automation_switch_on()
{
    char const* value = std::getenv("SHELL_WEBVIEW_AUTOMATION");
    return value && std::strcmp(value, "true") == 0;
}

}
