// The replay page in headless Chromium: it loads cleanly, its labels never
// overlap at the busiest moment of a day at the hub, it follows an aircraft,
// and its speed control sets the rate of its clock.
//
// Chromium is found through WT_CHROMIUM or on PATH; without it the tests are
// skipped with a message that says so (scripts/install-deps.sh test installs it).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "picture_fixtures.h"
#include "sim/picture/pictures.h"
#include "test_support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the file in one go, byte for byte. A file that cannot be opened gives an empty string and
// no error, so RunPage notices a missing page when it finds no "</body>" in the text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A non-empty WT_CHROMIUM decides alone: if it is not executable the search ends there with a
// message, and PATH is not tried. On PATH the directory counts before the name: with google-chrome
// in the first directory and chromium in the second, google-chrome is returned. An empty return
// value means not found, with the reason in *missing.
std::string FindChromium(std::string* missing) {
  if (const char* set = std::getenv("WT_CHROMIUM"); set != nullptr && *set != '\0') {
    if (access(set, X_OK) == 0) return set;
    *missing = std::string("WT_CHROMIUM names ") + set + ", which is not a program";
    return "";
  }
  const char* path = std::getenv("PATH");
  // A std::string cannot be built from a null pointer, so an unset PATH is read as an empty one,
  // which yields no directories.
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome", "google-chrome-stable"}) {
      // By POSIX custom an empty entry in PATH means the current directory: "/usr/bin::/bin" also
      // tries "./chromium" between the two.
      const std::string candidate = (fs::path(dir.empty() ? "." : dir) / name).string();
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  *missing = "no Chromium: none of chromium, chromium-browser, google-chrome on PATH and WT_CHROMIUM not set";
  return "";
}

// When RunPage gives up early, result stays a JSON null. contains() is false for null and for text
// that did not parse, so the tests assert a key of the report before they index into it.
struct PageRun {
  json result;      // what the test's script reported
  std::string log;  // Chromium's own output, console messages included
};

