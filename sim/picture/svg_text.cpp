/*
 * Formats numbers, times and raw data text as the strings that go into a picture, and stores the
 * finished document. Escape sends text through SafeText before it replaces markup characters, so
 * it takes raw text and must run once per string.
 */
#include "sim/picture/svg_text.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "diag/clock_text.h"
#include "sim/picture/safe_text.h"

using namespace wt;

namespace sim {

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : SafeText(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string ClockText(double secondsOfDay, bool withSeconds) {
  // The remainder keeps the sign of its left side, hence the lift by a day below: -30.5 floors to
  // -31 and becomes 86369, shown as 23:59:29.
  long s = static_cast<long>(std::floor(secondsOfDay)) % 86400;
  if (s < 0) s += 86400;
  return ::ClockText(static_cast<uint32_t>(s), withSeconds);
}

std::string DurationText(double seconds) {
  char text[32];
  if (seconds >= 3600 && std::fmod(seconds, 3600) < 1) {
    std::snprintf(text, sizeof text, "%.0f h", seconds / 3600);
  } else if (seconds >= 60) {
    std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
  } else {
    std::snprintf(text, sizeof text, "%.0f s", seconds);
  }
  return text;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  if (out) out << text;
  // Closing flushes the buffer, so a failed last write still shows in the test below.
  if (out) out.close();
  if (!out) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sim
