/*
 * Takes snapshots of simulated objects and prints the report of a run. StateOf() turns a SimObject
 * into an ObjectState, and the caller collects these in RunFacts with the run's other figures.
 * PrintSummary() combines those facts with the refusals, messages and faults it asks the host for.
 * Names, messages and fault texts go through ShownText() before they are printed.
 */
#include "sim/cli/summary.h"

#include <cmath>
#include <map>

#include "sim/host/sphere.h"
#include "tools/bgl/shown_text.h"

namespace sim {

namespace {

using bgl_cli::ShownText;

// These limits shorten the lists, not the totals: 45 messages print as a count of 45, 40 lines and
// "... 5 more".
constexpr std::size_t kListedMessages = 40;
constexpr std::size_t kListedFaults = 40;

// Feet per second times 3600 is feet per hour; a knot is one nautical mile per hour, taken here as
// one arc minute.
double KnotsOf(double feetPerSecond) { return feetPerSecond * 3600.0 / kFeetPerArcMinute; }

double HeadingDegrees(double radians) {
  // fmod keeps the sign of its first argument, so a heading of -90 degrees comes out as -90 and
  // the next line turns it into 270.
  double degrees = std::fmod(radians * 180.0 / kPi, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

// Latitude and longitude as signed degrees with hemisphere letters.
std::string PlaceText(const GeoPosition& position) {
  // Positions are held in arc seconds, 3600 to the degree: 188280 is 52.3 degrees.
  const double lat = position.latitude / 3600.0;
  double lon = NormalizedLongitude(position.longitude) / 3600.0;
  // Longitudes past 180 become western ones: 350 turns into -10 and prints as 10.00000 W.
  if (lon > 180.0) lon -= 360.0;
  char text[64];
  std::snprintf(text, sizeof text, "%9.5f %c %10.5f %c", std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(lon),
                lon < 0 ? 'W' : 'E');
  return text;
}

}  // namespace

ObjectState StateOf(const SimObject& object) {
  ObjectState state;
  state.number = object.number;
  state.tailNumber = object.names[0];
  state.model = object.model;
  state.position = object.position;
  state.position.longitude = NormalizedLongitude(object.position.longitude);
  state.orientation = object.orientation;
  state.speed = object.speed;
  // The host has no terrain. An aircraft climbing or descending, or with its
  // gear hidden by the plug-in, is in the air; one level with its gear shown is
  // on the ground.
  const std::optional<bool> gear = object.parts.Shown("gfront");
  // gear has three cases: shown, hidden, or empty when the object gives no answer for that part.
  // With an empty one only the pitch can tell, so a level object is "unknown". The pitch is
  // compared with exactly zero, so the slightest tilt counts as airborne.
  if (object.orientation.pitch != 0.0 || (gear && !*gear)) {
    state.state = "airborne";
  } else {
    state.state = gear ? "ground" : "unknown";
  }
  return state;
}

// Prints in a fixed order: the plug-in and the run, the objects, the messages, the faults, then
// any unload problem. It changes neither the facts nor the host.
void PrintSummary(std::FILE* out, const RunFacts& facts, const SimHost& host) {
  // The plug-in may have left a line of its own unfinished.
  std::fprintf(out, "\nwendrel-sim: %s\n", facts.pluginPath.c_str());
  std::fprintf(
      out, "  plug-in \"%s\": DLLGetSDKVersion %d, DLLInit %d, DLLInitPrivate %d, DLLGetReferenceNumber %d\n",
      ShownText(facts.pluginName).c_str(), facts.sdkVersion, facts.initResult, facts.initPrivateResult,
      facts.referenceNumber);
  std::fprintf(out, "  root %s\n", facts.root.c_str());
  std::fprintf(out, "  user %s (%s), %.0f ft, heading %.0f, %.0f kt\n", PlaceText(facts.userPosition).c_str(),
               facts.userPlace.c_str(), facts.userPosition.altitude, facts.userHeadingDeg,
               facts.userSpeedKnots);
  // The first and last clock mean something only when at least one frame ran.
  if (facts.frames > 0) {
    std::fprintf(out, "  %d frames of %g s from %s to %s\n", facts.frames, facts.stepSeconds,
                 FormatClock(facts.firstClock).c_str(), FormatClock(facts.lastClock).c_str());
  } else {
    std::fprintf(out, "  no frames\n");
  }

  // The count alive is taken at the last frame, while the created and destroyed counts include the
  // unload, so they need not add up: 12 created and 12 destroyed can stand beside 5 alive. The
  // refused total is the sum of the host's two counters.
  std::fprintf(out,
               "\nobjects at the end: %zu alive at the last frame\n"
               "  over the run, unload included: %d created, %d destroyed, %d refused (%d unknown model, %d "
               "injected)\n",
               facts.objects.size(), facts.created, facts.destroyed,
               host.RefusedUnknownModel() + host.RefusedInjected(), host.RefusedUnknownModel(),
               host.RefusedInjected());
  if (!facts.objects.empty()) {
    // The widths here must match those of the row format below, or the columns drift apart.
    std::fprintf(out, "  %4s  %-8s  %-28s  %-24s  %8s  %5s  %5s  %-8s  %8s\n", "#", "tail", "model",
                 "position", "alt ft", "hdg", "kt", "state", "nm user");
  }
  for (const ObjectState& object : facts.objects) {
    const double nm = GroundDistanceFeet(object.position, facts.userPosition) / kFeetPerArcMinute;
    // "%-28.28s" pads and also cuts the model, so a long title cannot push the later columns
    // aside. The tail number is only padded.
    std::fprintf(out, "  %4d  %-8s  %-28.28s  %-24s  %8.0f  %5.1f  %5.0f  %-8s  %8.1f\n", object.number,
                 ShownText(object.tailNumber).c_str(), ShownText(object.model).c_str(),
                 PlaceText(object.position).c_str(), object.position.altitude,
                 HeadingDegrees(object.orientation.heading), KnotsOf(object.speed), object.state.c_str(), nm);
  }

  const auto& messages = host.Messages();
  std::fprintf(out, "\nmessages shown: %zu\n", messages.size());
  for (std::size_t i = 0; i < messages.size() && i < kListedMessages; ++i) {
    std::fprintf(out, "  %s\n", ShownText(messages[i]).c_str());
  }
  if (messages.size() > kListedMessages)
    std::fprintf(out, "  ... %zu more\n", messages.size() - kListedMessages);

  const auto& faults = host.Faults();
  // Counts by kind over all faults, those past the listing limit included. The map puts the kinds
  // in alphabetical order, while the list after it keeps the order of the log.
  std::map<std::string, int> byKind;
  for (const Fault& fault : faults) ++byKind[fault.what];
  std::fprintf(out, "\nfaults: %zu\n", faults.size());
  for (const auto& [kind, count] : byKind) std::fprintf(out, "  %-28s %d\n", ShownText(kind).c_str(), count);
  for (std::size_t i = 0; i < faults.size() && i < kListedFaults; ++i) {
    std::fprintf(out, "  frame %d %s %s: %s\n", faults[i].frame, FormatClock(faults[i].clock).c_str(),
                 ShownText(faults[i].what).c_str(), ShownText(faults[i].detail).c_str());
  }
  if (faults.size() > kListedFaults) std::fprintf(out, "  ... %zu more\n", faults.size() - kListedFaults);
  if (!facts.unloadProblem.empty())
    std::fprintf(out, "\nunload: %s\n", ShownText(facts.unloadProblem).c_str());
}

}  // namespace sim
