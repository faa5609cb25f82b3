#include "platform/os_random.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orvelant {

std::expected<void, std::string> fill_os_random(std::span<std::byte> buffer)
{
    // getentropy hands out at most 256 bytes a call.
    while (!buffer.empty()) {
        auto chunk = std::min<std::size_t>(buffer.size(), 256);
        if (getentropy(buffer.data(), chunk) != 0)
            return std::unexpected(std::string(std::strerror(errno)));
        buffer = buffer.subspan(chunk);
    }
    return {};
}

}
