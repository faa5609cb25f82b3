/*
 * Makes a store key: invalid UTF-8 is repaired and "/" is prefixed when missing, so "a/b" becomes
 * "/a/b".
 */
#include "assets/asset_key.h"

#include "platform/text/utf8_text.h"

namespace orvelant {

std::string make_asset_key(std::string_view path)
{
    auto text = to_valid_utf8(path);
    if (!text.starts_with('/'))
        text.insert(text.begin(), '/');
    return text;
}

}
