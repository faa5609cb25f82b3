#pragma once

namespace orvelant {

// Whether a code point is a letter or digit of any script: Unicode Alphabetic or
// Numeric (Nd, Nl, No), after the Unicode 14.0 database. Code points assigned by
// later versions count as neither.
bool is_unicode_alphanumeric(char32_t code_point);

}
