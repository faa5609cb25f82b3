/*
 * Decodes an in-memory Brotli stream with the library's streaming decoder. Input is fed in chunks
 * of at most 4096 bytes, and output is drained through a fixed 4096-byte buffer into a growing
 * string. The deleter releases the decoder on every return path.
 */
#include "assets/brotli_stream.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace orvelant {

namespace {

constexpr std::size_t buffer_size = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}

std::optional<std::string> decompress_brotli(std::span<unsigned char const> stream)
{
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder)
        return std::nullopt;

    std::string result;
    // The compressed size is only a first guess at the output size; the string grows as needed.
    result.reserve(stream.size());
    std::array<uint8_t, buffer_size> output;
    // The stream already lies in memory: each step hands the decoder at most one
    // input buffer's worth of it.
    auto remaining = stream;
    std::size_t available_in = 0;
    uint8_t const* next_in = nullptr;
    for (;;) {
        // The next chunk is handed over only once the decoder has consumed the previous one: a
        // 10000-byte stream goes in as 4096, 4096 and 1808 bytes.
        if (available_in == 0 && !remaining.empty()) {
            auto chunk = std::min(remaining.size(), buffer_size);
            next_in = remaining.data();
            available_in = chunk;
            remaining = remaining.subspan(chunk);
        }
        std::size_t available_out = output.size();
        uint8_t* next_out = output.data();
        auto status = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        result.append(reinterpret_cast<char const*>(output.data()), output.size() - available_out);
        switch (status) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            return result;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            // The decoder wants more but nothing is left, so the stream was truncated.
            if (available_in == 0 && remaining.empty())
                return std::nullopt; // the stream ends early
            break;
        // Input may still be pending; the next pass gives a fresh output buffer without refilling
        // the input.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            break;
        case BROTLI_DECODER_RESULT_ERROR:
            return std::nullopt;
        }
    }
}

}