// Opens a copy of the page with the test's script added at its end, lets virtual time run for
// budgetMs and reads what the script put into <pre id="wt-result"> as JSON.
PageRun RunPage(const std::string& chromium, const std::string& page, const std::string& script,
                int budgetMs) {
  PageRun out;
  const std::string dir = ScratchDir("replay");
  const std::string copy = dir + "/page.html", logPath = dir + "/chromium.log";
  std::string html = ReadText(page);
  // The last "</body>" is taken, because the same text may stand earlier in a script or in the
  // data. Added there, the test's script runs after the elements and inline scripts before it have
  // been parsed.
  const std::size_t end = html.rfind("</body>");
  // An ASSERT needs a function that returns void, so the failure is recorded with EXPECT and the
  // function then leaves by itself. The same pattern is used where the report is looked for.
  EXPECT_NE(end, std::string::npos) << page;
  if (end == std::string::npos) return out;
  // The enclosing function lets a script leave with "return" and keeps its names apart from the
  // page's. The try turns an exception into a report with a "failure" key, but it does not cover
  // callbacks run later by setTimeout: a throw there leaves no report. The script must not contain
  // "</script", which would end the element early.
  html.insert(end,
              "<script>(function () { var report = function (r) { var pre = document.createElement('pre');"
              " pre.id = 'wt-result'; pre.textContent = JSON.stringify(r); document.body.appendChild(pre); };"
              " try { var R = window.wendrelReplay; " +
                  script + " } catch (e) { report({ failure: String(e) }); } })();</script>");
  // The stream is a temporary, destroyed at the end of this statement, so the copy is flushed and
  // closed before Chromium opens it.
  std::ofstream(copy, std::ios::binary) << html;
  // Logging to stderr puts console messages where the redirection below collects them, leaving
  // stdout to the dumped DOM. A profile inside the scratch directory keeps Chromium from handing
  // the page to a browser already running under the user's own profile.
  std::string command =
      "'" + chromium +
      "' --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --enable-logging=stderr --v=0 "
      "--window-size=1400,1200 --user-data-dir='" +
      dir + "/profile' ";
  // Chromium refuses to start as root while its sandbox is on, as happens in many containers.
  if (geteuid() == 0) command += "--no-sandbox ";
  // Virtual time jumps ahead while the page waits for timers, so a budget of 9000 ms covers a 3 s
  // timer without a real wait of that length. --dump-dom prints the DOM as it stands once the
  // budget is used up, so a report must have been made by then.
  command += "--virtual-time-budget=" + std::to_string(budgetMs) + " --dump-dom 'file://" + copy + "' 2>'" +
             logPath + "'";
  std::string dom;
  // If the shell cannot be started, dom stays empty and the search for the report below fails the
  // test. The pipe is read to its end before pclose, which waits for the browser and returns its
  // exit status.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) dom.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  // The log is read after pclose, when Chromium has ended and has written what it had to say.
  out.log = ReadText(logPath);
  // The added script is part of the dumped DOM too, but it builds the element with createElement
  // and has no such tag in its source, so the match is the report itself.
  const std::size_t at = dom.find("<pre id=\"wt-result\">");
  EXPECT_NE(at, std::string::npos) << "the test's script reported nothing:\n" << out.log;
  if (at == std::string::npos) return out;
  // 20 is the length of the opening tag searched for above. A "<" within the report is written as
  // "&lt;" in the dump, so the first "</pre>" after this point closes the report.
  const std::size_t from = at + 20;
  std::string text = dom.substr(from, dom.find("</pre>", from) - from);
  // "&amp;" has to come last. A report holding the literal text "&lt;" is dumped as "&amp;lt;";
  // decoding the ampersand first would make that "&lt;", and a later pass would wrongly turn it
  // into "<".
  for (auto [entity, c] : {std::pair{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    // The search goes on behind the character just put in, so nothing is decoded twice:
    // "&amp;amp;" becomes "&amp;", and that new "&" is not taken as the start of another entity.
    for (std::size_t p = text.find(entity); p != std::string::npos; p = text.find(entity, p + 1)) {
      text.replace(p, std::string(entity).size(), c);
    }
  }
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // reports together with the text.
  out.result = json::parse(text, nullptr, false);
  EXPECT_FALSE(out.result.is_discarded()) << text;
  EXPECT_FALSE(out.result.contains("failure")) << out.result.dump();
  return out;
}

// Finds the browser before each test and supplies the two large pages. HubPage simulates and
// writes its page anew on each call, while HubDay returns the path of a page that must already
// exist.
class ReplayPage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    chromium_ = FindChromium(&missing);
    // A skip in SetUp also keeps the test's body from running, so the tests can rely on chromium_
    // being set.
    if (chromium_.empty()) GTEST_SKIP() << missing;
  }
  // The replay of a simulated day at the example hub, written by the run this suite's fixture makes.
  std::string HubDay() {
    const std::string page = WT_HUB_DAY ".html";
    EXPECT_TRUE(fs::exists(page)) << page << " is missing: the day-long run before these tests failed";
    return page;
  }
  // The replay of the hub at its busiest (picture_test::HubRun), written for the test.
  std::string HubPage() {
    const std::string page = ScratchDir("replay_hub") + "/hub.html";
    const sim::RunRecord run = picture_test::HubRun();
    sim::PictureData data = picture_test::HubData();
    // The data is passed by pointer to be completed here, so this has to come before the page is
    // written from it.
    sim::ArrangePictures(run, sim::PictureOptions{}, &data);
    std::string error;
    EXPECT_TRUE(sim::WriteReplayHtml(run, data, page, &error)) << error;
    return page;
  }
  std::string chromium_;
};

