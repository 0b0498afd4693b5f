/*
 * Drives a simulated host through its service calls with tracing switched on, then parses the
 * trace file and checks which lines it holds, in what order and with what fields and values. The
 * rig lives in an inner scope, so the host is destroyed before the file is read. The later checks
 * address lines by index and therefore depend on the order check ahead of them. A second case
 * skips the host and hands numbers and texts straight to the JSON appenders, parsing what they
 * wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "sim/host/trace_writer.h"
#include "sim_test_util.h"
#include "test_support/scratch_dir.h"

namespace {

using nlohmann::json;
using sim_test::ReadTrace;
using sim_test::Rig;

std::set<std::string> Keys(const json& line) {
  std::set<std::string> keys;
  for (auto it = line.begin(); it != line.end(); ++it) keys.insert(it.key());
  return keys;
}

// Creating and destroying work with the start of the block, while the other calls on a created
// object take the address kObjectRefOffset bytes into it. Passing the block itself to those calls
// would name a different address.
ObjectRef RefOf(void* block) { return static_cast<unsigned char*>(block) + kObjectRefOffset; }

TEST(SimTrace, EveryCallIsALineWithItsFields) {
  const std::string path = ScratchDir("sim_trace") + "/trace.jsonl";
  {
    sim::SimConfig config = Rig::Quiet();
    config.tracePath = path;
    // 82800 + 3540 + 59 = 86399, the last second of the day, so advancing by one second further
    // down carries the clock over midnight to 0.
    config.startSecondsOfDay = 23 * 3600 + 59 * 60 + 59;
    // Only this model can be created, which makes the later request for "Unknown" return null. The
    // quotes in the name force the trace to escape a model name.
    config.knownModels = std::set<std::string>{"Model \"A\""};
    Rig rig(config);
    // Frame 0: load and registration.
    rig.services.HostShowMessage("held\tmessage", 35);
    // The message above was sent before any frame began and is expected under frame 0; the calls
    // from here on carry frame 1.
    rig.host.BeginFrame(1);
    HostObjectRecord user;
    rig.services.HostGetUserObject(&user);
    Orientation userOrientation;
    rig.services.HostGetOrientation(&user, &userOrientation);
    GeoPosition userPosition;
    rig.services.HostGetPosition(&user, &userPosition);
    rig.services.HostGetTimeOfDay();
    void* block = rig.services.HostCreateObject("Model \"A\"");
    rig.services.HostCreateObject("Unknown");
    rig.services.HostActivateObject(RefOf(block));
    rig.services.HostSetObjectNames(RefOf(block), "N1", "N1");
    // Values that lose something if written with too few digits or no exponent: a third has no
    // finite decimal form, 1e-300 would print as zero in fixed notation, and the middle one lies
    // 0.1 beyond a full circle of 1296000 arc-seconds.
    rig.services.HostSetPosition(RefOf(block), GeoPosition{1.0 / 3.0, 1296000 + 0.1, 1e-300});
    rig.services.HostSetOrientation(RefOf(block), Orientation{-0.1949577, 6.2, 0});
    rig.services.HostSetSpeed(RefOf(block), 168.805556f);
    rig.services.HostShowPart(RefOf(block), "gfront");
    rig.services.HostHidePart(RefOf(block), "object1");
    rig.services.HostOffsetPosition(GeoPosition{10, 20, 30}, OffsetVector{100, 0, -100});
    rig.services.HostOrientationBetween(GeoPosition{0, 0, 100}, GeoPosition{60, 60, 0});
    rig.host.Advance(1.0);
    rig.host.BeginFrame(2);
    std::memset(block, 0, 4);
    rig.services.HostDestroyObject(block);
    // A call with a bad reference leaves two lines: the call itself, then its fault. RefOf only
    // computes an address here, and the trace still ties it to object 1.
    rig.services.HostSetSpeed(RefOf(block), 0.0f);  // destroyed
    HostObjectRecord stranger;
    rig.services.HostGetPosition(&stranger, &userPosition);  // unknown
    // Goes through the raw table because this slot has no named service; it leaves a fault line
    // and no call line.
    rig.host.Table()[3]();                                   // unused
  }
  const std::vector<json> lines = ReadTrace(path);
  // Fields particular to each call. The three that every call line shares are added in the loop
  // below.
  const std::map<std::string, std::set<std::string>> fieldsOf = {
      {"HostCreateObject", {"model", "reference", "result"}},
      {"HostDestroyObject", {"object"}},
      {"HostActivateObject", {"object"}},
      {"HostGetUserObject", {"object"}},
      {"HostGetPosition", {"object", "result"}},
      {"HostSetPosition", {"object", "position"}},
      {"HostGetOrientation", {"object", "result"}},
      {"HostSetOrientation", {"object", "orientation"}},
      {"HostSetSpeed", {"object", "speed"}},
      {"HostShowPart", {"object", "part"}},
      {"HostHidePart", {"object", "part"}},
      {"HostSetObjectNames", {"object", "names"}},
      {"HostOffsetPosition", {"position", "vector", "result"}},
      {"HostOrientationBetween", {"from", "to", "result"}},
      {"HostShowMessage", {"text", "argument"}},
      {"HostGetTimeOfDay", {"result"}},
  };
  std::vector<std::string> order;
  for (const json& line : lines) {
    ASSERT_TRUE(line.contains("frame")) << line;
    ASSERT_TRUE(line.contains("clock")) << line;
    ASSERT_TRUE(line["frame"].is_number_integer()) << line;
    // Fault lines have fields of their own, so they enter the order under a "fault:" prefix and
    // skip the lookup in fieldsOf.
    if (line.contains("fault")) {
      order.push_back("fault:" + line["fault"].get<std::string>());
      continue;
    }
    const std::string call = line["call"];
    order.push_back(call);
    // at() throws for a call missing from the table, so a newly traced call fails here until its
    // fields are listed.
    std::set<std::string> expected = fieldsOf.at(call);
    expected.insert({"frame", "clock", "call"});
    // Whole sets are compared, so a surplus field fails just as a missing one does.
    EXPECT_EQ(Keys(line), expected) << line;
  }
  const std::vector<std::string> expectedOrder = {"HostShowMessage",
                                                  "HostGetUserObject",
                                                  "HostGetOrientation",
                                                  "HostGetPosition",
                                                  "HostGetTimeOfDay",
                                                  "HostCreateObject",
                                                  "HostCreateObject",
                                                  "HostActivateObject",
                                                  "HostSetObjectNames",
                                                  "HostSetPosition",
                                                  "HostSetOrientation",
                                                  "HostSetSpeed",
                                                  "HostShowPart",
                                                  "HostHidePart",
                                                  "HostOffsetPosition",
                                                  "HostOrientationBetween",
                                                  "HostDestroyObject",
                                                  "HostSetSpeed",
                                                  "fault:destroyed-reference",
                                                  "HostGetPosition",
                                                  "fault:unknown-reference",
                                                  "fault:unused-entry"};
  // Each line added one entry to order, so equality also proves there are 22 lines. It has to be
  // an ASSERT: the indexes below, up to 21, would otherwise run past a shorter trace.
  ASSERT_EQ(order, expectedOrder);

  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[0]["clock"], 86399);
  EXPECT_EQ(lines[0]["text"], "held\tmessage");
  EXPECT_EQ(lines[0]["argument"], 35);
  EXPECT_EQ(lines[1]["frame"], 1);
  // Objects appear by number: 0 for the user's, 1 for the first one created, and -1 for a record
  // the host does not know.
  EXPECT_EQ(lines[1]["object"], 0);
  EXPECT_EQ(lines[4]["result"], json::array({23, 59, 59, 0}));
  EXPECT_EQ(lines[5]["model"], "Model \"A\"");
  EXPECT_EQ(lines[5]["reference"], 0x5157);
  EXPECT_EQ(lines[5]["result"], 1);
  EXPECT_TRUE(lines[6]["result"].is_null());
  EXPECT_EQ(lines[8]["names"], json::array({"N1", "N1"}));
  // Numbers read back to the same double; the position as sent, before the modulo.
  EXPECT_EQ(lines[9]["object"], 1);
  EXPECT_EQ(lines[9]["position"][0].get<double>(), 1.0 / 3.0);
  EXPECT_EQ(lines[9]["position"][1].get<double>(), 1296000 + 0.1);
  EXPECT_EQ(lines[9]["position"][2].get<double>(), 1e-300);
  EXPECT_EQ(lines[10]["orientation"][0].get<double>(), -0.1949577);
  // The speed was passed as a float, so the expected value is that float widened to double; the
  // plain double literal would differ in its last digits.
  EXPECT_EQ(lines[11]["speed"].get<double>(), static_cast<double>(168.805556f));
  EXPECT_EQ(lines[12]["part"], "gfront");
  EXPECT_EQ(lines[14]["vector"], json::array({100.0, 0.0, -100.0}));
  EXPECT_EQ(lines[14]["result"].size(), 3u);
  EXPECT_EQ(lines[15]["result"][2], 0.0);
  // After the wrap past midnight, frame 2 runs at 00:00:00.
  EXPECT_EQ(lines[16]["frame"], 2);
  EXPECT_EQ(lines[16]["clock"], 0);
  EXPECT_EQ(lines[16]["object"], 1);
  EXPECT_EQ(lines[18]["object"], 1);
  // A fault line names the call it arose in under "in", matching the call line just before it.
  EXPECT_EQ(lines[18]["in"], "HostSetSpeed");
  EXPECT_EQ(lines[19]["object"], -1);
  EXPECT_TRUE(lines[19]["result"].is_null());
  EXPECT_EQ(lines[21]["entry"], 3);
  // Deletes the file only; the folder is left for the scratch folder listener to settle.
  std::filesystem::remove(path);
}

TEST(SimTrace, NumbersAndTextsReadBackExactly) {
  // Includes both ends of the double range, 5e-324 and about 1.8e308. The widened 0.1f is not the
  // double 0.1, so it shows whether enough digits are written.
  const double numbers[] = {0.0,         -0.0,
                            1.0 / 3.0,   1296000.0,
                            5e-324,      1.7976931348623157e308,
                            -123456.789, static_cast<double>(0.1f)};
  for (double value : numbers) {
    std::string text;
    sim::AppendJsonNumber(text, value);
    EXPECT_EQ(json::parse(text).get<double>(), value) << text;
  }
  std::string text;
  sim::AppendJsonNumber(text, std::nan(""));
  // JSON has no number for NaN, so it is written as the string "nan".
  EXPECT_EQ(json::parse(text), "nan");

  // The last row ends in E2 82, two bytes of a three-byte sequence. Each is taken as a Latin-1
  // character and encoded by itself: E2 becomes C3 A2, and 82 becomes C2 82.
  const struct {
    std::string raw;
    std::string decoded;  // what a JSON reader gets back, as UTF-8
  } texts[] = {
      {"plain", "plain"},
      {"quote \" and \\ backslash", "quote \" and \\ backslash"},
      {"line\nfeed\x01", "line\nfeed\x01"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},            // valid UTF-8 passes through
      {"caf\xe9", "caf\xc3\xa9"},                // a stray Latin-1 byte becomes its character
      {"cut \xe2\x82", "cut \xc3\xa2\xc2\x82"},  // a truncated sequence, byte by byte
  };
  for (const auto& t : texts) {
    std::string out;
    sim::AppendJsonString(out, t.raw);
    // The parser rejects raw control characters and malformed UTF-8, so this checks that the
    // output is valid JSON as well as that the text is right.
    EXPECT_EQ(json::parse(out).get<std::string>(), t.decoded) << out;
  }
}

}  // namespace
