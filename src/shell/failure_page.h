#pragma once

#include "shell/failure_page_case.h"

#include <string>
#include <string_view>

namespace orvelant {

// `text` with the characters that HTML gives a meaning (& < > " ') written as references,
// so that it shows as it is in an element or an attribute.
std::string escape_html(std::string_view text);

// What the shell's own page says, for each case: one plain sentence.
std::string_view failure_sentence(FailurePageCase);

// The shell's own page, for a load of `url` that ended as `which` says. `detail` is the
// engine's text; it and `url` come from outside and are escaped.
std::string render_failure_page(
    FailurePageCase which, std::string_view product_name, std::string_view url, std::string_view detail);

}