// Small runs whose titles and tails would break a page that took them as they are, and the day.
TEST_F(ReplayPage, LoadsWithoutConsoleErrors) {
  // In turn: text that closes a script element, text that opens a comment and a script inside it,
  // a terminal escape sequence with a control character and a UTF-8 lead byte followed by "(", and
  // a tail cut off in the middle of a two-byte character.
  const std::pair<std::string, std::string> hostile[] = {
      {"HB-AAA", "</script><b>&"},
      {"HB-AAB", "<!--<script>"},
      {"HB-\x1B[2J", "Wendrel\x01 \xC3( A320"},
      {"A\xC3\x9C\xC3\x9C\xC3\x9C\xC3", "<script><!--"},
  };
  std::vector<std::string> pages;
  for (const auto& [tail, model] : hostile) {
    // The pages are opened after the whole loop has written them, so ScratchDir has to give a new
    // directory for each call; with a shared one, the last page would replace the others.
    pages.push_back(ScratchDir("replay_small") + "/replay.html");
    const sim::RunRecord run = picture_test::ApproachRun(tail, model);
    sim::PictureData data = picture_test::ApproachData();
    sim::ArrangePictures(run, sim::PictureOptions{}, &data);
    std::string error;
    ASSERT_TRUE(sim::WriteReplayHtml(run, data, pages.back(), &error)) << error;
  }
  pages.push_back(HubDay());
  for (const std::string& page : pages) {
    const PageRun r = RunPage(chromium_, page,
                              "R.seek(R.frames / 2); report({ errors: R.errors(), frames: R.frames,"
                              " drawn: R.state().drawn.length, clock: R.state().clock });",
                              500);
    // The fallback values are chosen to fail: a report without "errors" reads as -1, and one
    // without "frames" or "drawn" as 0.
    EXPECT_EQ(r.result.value("errors", -1), 0) << page;
    EXPECT_GT(r.result.value("frames", 0), 100) << page;
    EXPECT_GE(r.result.value("drawn", 0), 1) << page;
    // Chromium marks console messages in its log with "CONSOLE", whatever their level, so a plain
    // console.log from the page fails this as well.
    EXPECT_EQ(r.log.find("CONSOLE"), std::string::npos) << page << ":\n" << r.log;
  }
}

// The boxes of a moment's labels, checked by the test, not by the page.
void ExpectApart(const json& labels, double width, double height, const std::string& where) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const json& a = labels[i]["box"];
    // A box is left, top, right, bottom in canvas pixels, with y growing downwards.
    EXPECT_TRUE(a[0] >= 0 && a[1] >= 0 && a[2] <= width && a[3] <= height)
        << where << ": '" << labels[i]["text"] << "' is cut off at the edge " << a.dump();
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const json& b = labels[j]["box"];
      // Two boxes overlap when they do so in both x and y. The comparisons are strict, so touching
      // edges are allowed: [0,0,10,10] and [10,0,20,10] are apart because 10 < 10 is false.
      const bool overlap = a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
      EXPECT_FALSE(overlap) << where << ": '" << labels[i]["text"] << "' " << a.dump() << " overlaps '"
                            << labels[j]["text"] << "' " << b.dump();
    }
  }
}

// Labels that cover a mark (an aircraft, a ring, an airport, the user), checked by the test.
void ExpectMarksFree(const json& labels, const json& marks, const std::string& where) {
  for (const json& l : labels) {
    const json& a = l["box"];
    for (const json& m : marks) {
      const bool covers = a[0] < m[2] && m[0] < a[2] && a[1] < m[3] && m[1] < a[3];
      EXPECT_FALSE(covers) << where << ": '" << l["text"] << "' " << a.dump() << " covers the mark "
                           << m.dump();
    }
  }
}

