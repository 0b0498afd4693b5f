#pragma once

// Small pieces of the pictures' text, and writing a picture to its file.

#include <string>

namespace sim {

// Text for an element's content or attribute: made safe (SafeText), then & < > " escaped.
std::string Escape(const std::string& text);
// A coordinate with one decimal.
std::string Num(double v);
// Seconds of the day as HH:MM or HH:MM:SS.
std::string ClockText(double secondsOfDay, bool withSeconds);
// A duration as "1 h", "24 h", "90 min", "45 s".
std::string DurationText(double seconds);
// Writes text to a file; false with *error naming the path when it cannot be written.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace sim
