/*
 * Builds a CSP hash source by hashing the bytes with SHA-256 and Base64-encoding the digest.
 */
#include "embed/csp_digest.h"

#include <openssl/evp.h>

#include <array>

namespace orvelant::embed {

std::expected<std::string, std::string> csp_sha256_source(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int digest_length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &digest_length, EVP_sha256(), nullptr) != 1)
        return std::unexpected(std::string("SHA-256 failed"));
    // 4 output characters per 3 input bytes, plus the terminating NUL EVP_EncodeBlock writes.
    std::array<unsigned char, (EVP_MAX_MD_SIZE + 2) / 3 * 4 + 1> base64 {};
    // EVP_EncodeBlock returns the character count without the NUL; a 32-byte SHA-256 digest gives
    // 44 characters ending in one `=`.
    int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest_length));
    return "'sha256-" + std::string(reinterpret_cast<char const*>(base64.data()), static_cast<std::size_t>(length)) + "'";
}

}
