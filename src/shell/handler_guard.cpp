#include "shell/handler_guard.h"

#include <exception>

namespace orvelant {

std::string handled_exception_text()
{
    try {
        throw;
    } catch (std::exception const& error) {
        return error.what();
    } catch (...) {
        return std::string(non_standard_exception_text);
    }
}

}
