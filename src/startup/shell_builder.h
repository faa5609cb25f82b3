#pragma once

#include <expected>
#include <functional>
#include <string>

namespace orvelant {

class Application;

// Runs once after the configured windows exist; an error ends start-up.
using SetupHook = std::function<std::expected<void, std::string>(Application&)>;

inline constexpr std::size_t invoke_key_length = 20;

// The start-up builder: the shell's defaults plus the product's setup hook, and the
// per-run invoke key that page requests must carry.
class ShellBuilder {
public:
    // Draws the invoke key from the OS random source; fails when the source cannot be read.
    static std::expected<ShellBuilder, std::string> create();
    // A builder with a given key, for tests that need a known key.
    static ShellBuilder with_invoke_key(std::string key);

    std::string const& invoke_key() const { return m_invoke_key; }

    void set_setup_hook(SetupHook hook) { m_setup = std::move(hook); }
    SetupHook const& setup_hook() const { return m_setup; }

private:
    explicit ShellBuilder(std::string key);

    std::string m_invoke_key;
    SetupHook m_setup;
};

// 16 bytes from the OS random source, Z85-encoded to 20 characters.
std::expected<std::string, std::string> generate_invoke_key();

}
