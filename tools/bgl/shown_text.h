#pragma once

// Text taken from a data file or a schedule, made safe to print on a
// terminal: control characters are written as \xNN (so no NUL, escape
// sequence or carriage return reaches it) and a run of more than
// kMaxShownToken characters without a space is cut, with its length told.

#include <cstddef>
#include <string>
#include <string_view>

namespace bgl_cli {

inline constexpr std::size_t kMaxShownToken = 40;

std::string ShownText(std::string_view text);
// Control characters as \xNN, nothing cut; line ends kept when keepLineEnds.
std::string EscapedControls(std::string_view text, bool keepLineEnds = false);

}  // namespace bgl_cli