// The script samples the day once a minute; the lower bound of 1 keeps the loop moving when a
// frame is longer than two minutes and 60 / step rounds to 0. The 8 nm are a box: 8/60 degree of
// latitude, and as much longitude divided by the cosine of the latitude. Ties keep the earlier
// frame. Setting a select's value by script fires no event, hence the explicit "change".
TEST_F(ReplayPage, NoTwoLabelsOverlapAtTheBusiestFrameOfADay) {
  // The busiest frames: most aircraft in the traffic, and most within 8 nm of the close-up's airport.
  const PageRun r = RunPage(chromium_, HubDay(), R"JS(
    var run = JSON.parse(document.getElementById("run").textContent), c = run.closeUp;
    var most = [-1, 0], nearest = [-1, 0], every = Math.max(1, Math.round(60 / R.step));
    for (var f = 0; f < R.frames; f += every) {
      var all = R.aircraftAt(f), near = all.filter(function (a) {
        return Math.abs(a.lat - c.lat) < 8 / 60 && Math.abs(a.lon - c.lon) < 8 / 60 / Math.cos(c.lat * Math.PI / 180);
      });
      if (all.length > most[0]) most = [all.length, f];
      if (near.length > nearest[0]) nearest = [near.length, f];
    }
    var views = [], box = document.getElementById("view");
    [most[1], nearest[1]].forEach(function (f) {
      ["cells", "closeup"].forEach(function (mode) {
        box.value = mode; box.dispatchEvent(new Event("change")); R.seek(f);
        var s = R.state();
        views.push({ frame: f, mode: mode, clock: s.clock, aircraft: s.drawn.length, labels: s.labels, marks: s.marks,
                     width: s.width, height: s.height });
      });
    });
    report({ most: most, nearest: nearest, views: views });
  )JS",
                            500);
  ASSERT_TRUE(r.result.contains("views")) << r.result.dump();
  // "most" and "nearest" are pairs of count and frame, so element 0 is the number of aircraft.
  EXPECT_GE(r.result["nearest"][0].get<int>(), 10) << "a day at the hub has crowds";
  for (const json& view : r.result["views"]) {
    const std::string where = view["mode"].get<std::string>() + " at " + view["clock"].get<std::string>() +
                              " (" + std::to_string(view["aircraft"].get<int>()) + " aircraft)";
    // Without a minimum, a view that dropped its labels would pass the two checks below with
    // nothing to compare.
    EXPECT_GE(view["labels"].size(), 8u) << where;
    ExpectApart(view["labels"], view["width"], view["height"], where);
    ExpectMarksFree(view["labels"], view["marks"], where);
  }
}

