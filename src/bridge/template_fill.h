#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace orvelant {

// The value of one placeholder of a page-script template. A name beginning with
// "__TEMPLATE_" takes JSON text, which the script receives as `JSON.parse('<text>')`;
// a name beginning with "__RAW_" takes script text, inserted as it is.
struct TemplateValue {
    std::string_view name;
    std::string value;
};

// The template with its placeholders replaced. A placeholder is a word that begins with
// "__TEMPLATE_" or "__RAW_"; each may occur once. Fails, naming the placeholder, when the
// template holds one without a value, holds one twice, or lacks one that has a value.
// Inserted text is not searched for placeholders.
std::expected<std::string, std::string> fill_template(std::string_view text, std::span<TemplateValue const> values);

}
