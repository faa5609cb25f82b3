#include "shell/legacy_cache.h"

namespace orvelant {

LegacyCacheMove move_legacy_cache(WebsiteDataStore const& store)
{
    auto const old_folder = store.directory / "cache";
    if (store.cache_directory.empty() || old_folder.lexically_normal() == store.cache_directory.lexically_normal())
        return LegacyCacheMove::NothingToMove;
    std::error_code error;
    // A link or a file of that name is not ours to move.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(old_folder, error)))
        return LegacyCacheMove::NothingToMove;
    std::filesystem::create_directories(store.cache_directory.parent_path(), error);
    // rename() replaces an empty folder and refuses one with contents, so caches that are
    // already in the new place are never mixed with old ones.
    std::filesystem::rename(old_folder, store.cache_directory, error);
    return error ? LegacyCacheMove::LeftInPlace : LegacyCacheMove::Moved;
}

}
