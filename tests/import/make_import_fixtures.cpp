// Writes the importer's hand-written FlightGear data folder (import_fixtures.h)
// into the folder given, for the checks that run wendrel-bgl import as a program;
// with --runway-hub AIRCRAFT the hub of four runways and its rush hour instead.
#include <cstdio>
#include <exception>
#include <string>

#include "import/import_fixtures.h"

int main(int argc, char** argv) {
  const bool runwayHub = argc == 4 && std::string(argv[1]) == "--runway-hub";
  if (argc != 2 && !runwayHub) {
    std::fprintf(stderr, "usage: make_import_fixtures [--runway-hub AIRCRAFT] DIR\n");
    return 2;
  }
  try {
    if (runwayHub) {
      import_fixtures::WriteRunwayHubData(argv[3], import_fixtures::RushHourTraffic(std::stoi(argv[2])));
    } else {
      import_fixtures::WriteFgData(argv[1]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_import_fixtures: %s\n", e.what());
    return 1;
  }
  return 0;
}
