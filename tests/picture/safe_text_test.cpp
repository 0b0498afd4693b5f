// Text from the data as the pictures show it: whole characters only, nothing an XML parser or a
// browser stops at.

#include "sim/picture/safe_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeText, KeepsCharactersAndReplacesWhatCannotBeShown) {
  struct Case {
    const char* why;
    std::string in, out;
  };
  // The NUL row passes its length, 6, because a std::string made from the bare literal would end
  // at the NUL.
  const Case cases[] = {
      {"plain", "HB-JMA", "HB-JMA"},
      {"whole characters kept", "A\xC3\x9C\xC3\x9C \xE2\x82\xAC \xF0\x9F\x9B\xAB",
       "A\xC3\x9C\xC3\x9C \xE2\x82\xAC \xF0\x9F\x9B\xAB"},
      {"a registration cut to 8 bytes mid-character", "A\xC3\x9C\xC3\x9C\xC3\x9C\xC3",
       "A\xC3\x9C\xC3\x9C\xC3\x9C\xEF\xBF\xBD"},
      {"a three-byte character cut after two", "x\xE2\x82", "x\xEF\xBF\xBD"},
      {"a stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
      {"Latin-1, not UTF-8", "Z\xFCrich", "Z\xEF\xBF\xBDrich"},
      {"an overlong slash", "a\xC0\xAF", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD"},
      {"a non-character", "\xEF\xBF\xBE", "\xEF\xBF\xBD"},
      {"a terminal escape", "\x1B]0;x\x07\x1B[2J", "\\x1B]0;x\\x07\\x1B[2J"},
      {"NUL, tab, new line, DEL", std::string("a\0b\t\n\x7F", 6), "a\\x00b\\x09\\x0A\\x7F"},
      {"a C1 control", "a\xC2\x85", "a\\u0085"},
      {"markup stays text (escaped by each picture)", "</script><!--&", "</script><!--&"},
  };
  for (const Case& c : cases) EXPECT_EQ(sim::SafeText(c.in), c.out) << c.why;
}

}  // namespace
