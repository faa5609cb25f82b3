/*
 * Compresses a whole buffer into one Brotli stream in a single call at maximum quality.
 */
#include "embed/brotli_compress.h"

#include <brotli/encode.h>

namespace orvelant::embed {

std::expected<std::string, std::string> brotli_compress(std::string_view bytes)
{
    // The buffer is sized to the encoder's worst case, then shrunk to the size the encoder
    // reports.
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    auto out_size = out.size();
    auto ok = BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
        reinterpret_cast<uint8_t const*>(bytes.data()), &out_size, reinterpret_cast<uint8_t*>(out.data()));
    if (!ok)
        return std::unexpected(std::string("Brotli compression failed"));
    out.resize(out_size);
    return out;
}

}
