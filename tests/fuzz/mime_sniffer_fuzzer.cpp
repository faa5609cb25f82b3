// The sniffer's structural checks follow offsets read from the file itself (PE
// headers, compound-file sectors, ZIP entries): any bytes in, no read out of bounds.

#include "assets/mime_type.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<char const*>(data), size);
    // The path's extension only matters once sniffing has found nothing.
    (void)orvelant::choose_mime_type(bytes, "file");
    return 0;
}
