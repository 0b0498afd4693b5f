/*
 * Builds one JSON object as text and writes finished lines to a file. Each JsonLine member first
 * calls Name, which places the comma and the key, then appends its value through the two Append
 * functions or directly; Finish closes the object, and its result is what TraceFile::Write
 * expects. The file is written through the C library's buffer, so lines may reach the disk only at
 * Flush or when the file is closed.
 */
#include "sim/host/trace_writer.h"

#include <charconv>
#include <cmath>

namespace sim {

void AppendJsonNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "\"nan\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"inf\"" : "\"-inf\"";
    return;
  }
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign is always a point. It writes no terminating
  // zero, hence the append up to result.ptr; 64 bytes are ample for the shortest form of a double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

namespace {

// Length of the valid UTF-8 sequence starting at text[i], 0 when there is none.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  uint32_t code = 0;
  // C0 and C1 are left out because they could only start overlong forms, so the overlong test
  // below needs no case for length 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 80 93 gives 2, then 0x80, then 0x2013.
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // Rejects three or four bytes spent on a code that fits in fewer, UTF-16 surrogates (ED A0 80 is
  // D800), and codes past the end of Unicode.
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// Two hex digits follow the fixed 00, so code must be below 0x100; both callers pass a single
// byte.
void AppendEscapedCode(std::string& out, unsigned code) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscapedCode(out, c);
    } else if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        AppendEscapedCode(out, c);
      } else {
        out.append(text, i, length);
        i += length;
        // i already stands past the whole sequence; the ++i below would skip a character.
        continue;
      }
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

void JsonLine::Name(const char* name) {
  // empty_ is true only before the first member, which keeps a comma from following the opening
  // brace.
  if (!empty_) text_ += ',';
  empty_ = false;
  AppendJsonString(text_, name);
  text_ += ':';
}

JsonLine& JsonLine::Int(const char* name, int64_t value) {
  Name(name);
  text_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::Number(const char* name, double value) {
  Name(name);
  AppendJsonNumber(text_, value);
  return *this;
}

JsonLine& JsonLine::Text(const char* name, const char* text) {
  // A std::string must not be built from a null pointer, so null is handled first. The explicit
  // conversion below picks the other overload; passing text on as it is would call this one again
  // without end.
  if (text == nullptr) return Null(name);
  return Text(name, std::string(text));
}

JsonLine& JsonLine::Text(const char* name, const std::string& text) {
  Name(name);
  AppendJsonString(text_, text);
  return *this;
}

JsonLine& JsonLine::Null(const char* name) {
  Name(name);
  text_ += "null";
  return *this;
}

JsonLine& JsonLine::Array(const char* name, const double* values, int count) {
  Name(name);
  text_ += '[';
  // A count of zero or less reads nothing from values and leaves an empty array.
  for (int i = 0; i < count; ++i) {
    if (i > 0) text_ += ',';
    AppendJsonNumber(text_, values[i]);
  }
  text_ += ']';
  return *this;
}

JsonLine& JsonLine::Array(const char* name, const int32_t* values, int count) {
  Name(name);
  text_ += '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0) text_ += ',';
    text_ += std::to_string(values[i]);
  }
  text_ += ']';
  return *this;
}

JsonLine& JsonLine::TextPair(const char* name, const char* first, const char* second) {
  Name(name);
  text_ += '[';
  if (first != nullptr) {
    AppendJsonString(text_, first);
  } else {
    text_ += "null";
  }
  text_ += ',';
  if (second != nullptr) {
    AppendJsonString(text_, second);
  } else {
    text_ += "null";
  }
  text_ += ']';
  return *this;
}

// Works on a copy, so text_ stays open and the line could still grow. With no members the result
// is an empty object.
std::string JsonLine::Finish() const { return text_ + "}\n"; }

TraceFile::~TraceFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TraceFile::Open(const std::string& path) {
  // An earlier file is closed first. If the new one cannot be opened, file_ is null and later
  // lines are discarded.
  if (file_ != nullptr) std::fclose(file_);
  // Binary mode keeps each newline a single byte on Windows too; an existing file is emptied.
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void TraceFile::Write(const std::string& line) {
  if (file_ != nullptr) std::fwrite(line.data(), 1, line.size(), file_);
}

void TraceFile::Flush() {
  if (file_ != nullptr) std::fflush(file_);
}

}  // namespace sim
