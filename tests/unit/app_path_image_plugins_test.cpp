#include "bridge_harness.h"

#include "bridge/core_plugins.h"
#include "bridge/image_resource.h"
#include "bridge/resource_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvelant {
namespace {

using namespace bridge_testing;
using headless::HeadlessWebView;
using nlohmann::json;

std::string const local = "shell://localhost";

// What a call sends: a JSON body, or bytes.
struct Body {
    std::string text;
    bool bytes { false };
};

Body bytes(std::string text) { return { std::move(text), true }; }

SchemeRequest call(std::string const& cmd, Body const& body)
{
    auto request = invoke(cmd, local, body.text);
    if (body.bytes) {
        for (auto& [name, value] : request.headers) {
            if (name == "Content-Type")
                value = "application/octet-stream";
        }
    }
    return request;
}

// Sends each call in one step and gives back the exchanges in order.
std::vector<std::shared_ptr<headless::SchemeExchange>> send_all(BridgeHarness& harness, std::vector<std::pair<std::string, Body>> const& calls)
{
    std::vector<std::shared_ptr<headless::SchemeExchange>> exchanges;
    harness.run([&](HeadlessWebView& web_view) {
        for (auto const& [cmd, body] : calls)
            exchanges.push_back(harness.send(web_view, call(cmd, body)));
    });
    EXPECT_EQ(exchanges.size(), calls.size());
    return exchanges;
}

// The environment variable `name` set to `value` for one scope.
class ScopedVariable {
public:
    ScopedVariable(char const* name, char const* value)
        : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    char const* m_name;
    std::optional<std::string> m_old;
};

TEST(CorePlugins, RegisteredInTheirOrder)
{
    BridgeHarness harness;
    std::vector<std::string> names;
    harness.run([&](HeadlessWebView&) {
        for (auto const& plugin : core_plugins({ *harness.bridge, harness.context })) {
            EXPECT_TRUE(harness.bridge->plugins().find(plugin.name)) << plugin.name << " is registered";
            names.push_back(plugin.name);
        }
    });
    auto position = [&](std::string_view name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    std::string_view const order[] = { "path", "app", "resources", "image", "__SHELL_CHANNEL__" };
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_LT(position(order[i]), static_cast<std::ptrdiff_t>(names.size())) << order[i];
        if (i > 0) {
            EXPECT_LT(position(order[i - 1]), position(order[i])) << order[i];
        }
    }
}

TEST(CorePlugins, ArgumentErrorsNameTheFirstFailingArgument)
{
    struct Case {
        std::string cmd;
        Body body;
        std::string error;
    };
    std::vector<Case> const cases {
        { "plugin:path|normalize", bytes("/a"), "command normalize expected a value for key path but the IPC call used a bytes payload" },
        { "plugin:path|normalize", { "{}" }, "command normalize missing required key path" },
        { "plugin:path|normalize", { R"({"path":null})" }, "command normalize missing required key path" },
        { "plugin:path|normalize", { R"({"path":1})" }, "invalid args `path` for command `normalize`: invalid type: integer `1`, expected a string" },
        { "plugin:path|normalize", { "[\"/a\"]" }, "invalid args `path` for command `normalize`: invalid type: array, expected a map" },
        { "plugin:path|join", { R"({"paths":"a/b"})" }, "invalid args `paths` for command `join`: invalid type: string \"a/b\", expected a sequence" },
        { "plugin:path|join", { R"({"paths":["a",2]})" }, "invalid args `paths` for command `join`: invalid type: integer `2`, expected a string" },
        { "plugin:path|resolve", { "{}" }, "command resolve missing required key paths" },
        { "plugin:path|basename", { R"({"ext":5})" }, "command basename missing required key path" },
        { "plugin:path|basename", { R"({"path":"a.txt","ext":5})" }, "invalid args `ext` for command `basename`: invalid type: integer `5`, expected a string" },
        { "plugin:path|is_absolute", { R"({"path":{}})" }, "invalid args `path` for command `is_absolute`: invalid type: object, expected a string" },
        { "plugin:path|resolve_directory", { R"({"path":"x"})" }, "command resolve_directory missing required key directory" },
        { "plugin:path|resolve_directory", { R"({"directory":"1"})" }, "invalid args `directory` for command `resolve_directory`: invalid type: string \"1\", expected an integer from 0 to 65535" },
        { "plugin:path|resolve_directory", { R"({"directory":65536})" }, "invalid args `directory` for command `resolve_directory`: invalid value: integer `65536`, expected an integer from 0 to 65535" },
        { "plugin:path|resolve_directory", { R"({"directory":18446744073709551615})" }, "invalid args `directory` for command `resolve_directory`: invalid value: integer `18446744073709551615`, expected an integer from 0 to 65535" },
        { "plugin:path|resolve_directory", { R"({"directory":1e300})" }, "invalid args `directory` for command `resolve_directory`: invalid type: floating point `1e+300`, expected an integer from 0 to 65535" },
        { "plugin:path|resolve_directory", { R"({"directory":0})" }, "invalid args `directory` for command `resolve_directory`: invalid value: integer `0`, expected a base-directory code from 1 to 23" },
        { "plugin:path|resolve_directory", { R"({"directory":24})" }, "invalid args `directory` for command `resolve_directory`: invalid value: integer `24`, expected a base-directory code from 1 to 23" },
        { "plugin:path|resolve_directory", { R"({"directory":21,"path":[]})" }, "invalid args `path` for command `resolve_directory`: invalid type: array, expected a string" },
        { "plugin:image|new", bytes(std::string(16, '\x7f')), "command new expected a value for key rgba but the IPC call used a bytes payload" },
        { "plugin:image|new", { R"({"width":1,"height":1})" }, "command new missing required key rgba" },
        { "plugin:image|new", { R"({"rgba":[0,0,0,256],"width":1,"height":1})" }, "invalid args `rgba` for command `new`: invalid value: integer `256`, expected an integer from 0 to 255" },
        { "plugin:image|new", { R"({"rgba":[0,0,0,0],"width":-1})" }, "invalid args `width` for command `new`: invalid value: integer `-1`, expected an integer from 0 to 4294967295" },
        { "plugin:image|new", { R"({"rgba":[0,0,0,0],"width":1})" }, "command new missing required key height" },
        { "plugin:image|new", { R"({"rgba":[1,2,3],"width":1,"height":1})" }, "invalid args `rgba` for command `new`: invalid length 3, expected 4 bytes for each of the 1 x 1 pixels" },
        // Sizes no native image can hold, whatever the bytes: 4 x 2^31 x 2^31 wraps to 0.
        { "plugin:image|new", { R"({"rgba":[],"width":4294967295,"height":4294967295})" }, "invalid args `rgba` for command `new`: an image of 4294967295 x 4294967295 pixels is larger than 2147483647 bytes" },
        { "plugin:image|new", { R"({"rgba":[],"width":2147483648,"height":2147483648})" }, "invalid args `rgba` for command `new`: an image of 2147483648 x 2147483648 pixels is larger than 2147483647 bytes" },
        { "plugin:image|new", { R"({"rgba":[],"width":0,"height":7})" }, "invalid args `rgba` for command `new`: an image of 0 x 7 pixels is empty" },
        { "plugin:image|rgba", bytes(""), "command rgba expected a value for key rid but the IPC call used a bytes payload" },
        { "plugin:image|size", { R"({"rid":4294967296})" }, "invalid args `rid` for command `size`: invalid value: integer `4294967296`, expected an integer from 0 to 4294967295" },
        { "plugin:image|size", { R"({"rid":4294967295})" }, "The resource id 4294967295 is invalid." },
        // Nothing is read: the commands fail whatever they are sent.
        { "plugin:image|from_bytes", bytes("\x89PNG"), "from_bytes is only available when PNG or ICO image decoding is built in" },
        { "plugin:image|from_path", { R"({"path":"/etc/passwd"})" }, "from_path is only available when PNG or ICO image decoding is built in" },
        { "plugin:app|register_listener", { "{}" }, "Command register_listener not found" },
        { "plugin:app|remove_listener", { "{}" }, "Command remove_listener not found" },
    };
    BridgeHarness harness;
    std::vector<std::pair<std::string, Body>> calls;
    for (auto const& each : cases)
        calls.emplace_back(each.cmd, each.body);
    auto exchanges = send_all(harness, calls);
    for (std::size_t i = 0; i < std::min(cases.size(), exchanges.size()); ++i)
        EXPECT_EQ(error_text(*exchanges[i]), cases[i].error) << cases[i].cmd << " " << cases[i].body.text;
}

TEST(AppPlugin, IdentityOfTheApplicationAndTheShell)
{
    BridgeHarness harness;
    auto exchanges = send_all(harness, {
        { "plugin:app|name", {} },
        { "plugin:app|version", {} },
        { "plugin:app|identifier", {} },
        { "plugin:app|shell_version", {} },
        { "plugin:app|bundle_type", {} },
        { "plugin:app|supports_multiple_windows", { "{}" } },
        // No argument is read, so bytes are no error.
        { "plugin:app|version", bytes("x") },
    });
    json const expected[] = { "Orvelant", "0.1.0", "com.orvelant.app", "0.1.0", nullptr, true, "0.1.0" };
    ASSERT_EQ(exchanges.size(), std::size(expected));
    for (std::size_t i = 0; i < exchanges.size(); ++i)
        EXPECT_EQ(result_json(*exchanges[i]), expected[i]) << i;
}

TEST(PathPlugin, AnswersFromTheOperationsAndTheUserFolders)
{
    ScopedVariable data_home("XDG_DATA_HOME", "/xdg/data");
    ScopedVariable runtime_dir("XDG_RUNTIME_DIR", "run/relative");
    auto current = std::filesystem::current_path().string();
    struct Case {
        std::string cmd;
        std::string body;
        std::expected<json, std::string> answer;
    };
    auto fails = [](std::string text) { return std::unexpected(std::move(text)); };
    std::vector<Case> const cases {
        { "plugin:path|normalize", R"({"path":"/a/./b/../c/"})", "/a/c/" },
        { "plugin:path|join", R"({"paths":["a","","../b","c.txt"]})", "b/c.txt" },
        { "plugin:path|resolve", R"({"paths":["x","../y"]})", current + "/y" },
        { "plugin:path|resolve", R"({"paths":["x","/etc","..","y"]})", "/y" },
        { "plugin:path|dirname", R"({"path":"/a/b"})", "/a" },
        { "plugin:path|extname", R"({"path":"/a/b.tar.gz"})", "gz" },
        { "plugin:path|basename", R"({"path":"/a/b.tar.gz","ext":".gz"})", "b.tar" },
        { "plugin:path|is_absolute", R"({"path":"a/b"})", false },
        { "plugin:path|resolve_directory", R"({"directory":14})", "/xdg/data/com.orvelant.app" },
        { "plugin:path|resolve_directory", R"({"directory":20,"path":"my.ttf"})", "/xdg/data/fonts/my.ttf" },
        { "plugin:path|resolve_directory", R"({"directory":15,"path":null})", "/xdg/data/com.orvelant.app" },
        { "plugin:path|dirname", R"({"path":"/"})", fails("path does not have a parent") },
        { "plugin:path|extname", R"({"path":"/a/README"})", fails("path does not have an extension") },
        { "plugin:path|basename", R"({"path":"a/.."})", fails("path does not have a basename") },
        // Not resolvable here: no resource folder, and a relative runtime folder is ignored.
        { "plugin:path|resolve_directory", R"({"directory":11})", fails("unknown path") },
        { "plugin:path|resolve_directory", R"({"directory":22,"path":"x"})", fails("unknown path") },
    };
    BridgeHarness harness;
    std::vector<std::pair<std::string, Body>> calls;
    for (auto const& each : cases)
        calls.emplace_back(each.cmd, Body { each.body });
    auto exchanges = send_all(harness, calls);
    for (std::size_t i = 0; i < std::min(cases.size(), exchanges.size()); ++i) {
        if (cases[i].answer) {
            EXPECT_EQ(result_json(*exchanges[i]), *cases[i].answer) << cases[i].body;
        }
        else {
            EXPECT_EQ(error_text(*exchanges[i]), cases[i].answer.error()) << cases[i].body;
        }
    }
}

// Folder names are bytes, not text: what is not UTF-8 reaches the page as U+FFFD instead
// of ending the shell while the reply is written.
TEST(PathPlugin, FolderNamesThatAreNotUtf8AreRepliedWithReplacementCharacters)
{
    auto root = std::filesystem::temp_directory_path() / ("orvelant-latin1-" + std::to_string(::getpid()));
    std::filesystem::path const latin1_folder = root / "caf\xe9";
    std::filesystem::create_directories(latin1_folder);
    {
        std::ofstream user_dirs(root / "user-dirs.dirs", std::ios::binary);
        user_dirs << "XDG_DOWNLOAD_DIR=\"$HOME/T\xe9l\xe9" "chargements\"\n";
    }
    ScopedVariable home("HOME", "/home/j\xf6rg");
    ScopedVariable config_home("XDG_CONFIG_HOME", root.c_str());
    ScopedVariable data_home("XDG_DATA_HOME", "/xdg/d\xe9");
    auto const previous = std::filesystem::current_path();
    std::filesystem::current_path(latin1_folder);
    std::string const root_text = root.string();

    struct Case {
        std::string cmd;
        std::string body;
        std::string answer;
    };
    std::vector<Case> const cases {
        { "plugin:path|resolve_directory", R"({"directory":7})", "/home/j\uFFFDrg/T\uFFFDl\uFFFDchargements" },
        { "plugin:path|resolve_directory", R"({"directory":21})", "/home/j\uFFFDrg" },
        { "plugin:path|resolve_directory", R"({"directory":14,"path":"x"})", "/xdg/d\uFFFD/com.orvelant.app/x" },
        { "plugin:path|resolve", R"({"paths":["x"]})", root_text + "/caf\uFFFD/x" },
    };
    BridgeHarness harness;
    std::vector<std::pair<std::string, Body>> calls;
    for (auto const& each : cases)
        calls.emplace_back(each.cmd, Body { each.body });
    auto exchanges = send_all(harness, calls);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
    for (std::size_t i = 0; i < std::min(cases.size(), exchanges.size()); ++i)
        EXPECT_EQ(result_json(*exchanges[i]), cases[i].answer) << cases[i].body;
}

struct Other final : Resource { };

TEST(ImagePlugin, PixelsRoundTripThroughTheWebViewsTable)
{
    BridgeHarness harness;
    json const pixels = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255, 254, 253, 252, 251, 250, 249, 248, 247 };
    std::shared_ptr<headless::SchemeExchange> made, empty;
    json rid, empty_rid;
    ResourceId other = 0, in_window = 0;
    std::vector<std::shared_ptr<headless::SchemeExchange>> answers;
    harness.run(
        [&](HeadlessWebView& web_view) {
            made = harness.send(web_view, call("plugin:image|new", { json { { "rgba", pixels }, { "width", 3 }, { "height", 2 } }.dump() }));
            empty = harness.send(web_view, call("plugin:image|new", { R"({"rgba":[9,9,9,9],"width":1,"height":1})" }));
            auto& resources = harness.bridge->resources();
            auto id = harness.platform.windows().front()->id();
            other = resources.table(ResourceOwner::WebView, id)->add(std::make_shared<Other>());
            // An image the window holds is not the web view's.
            in_window = resources.table(ResourceOwner::Window, id)->add(std::make_shared<Image>(*make_image({ 1, 2, 3, 4 }, 1, 1)));
        },
        [&](HeadlessWebView& web_view) {
            rid = result_json(*made);
            empty_rid = result_json(*empty);
            auto with_rid = [](json const& id) { return Body { json { { "rid", id } }.dump() }; };
            for (auto const& [cmd, body] : std::vector<std::pair<std::string, Body>> {
                     { "plugin:image|rgba", with_rid(rid) },
                     { "plugin:image|size", with_rid(rid) },
                     { "plugin:image|size", with_rid(empty_rid) },
                     { "plugin:resources|close", with_rid(rid) },
                     { "plugin:image|size", with_rid(rid) },
                     { "plugin:image|rgba", with_rid(other) },
                     { "plugin:image|size", with_rid(in_window) },
                 })
                answers.push_back(harness.send(web_view, call(cmd, body)));
        });
    ASSERT_TRUE(rid.is_number_unsigned()) << rid;
    ASSERT_TRUE(empty_rid.is_number_unsigned()) << empty_rid;
    EXPECT_NE(rid, empty_rid);
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_EQ(result_json(*answers[0]), pixels);
    EXPECT_EQ(result_json(*answers[1]), (json { { "width", 3 }, { "height", 2 } }));
    EXPECT_EQ(result_json(*answers[2]), (json { { "width", 1 }, { "height", 1 } }));
    EXPECT_EQ(result_json(*answers[3]), nullptr);
    EXPECT_EQ(error_text(*answers[4]), "The resource id " + rid.dump() + " is invalid.");
    EXPECT_EQ(error_text(*answers[5]), "The resource id " + std::to_string(other) + " is invalid.");
    EXPECT_EQ(error_text(*answers[6]), "The resource id " + std::to_string(in_window) + " is invalid.");
}

}
}
