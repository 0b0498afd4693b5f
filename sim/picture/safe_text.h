#pragma once

// Text from the data (tail numbers, model titles, airport codes) made safe to
// show in a picture: each broken UTF-8 sequence (a stray byte, a character
// cut short, an overlong form, a surrogate) becomes one U+FFFD, and control
// characters are written as \xNN (C0 and DEL) or \uNNNN (C1), so that an
// XML parser and a browser take every document whole. What is kept is whole
// characters only.

#include <string>
#include <string_view>

namespace sim {

std::string SafeText(std::string_view text);

}  // namespace sim
