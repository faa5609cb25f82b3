#pragma once

#include "platform/web_view_options.h"

namespace orvelant {

enum class LegacyCacheMove {
    // There is no old cache folder, or the caches still belong there.
    NothingToMove,
    Moved,
    // The cache folder already holds caches, or the move failed (another file system):
    // the old folder stays, unused; the engine rebuilds what it needs.
    LeftInPlace,
};

// Earlier versions kept a store's caches in "cache" inside its data folder. Moves that
// folder, whole, to the store's cache folder, once. Only that folder is ever touched, and
// only by a rename: website data is never moved, copied or deleted.
LegacyCacheMove move_legacy_cache(WebsiteDataStore const&);

}
