// Takes FlightGear traffic, an apt.dat and a ground network through the
// importer, and the schedule it makes through the compiler. Whatever the
// inputs, the import ends without a crash or undefined behaviour, and a
// schedule it makes is one the compiler takes: a refusal is the importer's
// fault, and a finding of this target.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/import_input.h"
#include "tools/bgl/compile_build.h"
#include "tools/import/import_world.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "import_fuzz: %s\n", what.c_str());
  std::abort();
}

// The inputs go to files, as the importer reads them: a folder of this process.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path path = fs::temp_directory_path() / ("wt-import-fuzz-" + std::to_string(getpid()));
    fs::create_directories(path / "traffic");
    fs::create_directories(path / "nets" / "EAAA");
    return path;
  }();
  return folder;
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ImportInput input = fuzz::DecodeImportInput(data, size);
  const fs::path& folder = Folder();
  Write(folder / "traffic" / "T.xml", input.traffic);
  Write(folder / "apt.dat", input.aptDat);
  Write(folder / "nets" / "EAAA" / "parking.xml", input.groundNet);

  fgimport::ImportOptions options;
  options.traffic = {(folder / "traffic").string()};
  options.aptDat = (folder / "apt.dat").string();
  options.groundNets = (folder / "nets").string();
  const fgimport::ImportResult result = fgimport::ImportWorld(options);
  if (!result.usable || result.schedule.plans.empty()) return 0;

  bgl::BytesSink traffic;
  bgl::BytesSink taxi;
  schedule::CompileOptions compile;
  compile.jobs = 1;
  schedule::CompileReport report;
  if (!schedule::CompileToSinks(result.schedule, traffic, taxi, compile, &report)) {
    Fail("the compiler refused the import's schedule: " +
         (report.errors.empty() ? std::string("(no error)") : schedule::FormatError(report.errors.front())));
  }
  return 0;
}
