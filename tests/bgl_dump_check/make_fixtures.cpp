// Writes the data sets of the command-line tests into the folder given.
#include <cstdio>
#include <exception>

#include "bgl_dump_check/fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fixtures DIR\n");
    return 2;
  }
  try {
    fixtures::WriteCommandLineFixtures(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fixtures: %s\n", e.what());
    return 1;
  }
  return 0;
}
