/*
 * Builds the "path" plugin: named command handlers that read their JSON arguments, run a lexical
 * path operation or a base-directory lookup, and reply with a JSON string or an error. On each
 * call, resolve_directory gathers the XDG environment variables, the account's home from the
 * password database and, for directories that use it, the user-dirs file. It then hands these to
 * resolve_base_directory. resolve starts from the process's current directory; the other commands
 * work on their argument text alone.
 */
#include "bridge/base_directories.h"
#include "bridge/callback_script.h"
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/path_operations.h"
#include "assets/app_context.h"
#include "config/json_value_reading.h"

#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace orvelant {

namespace {

using nlohmann::json;
using namespace command_arguments;

std::expected<BaseDirectory, std::string> read_base_directory(json const& value)
{
    // A failure of read_u16 is passed on unchanged. Only a number that base_directory_from_code
    // rejects gets the message about codes 1 to 23.
    auto code = json_reading::read_u16(value);
    if (!code)
        return std::unexpected(std::move(code.error()));
    auto directory = base_directory_from_code(*code);
    if (!directory)
        return std::unexpected(json_reading::invalid_value(value, "a base-directory code from 1 to 23"));
    return *directory;
}

std::optional<std::string> account_home()
{
    // The buffer is a fixed 16 KiB for the strings getpwuid_r fills in. If the entry needs more,
    // the call returns an error and no home is given.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // A zero return with found still null means there is no entry for this user id; that, an
    // error, and a null pw_dir all give no home.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

// The user-dirs file is small; anything past this is not one.
constexpr std::streamsize user_dirs_limit = 64 * 1024;

std::string read_user_dirs(std::filesystem::path const& config_home)
{
    std::ifstream file(config_home / "user-dirs.dirs", std::ios::binary);
    // At most user_dirs_limit bytes are read. A missing file reads zero bytes and so gives empty
    // text, and a longer file is cut off at the limit.
    std::string text(user_dirs_limit, '\0');
    file.read(text.data(), user_dirs_limit);
    // gcount is how many bytes the read actually delivered, and the buffer is shrunk to that.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// Read afresh on each call: the user may move a folder while the shell runs.
UserFolders current_user_folders(BaseDirectory directory)
{
    auto folders = xdg_base_folders([](std::string_view name) -> std::optional<std::string> {
        // getenv needs a null-terminated name, hence the std::string built from the view.
        if (char const* value = std::getenv(std::string(name).c_str()))
            return std::string(value);
        return std::nullopt;
    }, account_home());
    // The user-dirs file is parsed only for directories that use it, and only when both the config
    // home and the home folder are known.
    if (uses_user_dirs(directory) && folders.config_home && folders.home)
        folders.user_dirs = parse_user_dirs(read_user_dirs(*folders.config_home), *folders.home);
    return folders;
}

bool is_directory(std::filesystem::path const& path)
{
    std::error_code error;
    // The error_code overload reports false for a missing or unreadable path instead of throwing.
    return std::filesystem::is_directory(path, error);
}

// Folder names are bytes: a Latin-1 entry in user-dirs.dirs or a non-UTF-8 HOME, XDG_*
// or current folder reaches the page with U+FFFD in place of what is not UTF-8.
void answer(CommandCall& call, std::expected<std::string, std::string> result)
{
    if (result)
        call.reply(ReplyJson { dump_json(json(*result)) });
    else
        call.reply(reply_error(std::move(result.error())));
}

// Commands of one string argument `path`.
CommandHandler path_command(std::expected<std::string, std::string> (*operation)(std::string_view))
{
    // Argument errors and operation errors both leave through answer, as the same kind of error
    // reply.
    return [operation](CommandCall call) {
        auto arguments = read(call, required("path", json_reading::read_string));
        if (!arguments)
            return answer(call, std::unexpected(std::move(arguments.error())));
        auto const& [path] = *arguments;
        answer(call, operation(path));
    };
}

}

Plugin make_path_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "path", {} };
    // The lambda captures environment.context by reference, so that context must outlive the
    // plugin's commands.
    plugin.commands.emplace("resolve_directory", [&context = environment.context](CommandCall call) {
        auto arguments = read(call, required("directory", read_base_directory), optional("path", json_reading::read_string));
        if (!arguments)
            return answer(call, std::unexpected(std::move(arguments.error())));
        auto const& [directory, path] = *arguments;
        auto folder = resolve_base_directory(directory, current_user_folders(directory), context.identity.identifier, is_directory);
        if (!folder)
            return answer(call, std::unexpected(std::move(folder.error())));
        // The optional path is appended with filesystem operator/=, so an absolute path replaces
        // the resolved folder instead of extending it.
        if (path)
            *folder /= *path;
        answer(call, folder->string());
    });
    plugin.commands.emplace("resolve", [](CommandCall call) {
        auto arguments = read(call, required("paths", json_reading::read_strings));
        if (!arguments)
            return answer(call, std::unexpected(std::move(arguments.error())));
        auto const& [paths] = *arguments;
        std::error_code error;
        // With an error_code, current_path reports failure instead of throwing, and the reply
        // carries the system's error text.
        auto current = std::filesystem::current_path(error);
        if (error)
            return answer(call, std::unexpected("failed to read current dir: " + error.message()));
        // current_path gives an absolute path, which is what resolve expects for current_dir.
        answer(call, path_operations::resolve(current.string(), paths));
    });
    // normalize cannot fail; the lambda wraps its string in an expected so it fits path_command.
    plugin.commands.emplace("normalize", path_command([](std::string_view path) -> std::expected<std::string, std::string> {
        return path_operations::normalize(path);
    }));
    plugin.commands.emplace("join", [](CommandCall call) {
        auto arguments = read(call, required("paths", json_reading::read_strings));
        if (!arguments)
            return answer(call, std::unexpected(std::move(arguments.error())));
        auto const& [paths] = *arguments;
        answer(call, path_operations::join(paths));
    });
    plugin.commands.emplace("dirname", path_command(path_operations::dirname));
    plugin.commands.emplace("extname", path_command(path_operations::extname));
    plugin.commands.emplace("basename", [](CommandCall call) {
        auto arguments = read(call, required("path", json_reading::read_string), optional("ext", json_reading::read_string));
        if (!arguments)
            return answer(call, std::unexpected(std::move(arguments.error())));
        auto const& [path, ext] = *arguments;
        answer(call, path_operations::basename(path, ext));
    });
    plugin.commands.emplace("is_absolute", [](CommandCall call) {
        auto arguments = read(call, required("path", json_reading::read_string));
        // This command replies directly rather than through answer, since its result is a boolean
        // and answer only sends strings.
        if (!arguments)
            return call.reply(reply_error(std::move(arguments.error())));
        auto const& [path] = *arguments;
        // The reply is a bare JSON true or false.
        call.reply(ReplyJson { json(path_operations::is_absolute(path)).dump() });
    });
    return plugin;
}

}
