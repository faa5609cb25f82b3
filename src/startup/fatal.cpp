#include "startup/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace orvelant {

void fatal_exit(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(fatal_exit_status);
}

}
