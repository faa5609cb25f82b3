#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvelant {

namespace {

enum class Answer { None, Help, Version };

Answer answer_to(std::vector<std::string> const& arguments)
{
    auto answer = command_line_answer(arguments);
    if (!answer)
        return Answer::None;
    return answer->starts_with("Usage: orvelant") ? Answer::Help : Answer::Version;
}

}

TEST(CommandLine, AnswersHelpAndVersionAndIgnoresEverythingElse)
{
    struct Case {
        std::vector<std::string> arguments;
        Answer expected;
    };
    Case const cases[] {
        { { "orvelant" }, Answer::None },
        { {}, Answer::None },
        { { "orvelant", "--version" }, Answer::Version },
        { { "orvelant", "--help" }, Answer::Help },
        // What WebKitWebDriver passes when it starts the shell: nothing to answer.
        { { "orvelant", "--automation" }, Answer::None },
        { { "orvelant", "https://example.com/", "--no-sandbox" }, Answer::None },
        // Only whole arguments count.
        { { "orvelant", "--versions" }, Answer::None },
        { { "orvelant", "-version" }, Answer::None },
        { { "orvelant", "--help=all" }, Answer::None },
        { { "orvelant", "-h" }, Answer::None },
        // The program's own name is not an argument.
        { { "--version" }, Answer::None },
        // The first of the two wins, wherever it stands.
        { { "orvelant", "--version", "--help" }, Answer::Version },
        { { "orvelant", "--help", "--version" }, Answer::Help },
        { { "orvelant", "--automation", "--version" }, Answer::Version },
        // After `--` nothing is an option.
        { { "orvelant", "--", "--version" }, Answer::None },
        { { "orvelant", "--help", "--", "--version" }, Answer::Help },
    };
    for (auto const& [arguments, expected] : cases) {
        std::string shown;
        for (auto const& argument : arguments)
            shown += "[" + argument + "]";
        EXPECT_EQ(answer_to(arguments), expected) << shown;
    }
}

TEST(CommandLine, VersionIsTheProductNameAndVersionOnOneLine)
{
    std::vector<std::string> const arguments { "orvelant", "--version" };
    EXPECT_EQ(command_line_answer(arguments), "Orvelant 0.1.0\n");
}

TEST(CommandLine, HelpNamesBothOptionsAndTheAutomationSwitch)
{
    std::vector<std::string> const arguments { "orvelant", "--help" };
    auto help = command_line_answer(arguments).value_or("");
    for (char const* expected : { "--help", "--version", "SHELL_WEBVIEW_AUTOMATION=true", "orvelant(1)" })
        EXPECT_NE(help.find(expected), std::string::npos) << expected << " in:\n" << help;
    EXPECT_TRUE(help.ends_with("\n"));
}

}
