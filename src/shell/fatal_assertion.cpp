#include "shell/fatal_assertion.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvelant {

void fatal_assertion(std::string_view condition)
{
    std::string message = "assertion failed: ";
    message.append(condition);
    message.push_back('\n');
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
    std::_Exit(101);
}

}
