// Writes the importer's hand-written FlightGear data folder (import_fixtures.h)
// into the folder given, for the checks that run wendrel-bgl import as a program.
#include <cstdio>
#include <exception>

#include "import/import_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_import_fixtures DIR\n");
    return 2;
  }
  try {
    import_fixtures::WriteFgData(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_import_fixtures: %s\n", e.what());
    return 1;
  }
  return 0;
}
