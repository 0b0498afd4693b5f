#pragma once

// The files the system writes for people to read (the troubleshooting dumps
// and the taxi path reader's error file) are written in text mode: their
// lines end in CR LF on Windows and in LF elsewhere, as each platform's
// editors expect. Tests read such a file's bytes and compare them with the
// text they expect, its lines ending in '\n', as this platform writes it.

#include <string>
#include <string_view>

#ifdef _WIN32
inline constexpr std::string_view kTextLineEnd = "\r\n";
#else
inline constexpr std::string_view kTextLineEnd = "\n";
#endif

// text as a file written in text mode on this platform holds it.
inline std::string AsTextFile(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += kTextLineEnd;
    } else {
      out += c;
    }
  }
  return out;
}

// The text of a file written in text mode on this platform, its lines ending
// in '\n' again. Whether the file's own line ends were this platform's is
// AsTextFile(FromTextFile(bytes)) == bytes.
inline std::string FromTextFile(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.substr(i, kTextLineEnd.size()) == kTextLineEnd) {
      out += '\n';
      i += kTextLineEnd.size() - 1;
    } else {
      out += bytes[i];
    }
  }
  return out;
}
