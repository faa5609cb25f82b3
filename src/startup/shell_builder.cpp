#include "startup/shell_builder.h"

#include "platform/os_random.h"
#include "startup/z85.h"

#include <array>

namespace orvelant {

std::expected<std::string, std::string> generate_invoke_key()
{
    std::array<std::byte, 16> bytes {};
    if (auto filled = fill_os_random(bytes); !filled)
        return std::unexpected(filled.error());
    return *z85_encode(bytes);
}

ShellBuilder::ShellBuilder(std::string key)
    : m_invoke_key(std::move(key))
    , m_setup([](Application&) -> std::expected<void, std::string> { return {}; })
{
}

std::expected<ShellBuilder, std::string> ShellBuilder::create()
{
    auto key = generate_invoke_key();
    if (!key)
        return std::unexpected(key.error());
    return ShellBuilder(std::move(*key));
}

ShellBuilder ShellBuilder::with_invoke_key(std::string key)
{
    return ShellBuilder(std::move(key));
}

}
