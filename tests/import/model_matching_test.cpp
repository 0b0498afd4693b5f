// Matching FlightGear's aircraft to the simulator's model titles: what a title
// says, which title an aircraft gets at which level, and the titles list's
// bad input.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_support/scratch_dir.h"
#include "tools/import/import_world.h"
#include "tools/import/model_chooser.h"
#include "tools/import/model_map.h"
#include "tools/import/title_list.h"
#include "tools/import/title_words.h"

namespace {

using namespace fgimport;

TEST(TitleWords, TypesAndAirlinesAsTitlesWriteThem) {
  const std::set<std::string> traffic = {"XLA"};  // a code only the traffic knows
  struct Case {
    const char* title;
    const char* type;  // "" for none
    std::set<std::string> airlines;
  } cases[] = {
      {"Airbus A320 Lufthansa", "A320", {"DLH"}},
      {"Boeing 737-800 Ryanair", "B738", {"RYR"}},
      {"B738 RYR", "B738", {"RYR"}},
      {"Boeing 777-300ER Emirates", "B77W", {"UAE"}},
      {"Boeing 777-300 Emirates", "B773", {"UAE"}},
      {"E190 KLM", "E190", {"KLM"}},
      {"Embraer ERJ-190 KL", "E190", {"KLM"}},
      {"Dash 8 Q400 Wendrel", "DH8D", {}},
      {"DHC-8-402 Wendrel", "DH8D", {}},
      {"A330-343 Air France", "A333", {"AFR"}},
      {"737-8AS Ryanair", "B738", {"RYR"}},
      {"Boeing 767-383ER SAS", "B763", {"SAS"}},
      {"A320neo Wizz Air", "A20N", {"WZZ"}},
      {"Boeing 737 MAX 8 Norwegian", "B38M", {"NAX"}},
      {"CRJ-900 Lufthansa CityLine", "CRJ9", {"CLH"}},  // the longer name wins
      {"ATR 72-500 XLA", "AT72", {"XLA"}},
      {"Airliner A320 livree de Wendrel", "A320", {}},  // a code counts only in capitals
      {"Airliner A320 DE", "A320", {"CFG"}},
      {"Generic Airliner", "", {}},
  };
  for (const Case& c : cases) {
    const TitleWords words = ReadTitleWords(c.title, traffic);
    EXPECT_EQ(words.type ? words.type->designator : "", std::string(c.type)) << c.title;
    EXPECT_EQ(words.airlines, c.airlines) << c.title;
  }
  // What is left names a livery; makers' names are not part of it.
  EXPECT_EQ(ReadTitleWords("Airbus A320 Lufthansa Star Alliance", {}).words,
            (std::vector<std::string>{"STAR", "ALLIANCE"}));
}

TEST(TitleWords, FlightGearTypeCodes) {
  struct Case {
    const char* acType;
    const char* type;
  } cases[] = {
      {"738", "B738"},       {"73H", "B738"},         {"32N", "A20N"},       {"77W", "B77W"},
      {"E90", "E190"},       {"AT7", "AT72"},         {"DH4", "DH8D"},       {"A320-214", "A320"},
      {"320-232", "A320"},   {"Airbus_A321", "A321"}, {"ERJ145", "E145"},    {"c182rg", "C182"},
      {"300B2-203", "A30B"}, {"300-605R", "A306"},    {"767-383ER", "B763"}, {"CitationBravo", "C550"},
      {"XYZ", ""},
  };
  for (const Case& c : cases) {
    const TypeInfo* type = TypeOfFlightGearCode(c.acType);
    EXPECT_EQ(type ? type->designator : "", std::string(c.type)) << c.acType;
  }
}

FgAircraft Aircraft(const char* type, const char* airline, const char* livery,
                    const char* klass = "jet_transport", const char* flightType = "gate") {
  FgAircraft a;
  a.acType = type;
  a.airline = airline;
  a.livery = livery;
  a.performanceClass = klass;
  a.flightType = flightType;
  return a;
}

std::vector<sim::ListedTitle> Titles(const std::vector<std::string>& texts) {
  std::vector<sim::ListedTitle> out;
  for (const std::string& t : texts) out.push_back({t, static_cast<long>(out.size() + 1)});
  return out;
}

TEST(TitleChooser, EachAircraftGetsTheBestLevelTheListHas) {
  const TitleChooser chooser(
      Titles({"Generic Airliner", "A319 Blue House", "A319 Red House", "A320 DLH", "A320 DLH Star Alliance",
              "A321 KLM", "737-800 RYR", "Boeing 737-800 House", "ATR 72 Wendrel", "747-400 Wendrel",
              "747-400 Freighter Wendrel", "E175 AAL", "E175 RPA", "MD-11 House", "MD-11F House"}),
      {"RPA"});
  struct Case {
    FgAircraft aircraft;
    const char* title;
    MatchLevel level;
  } cases[] = {
      // Same type and airline: plain for the airline's own livery, the named livery where it is another.
      {Aircraft("320", "DLH", "DLH"), "A320 DLH", MatchLevel::kTypeAndAirline},
      {Aircraft("320", "DLH", "Star Alliance"), "A320 DLH Star Alliance", MatchLevel::kTypeAndAirline},
      {Aircraft("E75", "RPA", "AAL"), "E175 AAL", MatchLevel::kTypeAndAirline},
      {Aircraft("E75", "RPA", "RPA"), "E175 RPA", MatchLevel::kTypeAndAirline},
      // The exact type wins over the family even of the own airline.
      {Aircraft("321", "KLM", "KLM"), "A321 KLM", MatchLevel::kTypeAndAirline},
      // Same type of another airline: a title naming no airline first; then the one earlier in the list.
      {Aircraft("73H", "KLM", "KLM"), "Boeing 737-800 House", MatchLevel::kType},
      {Aircraft("319", "KLM", "KLM"), "A319 Blue House", MatchLevel::kType},
      // Freighters to cargo flights, passenger titles to the others.
      {Aircraft("744", "KLM", "KLM", "heavy_jet", "cargo"), "747-400 Freighter Wendrel", MatchLevel::kType},
      {Aircraft("744", "KLM", "KLM", "heavy_jet"), "747-400 Wendrel", MatchLevel::kType},
      {Aircraft("M1F", "UPS", "UPS", "heavy_jet"), "MD-11F House",
       MatchLevel::kType},  // the type code says so
      {Aircraft("M11", "UPS", "UPS", "heavy_jet"), "MD-11 House", MatchLevel::kType},
      // The family: the own airline first, then the nearest in seats, of those a title naming no airline.
      {Aircraft("32N", "KLM", "KLM"), "A321 KLM", MatchLevel::kFamily},
      {Aircraft("32N", "BAW", "BAW"), "A320 DLH", MatchLevel::kFamily},
      {Aircraft("318", "DLH", "DLH"), "A320 DLH", MatchLevel::kFamily},
      {Aircraft("318", "BAW", "BAW"), "A319 Blue House", MatchLevel::kFamily},
      // The size class: of the type, else of FlightGear's performance class.
      {Aircraft("DH4", "BAW", "BAW", "turboprop_transport"), "ATR 72 Wendrel", MatchLevel::kSizeClass},
      {Aircraft("XYZ", "BAW", "BAW", "turboprop_transport"), "ATR 72 Wendrel", MatchLevel::kSizeClass},
      // Nothing of the kind: the generic title.
      {Aircraft("c172", "", "", "light_aircraft"), "Generic Airliner", MatchLevel::kGeneric},
      {Aircraft("XYZ", "BAW", "BAW", "rocket"), "Generic Airliner", MatchLevel::kGeneric},
  };
  for (const Case& c : cases) {
    const TitleChoice choice = chooser.Choose(c.aircraft);
    EXPECT_EQ(*choice.title, c.title) << c.aircraft.acType << " " << c.aircraft.livery;
    EXPECT_EQ(MatchLevelName(choice.level), std::string(MatchLevelName(c.level))) << c.aircraft.acType;
  }
  // A model path names the type when <actype> does not.
  FgAircraft byModel = Aircraft("unknown", "DLH", "DLH");
  byModel.model = "Aircraft/A320/Models/A320-DLH.xml";
  EXPECT_EQ(*chooser.Choose(byModel).title, "A320 DLH");
  // A list without a title naming no type: its first title is the generic one.
  EXPECT_EQ(TitleChooser(Titles({"A320 DLH", "747-400 Wendrel"}), {}).GenericTitle(), "A320 DLH");
  // The list's own spelling, exactly or ignoring case.
  EXPECT_EQ(*chooser.Listed("a320 dlh"), "A320 DLH");
  EXPECT_EQ(chooser.Listed("A320 Lufthansa"), nullptr);
}

class TitleList : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir("title_list"); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(TitleList, WhatThePlugInCannotShowAsWrittenIsLeftOutByLine) {
  const std::string longest(kTitleLimit, 'x');
  const std::string path =
      Write("titles.txt",
            "\xEF\xBB\xBF"
            "A320 DLH\r\n" +
                longest + "\r\n" + longest + "y\r\n  a320 dlh \r\nA320 \"Lufthansa\"\r\n\r\nA320 DLH\r\n");
  IssueLog issues;
  UsableTitles usable;
  std::string failure;
  ASSERT_TRUE(ReadUsableTitles(path, kTitleLimit, &usable, &issues, &failure)) << failure;
  ASSERT_EQ(usable.titles.size(), 2u);
  EXPECT_EQ(usable.titles[0].text, "A320 DLH");  // no byte-order mark, no CR
  EXPECT_EQ(usable.titles[1].text, longest);     // as long as the plug-in keeps: used
  EXPECT_EQ(usable.read, 6u);
  EXPECT_TRUE(usable.byteOrderMark);
  EXPECT_TRUE(usable.crLf);
  ASSERT_EQ(issues.Count("title-too-long"), 1u);
  EXPECT_EQ(issues.Groups().at("title-too-long").examples[0].at.line, 3);
  ASSERT_EQ(issues.Count("title-twice"), 2u);  // case only (line 4), and exactly (line 7)
  EXPECT_EQ(issues.Groups().at("title-twice").examples[0].at.line, 4);
  EXPECT_EQ(issues.Groups().at("title-twice").examples[0].text,
            "differs from line 1 only in letter case; the one on line 1 is used");
  EXPECT_EQ(issues.Groups().at("title-twice").examples[1].text,
            "the same title as line 1; the one on line 1 is used");
  EXPECT_EQ(issues.Count("title-quote"), 1u);
}

TEST_F(TitleList, AListThatLeavesNothingToChooseFails) {
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {Write("empty.txt", ""), "holds no title"},
      {Write("blank.txt", "\xEF\xBB\xBF\r\n   \r\n"), "holds no title"},
      {Write("long.txt", std::string(kTitleLimit + 1, 'x') + "\n"), "no title the plug-in can show"},
      {dir_ + "/missing.txt", "cannot read the titles list"},
      {dir_, "cannot read the titles list"},
  };
  for (const Case& c : cases) {
    IssueLog issues;
    UsableTitles usable;
    std::string failure;
    EXPECT_FALSE(ReadUsableTitles(c.path, kTitleLimit, &usable, &issues, &failure)) << c.path;
    EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
    EXPECT_NE(failure.find(c.path), std::string::npos) << failure;
  }
}

