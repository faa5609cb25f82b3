#include "assets/nonce.h"

#include "platform/os_random.h"
#include "platform/fatal.h"

#include <cstring>

namespace orvelant {

std::uint64_t draw_nonce()
{
    std::byte bytes[sizeof(std::uint64_t)];
    if (!fill_os_random(bytes))
        fatal_exit("failed to get random bytes");
    std::uint64_t nonce;
    std::memcpy(&nonce, bytes, sizeof nonce);
    return nonce;
}

}
