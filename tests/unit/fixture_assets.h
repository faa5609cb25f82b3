#pragma once

#include "assets/asset_table.h"

namespace orvelant {

// tests/fixtures/assets/ through the embedder: HTML with nonce tokens and inline
// sources, two scripts, and files for each fallback candidate.
AssetTable fixture_asset_table();

}
