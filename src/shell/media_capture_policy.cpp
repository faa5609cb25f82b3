#include "shell/media_capture_policy.h"

#include "shell/options_from_definition.h"
#include "shell/url_origin.h"

namespace orvelant {

bool media_capture_allowed(std::string_view requesting_origin, std::string_view window_start_url)
{
    auto origin = url_origin(requesting_origin);
    if (origin == "null")
        return false;
    return origin == app_scheme_origin || origin == url_origin(window_start_url);
}

}
