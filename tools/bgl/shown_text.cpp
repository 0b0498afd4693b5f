/*
 * Copies text with its control bytes spelled out, either whole or with long words cut; both ways
 * go through AppendShown.
 */
#include "tools/bgl/shown_text.h"

#include <cstdio>

namespace bgl_cli {
namespace {

// Bytes from 0x80 up are not counted as control, so UTF-8 text passes unchanged.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

void AppendShown(std::string& out, std::string_view token, bool keepLineEnds = false) {
  for (const char ch : token) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsControl(c) && !(keepLineEnds && ch == '\n')) {
      // Room for a backslash, x, two hex digits and the closing NUL.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
}

}  // namespace

std::string EscapedControls(std::string_view text, bool keepLineEnds) {
  std::string out;
  out.reserve(text.size());
  AppendShown(out, text, keepLineEnds);
  return out;
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size() < 4096 ? text.size() : 4096);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      out += ' ';
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(at, end - at);
    // The length is measured in bytes before escaping: a 45-byte word shows its first 40, then
    // "...(45 characters)".
    if (token.size() > kMaxShownToken) {
      AppendShown(out, token.substr(0, kMaxShownToken));
      out += "...(" + std::to_string(token.size()) + " characters)";
    } else {
      AppendShown(out, token);
    }
    at = end;
  }
  return out;
}

}  // namespace bgl_cli
