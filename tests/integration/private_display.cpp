#include "private_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace orvelant::integration {

using namespace std::chrono_literals;

bool ChildProcess::start(std::string const& program, std::initializer_list<std::string> arguments, int inherited_fd)
{
    std::vector<std::string> owned { program };
    owned.insert(owned.end(), arguments);
    std::vector<char*> argv;
    for (auto& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died between fork and prctl.
        if (getppid() != parent)
            _exit(127);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != inherited_fd)
                close(fd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return true;
}

bool ChildProcess::running()
{
    if (m_pid <= 0)
        return false;
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

void ChildProcess::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    for (int turn = 0; turn < 100 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++turn)
        std::this_thread::sleep_for(20ms);
    if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

namespace {

bool window_manager_ready(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom work_area = XInternAtom(display, "_NET_WORKAREA", False);
    bool ready = true;
    for (Atom property : { check, work_area }) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 16, False, AnyPropertyType,
            &type, &format, &items, &remaining, &data);
        if (status != Success || items == 0)
            ready = false;
        if (data)
            XFree(data);
    }
    return ready;
}

}

std::expected<void, std::string> PrivateDisplay::start(std::chrono::seconds timeout, std::string const& screen)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return std::unexpected("no pipe for Xvfb's display number");
    // Xvfb picks a free display number and writes it to the descriptor.
    bool started = m_server.start("Xvfb",
        { "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", screen + "x24", "-nolisten", "tcp" }, pipe_fds[1]);
    close(pipe_fds[1]);
    if (!started) {
        close(pipe_fds[0]);
        return std::unexpected("Xvfb could not be started");
    }
    std::string number;
    char byte = 0;
    while (read(pipe_fds[0], &byte, 1) == 1 && byte != '\n')
        number.push_back(byte);
    close(pipe_fds[0]);
    if (number.empty())
        return std::unexpected("Xvfb reported no display number");
    m_name = ":" + number;

    // The window manager, and everything else this process starts, finds it there.
    setenv("DISPLAY", m_name.c_str(), 1);
    if (!m_window_manager.start("openbox", { "--sm-disable" }))
        return std::unexpected("openbox could not be started");

    Display* display = XOpenDisplay(m_name.c_str());
    if (!display)
        return std::unexpected("cannot open " + m_name);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ready = false;
    while (!(ready = window_manager_ready(display)) && std::chrono::steady_clock::now() < deadline
        && m_window_manager.running())
        std::this_thread::sleep_for(20ms);
    XCloseDisplay(display);
    if (!ready)
        return std::unexpected("openbox did not take over " + m_name);
    return {};
}

void PrivateDisplay::stop()
{
    m_window_manager.stop();
    m_server.stop();
}

TemporaryHome::TemporaryHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-integration-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    m_root = pattern;
    for (char const* folder : { "config", "data", "cache", "Downloads" })
        std::filesystem::create_directories(m_root / folder);
    std::ofstream(m_root / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"" << downloads().string() << "\"\n";
}

TemporaryHome::~TemporaryHome()
{
    std::error_code ignored;
    if (!m_root.empty())
        std::filesystem::remove_all(m_root, ignored);
}

void TemporaryHome::export_environment() const
{
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
}

}
