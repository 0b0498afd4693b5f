#pragma once

// Reading files that come from strangers with bounds, so that no file makes
// a tool hang or grow without end: only regular files are opened (never a
// pipe, a device such as /dev/zero, or a folder), and a line is read only up
// to a longest length. Header-only: the tools and wendrel-sim's model list use it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <system_error>

namespace platform {

// The longest line of the text inputs (a schedule, a model map, a titles
// list): far longer than any line they are meant to hold.
inline constexpr std::size_t kMaxTextLineBytes = 1024 * 1024;

// Why path is not a regular file that can be read ("no such file", "is a
// folder", "is not a regular file"); empty when it is one.
inline std::string NotRegularFileReason(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "no such file";
  if (std::filesystem::is_directory(status)) return "is a folder";
  if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
  return "";
}

enum class LineRead { kLine, kEnd, kTooLong };

// The next line without its line end (as std::getline); kTooLong when it
// holds more than maxBytes bytes, whose first maxBytes are then in line.
inline LineRead ReadBoundedLine(std::istream& in, std::string& line,
                                std::size_t maxBytes = kMaxTextLineBytes) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) return LineRead::kEnd;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::kEnd : LineRead::kLine;
    }
    if (c == '\n') return LineRead::kLine;
    if (line.size() == maxBytes) return LineRead::kTooLong;
    line.push_back(static_cast<char>(c));
  }
}

// The whole of a regular file of at most maxBytes bytes; false with *problem.
inline bool ReadWholeFile(const std::string& path, std::uintmax_t maxBytes, std::string* content,
                          std::string* problem) {
  *problem = NotRegularFileReason(path);
  if (!problem->empty()) return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > maxBytes) {
    *problem = error ? "cannot be measured: " + error.message()
                     : "is " + std::to_string(size) + " bytes long, more than the " +
                           std::to_string(maxBytes) + " read";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *problem = "cannot be opened";
    return false;
  }
  content->assign(static_cast<std::size_t>(size), '\0');
  in.read(content->data(), static_cast<std::streamsize>(size));
  content->resize(static_cast<std::size_t>(in.gcount()));  // a file that shrank meanwhile is shorter
  return true;
}

}  // namespace platform
