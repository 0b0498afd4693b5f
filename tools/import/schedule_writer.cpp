#include "tools/import/schedule_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "diag/clock_text.h"

using namespace wt;

namespace fgimport {
namespace {

// A word as the schedule's tokenizer reads it back: quoted when it holds blanks, quotes or '#'.
std::string Word(const std::string& text) {
  // Empty text must be quoted too, or the field would vanish and the following ones shift. An '='
  // also forces quotes, as options are written in the form name=value.
  if (!text.empty() && text.find_first_of(" \t\"#\\=") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // A backslash is escaped as well as a quote, so that one already in the text is not read as an
    // escape.
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// The shortest text that reads back as the same double: the compiled files
// of the text are those of the import, byte for byte.
std::string Exact(double value) {
  char text[32];
  // to_chars ignores the locale, so the decimal sign is a point everywhere. Very small values may
  // come out in exponent form, such as 1e-07.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

std::string Degrees(double value) { return Exact(value); }

// The double nearest to a whole number of steps, which prints as that
// decimal (correctly rounded division of a whole number).
double Rounded(double degrees) {
  return std::round(degrees * kCoordinateStepsPerDegree) / kCoordinateStepsPerDegree;
}

}  // namespace

void RoundAirportCoordinates(schedule::Schedule* s) {
  for (schedule::Airport& a : s->airports) {
    a.latitudeDeg = Rounded(a.latitudeDeg);
    a.longitudeDeg = Rounded(a.longitudeDeg);
  }
}

void WriteScheduleText(const schedule::Schedule& s, std::ostream& out) {
  out << "# Written by wendrel-bgl import. Compile with: wendrel-bgl compile THIS_FILE -o ROOT\n\n";
  for (const schedule::Airport& a : s.airports) {
    out << "airport " << Word(a.icao) << " " << Degrees(a.latitudeDeg) << " " << Degrees(a.longitudeDeg)
        << " " << a.elevationMetres << "\n";
  }
  out << "\n";
  for (const schedule::Aircraft& a : s.aircraft)
    out << "aircraft " << a.id << " " << a.cruiseKnots << " " << Word(a.title) << "\n";
  for (const schedule::Plan& p : s.plans) {
    out << "\nplan " << p.planId << " " << p.aircraftId << " " << Word(p.tailNumber) << " " << p.periodHours
        << "h";
    // Options are written only where they differ from the default, here 100 percent.
    if (p.percent != 100) out << " percent=" << p.percent;
    if (p.planFlag) out << " flag";
    out << "\n";
    for (const schedule::Leg& l : p.legs) {
      out << "  leg " << ClockText(l.departSeconds) << " " << ClockText(l.arriveSeconds) << " "
          << Word(l.destination) << " FL" << l.flightLevel << " " << l.flightNumber;
      if (l.legFlag) out << " flag";
      if (l.positioning) out << " positioning";
      out << "\n";
    }
  }
  for (const schedule::Path& p : s.paths) {
    out << "\npath " << Word(p.icao) << " " << p.code << " ";
    // The numbers are joined by commas without blanks, so that the list stays a single word.
    for (std::size_t i = 0; i < p.flightNumbers.size(); ++i) out << (i ? "," : "") << p.flightNumbers[i];
    out << " " << Degrees(p.latitudeDeg) << " " << Degrees(p.longitudeDeg) << "\n";
    for (const schedule::Node& n : p.nodes) {
      out << "  node " << n.kind << " " << Degrees(n.latitudeDeg) << " " << Degrees(n.longitudeDeg);
      // The test is for presence, not for zero: a heading of 0 degrees is written.
      if (n.headingDeg) out << " heading=" << Exact(*n.headingDeg);
      if (n.lengthFt) out << " length=" << Exact(*n.lengthFt);
      if (n.extraCode) out << " extra=" << n.extraCode;
      out << "\n";
    }
  }
}

}  // namespace fgimport
