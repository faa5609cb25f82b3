#include "shell/creation_errors.h"

namespace orvelant {

std::string webview_refused_message(std::string_view cause)
{
    std::string message = "runtime error: failed to create webview: ";
    message.append(cause);
    return message;
}

std::string scheme_registration_refused_cause(std::string_view scheme)
{
    std::string message = "Failed to register URL scheme: ";
    message.append(scheme).append(", could be due to invalid URL scheme or the scheme is already registered.");
    return message;
}

std::string data_url_refused_message()
{
    return "invalid window url: data URLs are not supported by this build";
}

std::string data_directory_refused_message(std::string_view directory)
{
    std::string message = "invalid data directory `";
    message.append(directory).append("`: a relative data directory must stay inside the application's data folder");
    return message;
}

}
