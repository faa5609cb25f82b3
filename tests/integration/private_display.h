#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <initializer_list>
#include <string>

// An X server and a window manager of the test process's own, so that nothing else on
// screen moves its windows or takes their focus, and so that test processes run side by
// side do not share a keyboard.
namespace orvelant::integration {

// A child process that ends with its parent, even when the parent dies without cleaning
// up.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;
    ~ChildProcess() { stop(); }

    // `inherited_fd`: a descriptor the child keeps open (-1 for none).
    bool start(std::string const& program, std::initializer_list<std::string> arguments, int inherited_fd = -1);
    bool running();
    void stop();

private:
    pid_t m_pid { -1 };
};

class PrivateDisplay {
public:
    // Starts Xvfb on a free display number with one screen of `screen` pixels ("1920x1080"),
    // then openbox on it, and waits until openbox manages the screen. Sets DISPLAY to it.
    std::expected<void, std::string> start(std::chrono::seconds timeout, std::string const& screen = "1920x1080");
    void stop();

    // ":<number>", for DISPLAY.
    std::string const& name() const { return m_name; }

private:
    ChildProcess m_server;
    ChildProcess m_window_manager;
    std::string m_name;
};

// Folders standing in for the user's: XDG config (with a user-dirs file naming the
// Downloads folder), data and cache, all under one temporary root that goes away with it.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(TemporaryHome const&) = delete;
    TemporaryHome& operator=(TemporaryHome const&) = delete;

    std::filesystem::path const& root() const { return m_root; }
    std::filesystem::path downloads() const { return m_root / "Downloads"; }
    // Points the XDG variables at these folders. Before GLib first reads them: it keeps
    // what it read for the life of the process.
    void export_environment() const;

private:
    std::filesystem::path m_root;
};

}
