#include "sim/picture/safe_text.h"

#include <cstdint>
#include <cstdio>

namespace sim {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of text and its code point; 0 when there is none
// (a stray continuation byte, a lead byte without its continuations, an overlong form, a surrogate, or
// a value above U+10FFFF).
std::size_t SequenceAt(std::string_view text, uint32_t* codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  uint32_t value = 0, least = 0;
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (c & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *codePoint = value;
  return length;
}

bool IsControl(uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// Not characters at all, and not allowed in XML.
bool IsNonCharacter(uint32_t c) { return c == 0xFFFE || c == 0xFFFF; }

}  // namespace

std::string SafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    uint32_t c = 0;
    const std::size_t length = SequenceAt(text.substr(at), &c);
    if (length == 0 || IsNonCharacter(c)) {
      out += kReplacement;
      // A lead byte whose sequence is cut short stands for one character: skip its continuations.
      std::size_t skip = 1;
      while (length == 0 && at + skip < text.size() &&
             (static_cast<unsigned char>(text[at + skip]) & 0xC0u) == 0x80u &&
             static_cast<unsigned char>(text[at]) >= 0xC2 && skip < 4) {
        ++skip;
      }
      at += length == 0 ? skip : length;
      continue;
    }
    if (IsControl(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace sim
