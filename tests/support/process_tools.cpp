#include "process_tools.h"

#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace orvelant::test_support {

std::string read_file(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string run_command(std::string const& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    while (std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    pclose(pipe);
    return output;
}

std::vector<pid_t> child_processes(std::string const& name)
{
    std::vector<pid_t> children;
    for (auto const& entry : std::filesystem::directory_iterator("/proc")) {
        std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // /proc/<pid>/stat: pid (comm) state ppid ...
        std::string stat = read_file(entry.path() / "stat");
        auto open = stat.find('(');
        auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::string comm = stat.substr(open + 1, close - open - 1);
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && comm.starts_with(name.substr(0, 15)))
            children.push_back(std::stoi(pid));
    }
    return children;
}

namespace {

gboolean keep_waking(gpointer)
{
    return G_SOURCE_CONTINUE;
}

}

bool run_until(std::function<bool()> const& done, std::chrono::seconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Only so that the deadline is looked at while nothing else happens.
    guint waker = g_timeout_add(50, &keep_waking, nullptr);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(waker);
    return done();
}

}
