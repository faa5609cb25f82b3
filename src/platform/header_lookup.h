#pragma once

#include "platform/scheme.h"

#include <string>
#include <string_view>

namespace orvelant {

// The value of the first header named `name`, compared without regard to case as
// header names are; null when there is none.
std::string const* find_header(HeaderList const& headers, std::string_view name);

}
