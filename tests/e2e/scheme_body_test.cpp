#include "platform/gtk/wkg_scheme.h"
#include "platform/scheme.h"

#include <gio/gio.h>
#include <gio/gunixinputstream.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace orvelant {
namespace {

std::string pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// A body comes whole, whatever its size and whether the stream can say its size ahead.
TEST(SchemeBody, ComesWhole)
{
    for (std::size_t size : { 0, 1, 100, 16 * 1024 - 1, 16 * 1024, 16 * 1024 + 1, 40'000 }) {
        auto text = pattern(size);
        GInputStream* seekable = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // The pipe holds 64 KiB: written whole before it is read.
        ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(ends[1]);
        GInputStream* unseekable = g_unix_input_stream_new(ends[0], TRUE);
        for (GInputStream* stream : { seekable, unseekable }) {
            auto body = gtk::read_scheme_body(stream);
            EXPECT_EQ(body, text) << size;
            g_object_unref(stream);
        }
    }
}

}
}
