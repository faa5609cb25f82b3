#include "shell/media_capture_policy.h"

#include "shell/options_from_definition.h"
#include "config/url_origin.h"

namespace orvelant {

bool media_capture_allowed(std::string_view requesting_origin, std::string_view window_start_url)
{
    auto origin = window_origin_of(requesting_origin);
    if (origin == "null")
        return false;
    return origin == app_scheme_origin || origin == window_origin_of(window_start_url);
}

}