// The apron of a hub at its busiest: hundreds of aircraft within a mile, stand-level labels that
// neither overlap nor cover a marker, and the aircraft parked high neither drawn at the airport nor
// listed before one in sight.
TEST_F(ReplayPage, TheApronOfAHubCanBeRead) {
  // The state and the table rows are taken before R.follow, so they describe the plain apron view;
  // the detail panel and the second view are read after it.
  const PageRun r = RunPage(chromium_, HubPage(), R"JS(
    var run = JSON.parse(document.getElementById("run").textContent), box = document.getElementById("view");
    box.value = "apron"; box.dispatchEvent(new Event("change")); R.seek(run.apron.frame);
    var s = R.state(), rows = [].slice.call(document.querySelectorAll("#rows tr")).map(function (tr) {
      return { tail: tr.cells[0].textContent, hidden: tr.classList.contains("out-of-sight"), from: tr.cells[6].textContent };
    });
    // Following an aircraft parked high: the panel says it is out of sight, and the view stays.
    var parked = R.aircraftAt(run.apron.frame).filter(function (a) { return a.tail === "A6-DDA"; })[0], before = R.view();
    R.follow(parked.index);
    var after = R.view(), detail = document.getElementById("detail").innerText;
    report({ title: document.getElementById("apronOption").textContent, mode: s.mode, labels: s.labels,
             marks: s.marks, drawn: s.drawn.map(function (d) { return d.tail; }), rows: rows, width: s.width,
             height: s.height, errors: R.errors(), parkedDetail: detail,
             viewMoved: before.lat0 !== after.lat0 || before.lon0 !== after.lon0 });
  )JS",
                            500);
  ASSERT_TRUE(r.result.contains("labels")) << r.result.dump();
  EXPECT_EQ(r.result["errors"], 0);
  EXPECT_EQ(r.result["mode"], "apron");
  EXPECT_NE(r.result["title"].get<std::string>().find(
                "Apron of LSZH (busiest on the ground: 324 aircraft at 08:11)"),
            std::string::npos)
      << r.result["title"];
  // These minimums keep the checks below from passing on an empty or thinly labelled picture.
  EXPECT_GE(r.result["drawn"].size(), 300u);
  EXPECT_GE(r.result["labels"].size(), 40u) << "stand-level labels";
  ExpectApart(r.result["labels"], r.result["width"], r.result["height"], "the apron");
  ExpectMarksFree(r.result["labels"], r.result["marks"], "the apron");
  for (const std::string& tail : picture_test::kHubParked) {
    for (const json& d : r.result["drawn"]) EXPECT_NE(d, tail) << tail << " is drawn";
  }
  // The table: every aircraft, those in sight first (nearest first), then those out of sight, marked.
  const json& rows = r.result["rows"];
  ASSERT_EQ(rows.size(), picture_test::kHubStands + picture_test::kHubTaxiing + picture_test::kHubFlying +
                             picture_test::kHubParked.size());
  // Starts past the end, so rows in sight pass until the first hidden one lowers it. For the order
  // in, in, out, in it becomes 2 at the third row, and the fourth fails because 3 is not below 2.
  std::size_t firstHidden = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string tail = rows[i]["tail"];
    // rfind from position 0 can match at the start alone, which makes this a test for the prefix
    // that marks the parked aircraft.
    const bool parked = tail.rfind("A6-", 0) == 0;
    EXPECT_EQ(rows[i]["hidden"].get<bool>(), parked) << tail;
    if (parked) {
      firstHidden = std::min(firstHidden, i);
      EXPECT_EQ(rows[i]["from"], "out of sight") << tail;
    } else {
      EXPECT_LT(i, firstHidden) << tail << " is listed after an aircraft out of sight";
    }
  }
  // Together with the order checked in the loop, this puts the hidden rows in one block at the
  // end, as many as there are parked aircraft.
  EXPECT_EQ(firstHidden, rows.size() - picture_test::kHubParked.size());
  const std::string detail = r.result["parkedDetail"];
  EXPECT_NE(detail.find("A6-DDA"), std::string::npos) << detail;
  EXPECT_NE(detail.find("out of sight"), std::string::npos) << detail;
  EXPECT_FALSE(r.result["viewMoved"].get<bool>())
      << "following an aircraft out of sight moved the view to it";
}

