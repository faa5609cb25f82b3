#pragma once

#include "assets/asset_table.h"

namespace orvelant {

// The public folder as compiled into the executable; defined by generated code.
AssetTable product_asset_table();

}