TEST(WrittenModelMap, ReadsBackWithoutAnError) {
  // Fields with a blank cannot be a word of a rule: the written map stands '*' for them.
  ImportReport report;
  report.modelUses = {{"c172", "Wooning Aviation", "", "Trainer C172", 10, MatchLevel::kSizeClass},
                      {"320", "DLH", "Star Alliance", "A320 DLH", 2, MatchLevel::kTypeAndAirline},
                      {"738", "RYR", "RYR", "737-800 RYR", 5, MatchLevel::kTypeAndAirline},
                      {"c182", "CNA", "", "Trainer C182", 3, MatchLevel::kType}};
  report.titles = ImportReport::TitlesRead{};
  const std::string text = FormatModelMap(report);
  EXPECT_NE(
      text.find(
          "c172 * * \"Trainer C172\"    # 10, same size class (for \"c172\" \"Wooning Aviation\" \"\")"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("738 RYR RYR \"737-800 RYR\"    # 5, same type and airline\n"), std::string::npos)
      << text;
  std::istringstream written(text);
  ModelMap map;
  IssueLog issues;
  map.Read(written, "written.txt", &issues);
  EXPECT_TRUE(issues.Empty());
  ASSERT_EQ(map.Rules().size(), 4u);
  EXPECT_EQ(map.Find({"c172", "Wooning Aviation", "", "", ""}).title, "Trainer C172");
  EXPECT_EQ(map.Find({"320", "DLH", "Star Alliance", "", ""}).title, "A320 DLH");
  EXPECT_EQ(map.Find({"738", "RYR", "RYR", "", ""}).title, "737-800 RYR");
}

}  // namespace