// Dragging moves the view by what the pointer moved, the wheel scales it by 1.25 a notch about the
// pointer, and the default view comes back with its button and its key.
TEST_F(ReplayPage, DragAndWheelMoveAndScaleTheView) {
  // Events made by script do not bring others with them, so the click a browser sends after a
  // mouse button is released is dispatched by hand. Handlers run before dispatchEvent returns, so
  // R.view() on the next line already shows the effect.
  const PageRun r = RunPage(chromium_, HubPage(), R"JS(
    var canvas = document.getElementById("map"), rect = canvas.getBoundingClientRect();
    var box = document.getElementById("view"), views = {};
    box.value = "closeup"; box.dispatchEvent(new Event("change"));
    var at = function (x, y) { return { bubbles: true, cancelable: true, clientX: rect.left + x, clientY: rect.top + y, button: 0 }; };
    views.start = R.view();
    canvas.dispatchEvent(new MouseEvent("mousedown", at(300, 300)));
    window.dispatchEvent(new MouseEvent("mousemove", at(340, 320)));
    window.dispatchEvent(new MouseEvent("mousemove", at(400, 350)));
    window.dispatchEvent(new MouseEvent("mouseup", at(400, 350)));
    canvas.dispatchEvent(new MouseEvent("click", at(400, 350)));
    views.dragged = R.view(); views.followedAfterDrag = R.state().followed;
    canvas.dispatchEvent(new WheelEvent("wheel", Object.assign(at(200, 500), { deltaY: -100, deltaMode: 0 })));
    views.wheelIn = R.view();
    canvas.dispatchEvent(new WheelEvent("wheel", Object.assign(at(700, 100), { deltaY: 200, deltaMode: 0 })));
    views.wheelOut = R.view();
    document.getElementById("reset").click();
    views.reset = R.view();
    canvas.dispatchEvent(new WheelEvent("wheel", Object.assign(at(200, 500), { deltaY: -300, deltaMode: 0 })));
    document.dispatchEvent(new KeyboardEvent("keydown", { key: "0", bubbles: true }));
    views.resetByKey = R.view();
    report(views);
  )JS",
                            500);
  ASSERT_TRUE(r.result.contains("resetByKey")) << r.result.dump();
  // Where a canvas point lies in a view, in degrees.
  auto lat = [](const json& v, double y) {
    return v["lat0"].get<double>() + (720 / 2.0 - y) / v["pxPerDeg"].get<double>();
  };
  auto lon = [](const json& v, double x) {
    return v["lon0"].get<double>() +
           (x - 960 / 2.0) / (v["cosLat"].get<double>() * v["pxPerDeg"].get<double>());
  };
  const json &start = r.result["start"], &dragged = r.result["dragged"], &in = r.result["wheelIn"],
             &out = r.result["wheelOut"];
  // One pixel in degrees of latitude at the starting scale. The tolerances are half of it, divided
  // by cosLat for longitude, where a pixel spans more degrees.
  const double pixel = 1 / start["pxPerDeg"].get<double>();
  // The place under the pointer when the drag began is under it where the drag ended.
  EXPECT_NEAR(lat(dragged, 350), lat(start, 300), 0.5 * pixel);
  EXPECT_NEAR(lon(dragged, 400), lon(start, 300), 0.5 * pixel / start["cosLat"].get<double>());
  EXPECT_EQ(dragged["pxPerDeg"], start["pxPerDeg"]) << "a drag does not zoom";
  EXPECT_EQ(r.result["followedAfterDrag"], -1) << "the click that ends a drag follows nothing";
  EXPECT_NEAR(in["pxPerDeg"].get<double>() / dragged["pxPerDeg"].get<double>(), 1.25, 1e-9);
  // Zooming about the pointer leaves the place under it where it was, so the same canvas point
  // must give the same coordinates before and after.
  EXPECT_NEAR(lat(in, 500), lat(dragged, 500), 0.5 * pixel);
  EXPECT_NEAR(lon(in, 200), lon(dragged, 200), 0.5 * pixel / start["cosLat"].get<double>());
  // A deltaY of 200 is two notches out, and 1.25 * 1.25 = 1.5625.
  EXPECT_NEAR(out["pxPerDeg"].get<double>() / in["pxPerDeg"].get<double>(), 1 / 1.5625, 1e-9);
  EXPECT_NEAR(lat(out, 100), lat(in, 100), 0.5 * pixel);
  EXPECT_NEAR(lon(out, 700), lon(in, 700), 0.5 * pixel / start["cosLat"].get<double>());
  // The button is pressed after a drag and two zooms, the key after a further zoom of three
  // notches, so both have a changed view to undo.
  for (const char* reset : {"reset", "resetByKey"}) {
    const json& v = r.result[reset];
    EXPECT_NEAR(v["lat0"].get<double>(), start["lat0"].get<double>(), 1e-9) << reset;
    EXPECT_NEAR(v["lon0"].get<double>(), start["lon0"].get<double>(), 1e-9) << reset;
    EXPECT_EQ(v["pxPerDeg"], start["pxPerDeg"]) << reset;
  }
}

