#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvelant {

void fatal_exit(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(fatal_exit_status);
}

void fatal_assertion(std::string_view condition)
{
    std::string message = "assertion failed: ";
    message.append(condition);
    fatal_exit(message);
}

}
