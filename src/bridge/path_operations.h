#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Lexical path operations: they read the text of a path and never the file system.
// Only "/" separates components; a trailing "\" counts as a trailing separator where a
// result keeps one, as page code written for several systems expects.
namespace orvelant::path_operations {

// `.` components dropped, `..` taken against the component before it (at the root it
// stays the root; a leading `..` of a relative path is kept). A relative path that folds
// to nothing is ".". A trailing separator of the input is kept as "/".
std::string normalize(std::string_view path);

// Each segment followed by "/" unless it ends in "/" or "\", the whole folded as by
// `normalize` without its trailing separator; "." when nothing is left.
std::string join(std::span<std::string const> segments);

// From `current_dir` (absolute), each segment appended in turn, an absolute one replacing
// what came before; folded as by `normalize`, without a trailing separator.
std::string resolve(std::string_view current_dir, std::span<std::string const> segments);

// "path does not have a parent"
std::expected<std::string, std::string> dirname(std::string_view path);
// Without its dot. "path does not have an extension"
std::expected<std::string, std::string> extname(std::string_view path);
// The last component, `ext` removed from its end when given. "path does not have a basename"
std::expected<std::string, std::string> basename(std::string_view path, std::optional<std::string_view> ext);

bool is_absolute(std::string_view path);

}