// The search box finds a tail however it is typed and follows it; the keys the page lists work.
TEST_F(ReplayPage, SearchFindsAndFollowsATail) {
  const std::string wanted = picture_test::HubTail(picture_test::kHubStands + 3);  // taxiing
  // The third character of the tail is replaced by a space and the rest put in lower case, so a
  // tail such as "HB-AAB" is typed as "hb aab". The raw string is closed and reopened to splice
  // this in.
  const PageRun r = RunPage(chromium_, HubPage(),
                            R"JS(
    var search = document.getElementById("search"), out = {};
    var key = function (target, k) { target.dispatchEvent(new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true })); };
    key(document.body, "3"); out.modeByKey = R.state().mode;
    key(document.body, "/"); out.focused = document.activeElement === search;
    search.value = ")JS" + wanted.substr(0, 2) +
                                " " + wanted.substr(3) + R"JS(".toLowerCase(); key(search, "Enter");
    out.found = document.getElementById("found").textContent;
    var s = R.state(); out.followed = s.followed;
    out.tail = s.followed >= 0 ? R.aircraftAt(R.frame()).filter(function (a) { return a.index === s.followed; })[0].tail : "";
    out.centred = [];
    for (var f = 1; f < R.frames; f += 3) {
      R.seek(f);
      var mine = R.state().drawn.filter(function (d) { return d.index === s.followed; })[0];
      out.centred.push(mine ? [mine.x, mine.y] : null);
    }
    out.detail = document.getElementById("detail").innerText;
    out.missing = R.find("ZZ-NONE"); out.missingText = document.getElementById("found").textContent;
    out.keys = document.getElementById("keys").textContent;
    report(out);
  )JS",
                            500);
  ASSERT_TRUE(r.result.contains("keys")) << r.result.dump();
  EXPECT_EQ(r.result["modeByKey"], "apron");
  EXPECT_TRUE(r.result["focused"].get<bool>()) << "'/' goes to the search box";
  EXPECT_EQ(r.result["tail"], wanted) << r.result["found"];
  EXPECT_EQ(r.result["found"], wanted + " followed");
  EXPECT_NE(r.result["detail"].get<std::string>().find(wanted), std::string::npos) << r.result["detail"];
  ASSERT_GE(r.result["centred"].size(), 3u);
  for (const json& at : r.result["centred"]) {
    // A sample is null when the aircraft was not drawn. The ASSERT stops here because indexing a
    // null would throw.
    ASSERT_FALSE(at.is_null()) << "the followed aircraft left the picture";
    // 480, 360 is the centre of the 960 by 720 canvas.
    EXPECT_NEAR(at[0].get<double>(), 480, 1.0);
    EXPECT_NEAR(at[1].get<double>(), 360, 1.0);
  }
  EXPECT_EQ(r.result["missing"], -1);
  EXPECT_EQ(r.result["missingText"], "no tail with \u201cZZ-NONE\u201d");
  for (const char* listed : {"space", "zoom", "default view", "find a tail", "drag", "wheel"}) {
    EXPECT_NE(r.result["keys"].get<std::string>().find(listed), std::string::npos) << listed;
  }
}

