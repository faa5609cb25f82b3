#include "bridge/template_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvelant {

TEST(TemplateFill, JsonValuesAreParsedFromSingleQuotedTextAndRawValuesGoInAsTheyAre)
{
    struct Case {
        char const* name;
        std::string_view text;
        std::vector<TemplateValue> values;
        std::string_view filled;
    };
    Case const cases[] {
        { "backslash and quote", "x = __TEMPLATE_v__;", { { "__TEMPLATE_v__", R"("it's \"q\" \\ \n")" } },
            R"(x = JSON.parse('"it\'s \\"q\\" \\\\ \\n"');)" },
        { "unicode stays UTF-8", "__TEMPLATE_v__", { { "__TEMPLATE_v__", "\"é \u2028 ☃\"" } },
            "JSON.parse('\"é \u2028 ☃\"')" },
        { "raw text unchanged", "f(__RAW_v__)", { { "__RAW_v__", R"(a('\\', "'"))" } }, R"(f(a('\\', "'")))" },
        { "several, at both ends", "__RAW_a__ + __TEMPLATE_b__", { { "__TEMPLATE_b__", "1" }, { "__RAW_a__", "0" } },
            "0 + JSON.parse('1')" },
        { "inserted text is not searched", "__RAW_a__", { { "__RAW_a__", "__RAW_b__ __TEMPLATE_c__" } },
            "__RAW_b__ __TEMPLATE_c__" },
        { "a prefix inside a word is no placeholder", "my__RAW_a__ $__TEMPLATE_b__", {}, "my__RAW_a__ $__TEMPLATE_b__" },
        { "other globals are no placeholders", "__SHELL_INTERNALS__.__SHELL_PATTERN__", {},
            "__SHELL_INTERNALS__.__SHELL_PATTERN__" },
    };
    for (auto const& c : cases) {
        auto filled = fill_template(c.text, c.values);
        ASSERT_TRUE(filled) << c.name << ": " << filled.error();
        EXPECT_EQ(*filled, c.filled) << c.name;
    }
}

TEST(TemplateFill, PlaceholdersAndValuesMustMatchOneToOne)
{
    struct Case {
        char const* name;
        std::string_view text;
        std::vector<TemplateValue> values;
        std::string_view error;
    };
    Case const cases[] {
        { "left unfilled", "a(__TEMPLATE_key__, __RAW_b__)", { { "__RAW_b__", "" } },
            "the placeholder __TEMPLATE_key__ has no value" },
        { "raw left unfilled", "__RAW_part__;", {}, "the placeholder __RAW_part__ has no value" },
        { "twice", "__RAW_a__ __RAW_a__", { { "__RAW_a__", "x" } }, "the placeholder __RAW_a__ occurs more than once" },
        { "value without placeholder", "plain", { { "__TEMPLATE_os_name__", "\"linux\"" } },
            "the template has no placeholder __TEMPLATE_os_name__" },
        { "name without a prefix", "os_name", { { "os_name", "\"linux\"" } }, "the template has no placeholder os_name" },
    };
    for (auto const& c : cases) {
        auto filled = fill_template(c.text, c.values);
        ASSERT_FALSE(filled) << c.name << ": " << *filled;
        EXPECT_EQ(filled.error(), c.error) << c.name;
    }
}

}
