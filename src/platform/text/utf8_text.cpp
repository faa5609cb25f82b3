#include "platform/text/utf8_text.h"

namespace orvelant {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

struct ByteRange {
    unsigned char low;
    unsigned char high;
};

// How many bytes a well-formed sequence starting at `lead` has, and the range its
// second byte must lie in (Unicode, table 3-7); 0 for a byte that cannot lead.
struct LeadByte {
    int length;
    ByteRange second;
};

LeadByte lead_byte(unsigned char lead)
{
    if (lead < 0x80)
        return { 1, {} };
    if (lead >= 0xC2 && lead <= 0xDF)
        return { 2, { 0x80, 0xBF } };
    if (lead == 0xE0)
        return { 3, { 0xA0, 0xBF } };
    if (lead == 0xED)
        return { 3, { 0x80, 0x9F } };
    if (lead >= 0xE1 && lead <= 0xEF)
        return { 3, { 0x80, 0xBF } };
    if (lead == 0xF0)
        return { 4, { 0x90, 0xBF } };
    if (lead == 0xF4)
        return { 4, { 0x80, 0x8F } };
    if (lead >= 0xF1 && lead <= 0xF3)
        return { 4, { 0x80, 0xBF } };
    return { 0, {} };
}

// Length of the well-formed sequence at `at`, or the negated length of the
// maximal ill-formed prefix there (at least 1).
int sequence_at(std::string_view bytes, std::size_t at)
{
    auto lead = lead_byte(static_cast<unsigned char>(bytes[at]));
    if (lead.length == 0)
        return -1;
    for (int i = 1; i < lead.length; ++i) {
        if (at + i >= bytes.size())
            return -i;
        auto byte = static_cast<unsigned char>(bytes[at + i]);
        auto range = i == 1 ? lead.second : ByteRange { 0x80, 0xBF };
        if (byte < range.low || byte > range.high)
            return -i;
    }
    return lead.length;
}

}

std::string to_valid_utf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        int length = sequence_at(bytes, at);
        if (length > 0) {
            text.append(bytes.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
        } else {
            text.append(replacement_character);
            at += static_cast<std::size_t>(-length);
        }
    }
    return text;
}

}

namespace orvelant {

bool is_valid_utf8(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Plain ASCII is the common case of page messages.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        int length = sequence_at(bytes, at);
        if (length <= 0)
            return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

}
