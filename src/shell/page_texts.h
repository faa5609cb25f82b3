#pragma once

#include <string_view>

// Texts compiled in from src/shell/pages/ and the product's icon drawing, unchanged.
namespace orvelant::page_texts {

// The page shown when the product cannot be reached; {{name}} marks what is filled in.
extern std::string_view const failure_page;
// public/icon.svg.
extern std::string_view const icon;

}