// "minutes" is a count of frames, those in 600 s: 300 at 2 s a frame. A candidate must not be in
// phase 2, must lie at least 100 pixels from the edges and more than 16 from other drawn aircraft,
// and must still exist 600 s later. If none is found the script reports a failure, which RunPage
// records.
TEST_F(ReplayPage, FollowingAnAircraftKeepsItInView) {
  // An aircraft in the air, clear of the others so that a click finds it, present for ten minutes.
  const PageRun r = RunPage(chromium_, HubDay(), R"JS(
    var minutes = Math.round(600 / R.step), chosen = null;
    for (var f = 0; f + minutes < R.frames && !chosen; f += Math.round(300 / R.step)) {
      R.seek(f);
      var drawn = R.state().drawn, states = R.aircraftAt(f);
      for (var i = 0; i < drawn.length && !chosen; i++) {
        var d = drawn[i], s = states.filter(function (a) { return a.index === d.index; })[0];
        if (!s || s.phase === 2 || d.x < 100 || d.x > 860 || d.y < 100 || d.y > 620) continue;
        var alone = drawn.every(function (o) { return o === d || Math.hypot(o.x - d.x, o.y - d.y) > 16; });
        var stays = R.aircraftAt(f + minutes).some(function (a) { return a.index === d.index; });
        if (alone && stays) chosen = { frame: f, index: d.index, tail: d.tail, x: d.x, y: d.y };
      }
    }
    if (!chosen) { report({ failure: "no aircraft to follow" }); return; }
    R.seek(chosen.frame);
    var canvas = document.getElementById("map"), rect = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent("click", { bubbles: true, clientX: rect.left + chosen.x, clientY: rect.top + chosen.y }));
    var followed = R.state().followed, detail = document.getElementById("detail").innerText, track = [];
    for (var g = chosen.frame; g <= chosen.frame + minutes; g += Math.max(1, Math.round(30 / R.step))) {
      R.seek(g);
      var mine = R.state().drawn.filter(function (d) { return d.index === chosen.index; })[0];
      track.push(mine ? [mine.x, mine.y] : null);
    }
    report({ chosen: chosen, followed: followed, detail: detail, track: track, width: canvas.width, height: canvas.height });
  )JS",
                            500);
  ASSERT_TRUE(r.result.contains("chosen")) << r.result.dump();
  EXPECT_EQ(r.result["followed"], r.result["chosen"]["index"]) << "a click on the aircraft follows it";
  const std::string detail = r.result["detail"];
  // The elements are spelled out as std::string because a braced list in a range-for needs one
  // common type.
  for (const std::string& part :
       {r.result["chosen"]["tail"].get<std::string>(), std::string("model"), std::string("phase"),
        std::string(" ft"), std::string(" kt"), std::string("heading"), std::string(" nm, ")}) {
    EXPECT_NE(detail.find(part), std::string::npos) << part << " is not in the detail panel:\n" << detail;
  }
  const double w = r.result["width"], h = r.result["height"];
  // Ten minutes sampled every 30 s give 21 points: at 2 s a frame, 300 frames in steps of 15, both
  // ends included.
  ASSERT_GE(r.result["track"].size(), 20u);
  for (const json& at : r.result["track"]) {
    ASSERT_FALSE(at.is_null()) << "the followed aircraft left the picture";
    EXPECT_NEAR(at[0].get<double>(), w / 2, 1.0);
    EXPECT_NEAR(at[1].get<double>(), h / 2, 1.0);
  }
}

// The second run starts from the first one's callback, since both use the same controls and clock.
// Their timers take 6 s of virtual time, which the budget of 9000 ms has to cover; otherwise
// nothing is reported.
TEST_F(ReplayPage, SpeedControlSetsTheClockRate) {
  // Three seconds of play at 60x and at 600x, read off the page's clock; then one step each way.
  const PageRun r = RunPage(chromium_, HubDay(), R"JS(
    var play = document.getElementById("play"), speed = document.getElementById("speed");
    var clock = function () { var p = document.getElementById("clock").textContent.split(":"); return p[0] * 3600 + p[1] * 60 + p[2] * 1; };
    var played = {};
    function playFor(rate, done) {
      speed.value = String(rate); speed.dispatchEvent(new Event("change"));
      R.seek(Math.round(R.frames / 3));
      var before = clock();
      play.click();
      setTimeout(function () { play.click(); played[rate] = clock() - before; done(); }, 3000);
    }
    playFor(60, function () {
      playFor(600, function () {
        var f = Math.floor(R.frame()), forward = document.getElementById("forward"), back = document.getElementById("back");
        forward.click(); var on = R.frame(); back.click(); back.click();
        report({ played: played, step: R.step, from: f, on: on, back: R.frame(), playing: R.state().playing });
      });
    });
  )JS",
                            9000);
  ASSERT_TRUE(r.result.contains("played")) << r.result.dump();
  const double slow = r.result["played"]["60"], fast = r.result["played"]["600"];
  // The tolerances allow for timer and frame granularity: 30 s of page clock is half a second of
  // play at 60x, 150 s a quarter of a second at 600x.
  EXPECT_NEAR(slow, 180, 30) << "60x for 3 s";
  EXPECT_NEAR(fast, 1800, 150) << "600x for 3 s";
  EXPECT_FALSE(r.result["playing"].get<bool>());
  // Play can stop between two frames, so the script rounds down: from 100.4, a step forward must
  // land on 101 and two steps back on 99, whole frames each time.
  const int from = r.result["from"];
  EXPECT_EQ(r.result["on"], from + 1) << "one step on";
  EXPECT_EQ(r.result["back"], from - 1) << "two steps back";
}

}  // namespace
