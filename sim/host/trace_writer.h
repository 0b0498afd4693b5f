#pragma once

// One JSON object per line. Numbers print in the shortest form that reads
// back to the same double (floats are widened to double exactly first);
// values that are not finite print as the strings "nan", "inf" and "-inf".
// Texts are escaped; bytes that are not valid UTF-8 are written as the
// character of the same code (\u0080 .. \u00ff), so every line stays JSON.

#include <cstdint>
#include <cstdio>
#include <string>

namespace sim {

// Appends a JSON number, or the string for a value that is not finite.
void AppendJsonNumber(std::string& out, double value);
// Appends a quoted, escaped JSON string.
void AppendJsonString(std::string& out, const std::string& text);

class JsonLine {
 public:
  JsonLine& Int(const char* name, int64_t value);
  JsonLine& Number(const char* name, double value);
  JsonLine& Text(const char* name, const char* text);  // null text: JSON null
  JsonLine& Text(const char* name, const std::string& text);
  JsonLine& Null(const char* name);
  JsonLine& Array(const char* name, const double* values, int count);
  JsonLine& Array(const char* name, const int32_t* values, int count);
  JsonLine& TextPair(const char* name, const char* first, const char* second);
  // The finished line with its closing brace and newline.
  std::string Finish() const;

 private:
  void Name(const char* name);
  std::string text_ = "{";
  bool empty_ = true;
};

// Writes lines to a file; a default-constructed writer discards them.
class TraceFile {
 public:
  TraceFile() = default;
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Returns false when the file cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const std::string& line);
  void Flush();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace sim
