// The model map: the most specific rule, placeholders, lines that cannot be read.

#include "tools/import/model_map.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace fgimport;

// Each test turns rule text into a ModelMap, looks up a ModelKey with Find and, where placeholders
// matter, expands the result with FillTitle. The two steps are separate: Find hands back a title
// with its placeholders still in it. Map reads from memory, and lines it cannot read go to the
// caller's IssueLog.
ModelMap Map(const std::string& text, IssueLog* issues) {
  ModelMap map;
  std::istringstream in(text);
  map.Read(in, "models.txt", issues);
  return map;
}

TEST(ModelMap, TheMostSpecificRuleWinsAndTheFirstAmongEquals) {
  IssueLog issues;
  const ModelMap map =
      Map("\xEF\xBB\xBF# type airline livery title\n"
          "*   *   *   \"Generic {type}\"\n"
          "320 *   *   \"Airbus A320\"\n"
          "320 DLH *   \"Airbus A320 Lufthansa\"   # comment\n"
          "320 *   DLH \"Airbus A320 in Lufthansa paint\"\n"
          "320 dlh dlh \"Airbus A320 Lufthansa new\"\n",
          &issues);
  // The text opens with a UTF-8 byte order mark in front of the '#', so an empty log also shows
  // that the mark does not spoil the comment line.
  EXPECT_TRUE(issues.Empty());
  struct Case {
    ModelKey key;
    const char* title;
    // False when only the all-wildcard rule matches: the 738 gets a title but does not count as
    // covered.
    bool covered;
  } cases[] = {
      {{"320", "DLH", "DLH", "D-AIZA", ""}, "Airbus A320 Lufthansa new", true},
      {{"320", "DLH", "OLD", "D-AIZA", ""}, "Airbus A320 Lufthansa", true},
      {{"320", "EWG", "DLH", "D-AIZA", ""}, "Airbus A320 in Lufthansa paint", true},
      {{"320", "EWG", "EWG", "D-AIZA", ""}, "Airbus A320", true},
      {{"738", "RYR", "RYR", "EI-AAA", ""}, "Generic {type}", false},
  };
  for (const Case& c : cases) {
    const ModelMap::Match match = map.Find(c.key);
    EXPECT_EQ(match.title, c.title) << c.key.type << " " << c.key.airline << " " << c.key.livery;
    EXPECT_EQ(match.covered, c.covered) << c.title;
  }
  // Among equally specific rules, the first.
  const ModelMap tie = Map("320 DLH * \"first\"\n320 * DLH \"second\"\n", &issues);
  // Both rules name the type and one more field, so only their order in the text decides.
  EXPECT_EQ(tie.Find({"320", "DLH", "DLH", "", ""}).title, "first");
}

TEST(ModelMap, WithoutARuleTheDefaultNamesTypeAndAirline) {
  const ModelMap map;
  const ModelKey key{"77W", "UAE", "UAE", "A6-EGA", "Aircraft/777/777-300ER.xml"};
  const ModelMap::Match match = map.Find(key);
  EXPECT_EQ(match.rule, nullptr);
  EXPECT_FALSE(match.covered);
  EXPECT_EQ(FillTitle(match.title, key, 100), "77W UAE");
}

TEST(ModelMap, Placeholders) {
  const ModelKey key{"738", "", "KLM", "PH-BXA", "Aircraft/737/738.xml"};
  // The empty airline takes its space with it, leaving one blank before KLM.
  EXPECT_EQ(FillTitle("Boeing {type} {airline} {livery}", key, 100), "Boeing 738 KLM");
  EXPECT_EQ(FillTitle("{registration} ({model})", key, 100), "PH-BXA (Aircraft/737/738.xml)");
  EXPECT_EQ(FillTitle("{unknown} {type", key, 100), "{unknown} {type");
  // The limit of 12 cuts after "long " and keeps the trailing blank.
  EXPECT_EQ(FillTitle("A very long {model}", key, 12), "A very long ");
}

TEST(ModelMap, LinesThatCannotBeReadAreNamed) {
  IssueLog issues;
  const ModelMap map =
      Map("320 DLH \"two words only\"\n320 DLH DLH\n320 DLH DLH \"x\" extra\n"
          "320 DLH DLH \"unterminated\n320 DLH DLH \"ok\"\n",
          &issues);
  // Only the fifth line is a rule: the others lack a livery, lack a title, carry extra text or
  // leave the quote open.
  EXPECT_EQ(map.Rules().size(), 1u);
  ASSERT_EQ(issues.Count("model-map"), 4u);
  EXPECT_EQ(issues.Groups().at("model-map").examples[0].at.line, 1);
  EXPECT_EQ(issues.Groups().at("model-map").examples[3].at.line, 4);
}

}  // namespace
