#pragma once

#include "config/window_definition.h"

namespace orvelant {

// The product's one window, loading `url`.
WindowDefinition main_window_definition(WindowUrl url);

}
