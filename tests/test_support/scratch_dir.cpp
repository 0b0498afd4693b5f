/*
 * Creates uniquely named folders and keeps a list of them, each marked with the kind of owner
 * whose result decides its fate. ScratchDir takes name and owner from what GoogleTest is running
 * at that moment; the listener's end events pass the owner kind and result to Settle, which
 * empties the list of matching entries. One mutex guards both the list and the name counter.
 */
#include "test_support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define WT_PROCESS_ID _getpid
#else
#include <unistd.h>
#define WT_PROCESS_ID getpid
#endif

namespace fs = std::filesystem;

namespace {

// Who a folder belongs to: the case, the suite or the program it was made in.
enum class Owner { kTestCase, kTestSuite, kProgram };

struct Folder {
  fs::path path;
  Owner owner;
};

std::mutex registryMutex;
// Callers must hold registryMutex while they use the returned reference.
std::vector<Folder>& Registry() {
  static std::vector<Folder> folders;
  return folders;
}

// Letters, digits, '-' and '_' only: a case named by a parameter may hold
// anything a path may not.
std::string Sanitized(const std::string& text) {
  // For example, "Sizes/Case.Runs/0" becomes "Sizes_Case_Runs_0".
  std::string out;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    out += plain ? c : '_';
  }
  return out;
}

// Removes (passed) or keeps and names (failed) the folders of one owner.
void Settle(Owner owner, bool passed) {
  std::vector<Folder> settled;
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    std::vector<Folder>& folders = Registry();
    std::vector<Folder> kept;
    // Matching by kind is enough because GoogleTest runs one case at a time: when a case ends, the
    // listed case folders are its own.
    for (Folder& folder : folders) (folder.owner == owner ? settled : kept).push_back(std::move(folder));
    folders = std::move(kept);
  }
  // Runs after the lock is released, so slow deletion does not hold up ScratchDir.
  for (const Folder& folder : settled) {
    if (passed) {
      // With an error code, a failed removal does not throw out of the listener.
      std::error_code ignored;
      fs::remove_all(folder.path, ignored);
    } else {
      std::fprintf(stderr, "scratch folder kept: %s\n", folder.path.string().c_str());
    }
  }
}

class ScratchFolderListener : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& info) override {
    Settle(Owner::kTestCase, !info.result()->Failed());
  }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override {
    Settle(Owner::kTestSuite, !suite.Failed());
  }
  void OnTestProgramEnd(const testing::UnitTest& unit) override { Settle(Owner::kProgram, unit.Passed()); }
};

}  // namespace

std::string ScratchDir(const std::string& tag) {
  const testing::UnitTest* unit = testing::UnitTest::GetInstance();
  std::string name = "wt_" + Sanitized(tag);
  Owner owner = Owner::kProgram;
  if (const testing::TestInfo* info = unit->current_test_info()) {
    name += "_" + Sanitized(info->test_suite_name()) + "_" + Sanitized(info->name());
    owner = Owner::kTestCase;
  } else if (const testing::TestSuite* suite = unit->current_test_suite()) {
    name += "_" + Sanitized(suite->name());
    owner = Owner::kTestSuite;
  }
  name += "_" + std::to_string(WT_PROCESS_ID());
  const fs::path base = fs::temp_directory_path();
  static int made = 0;
  for (;;) {
    fs::path dir;
    {
      std::lock_guard<std::mutex> lock(registryMutex);
      dir = base / (name + "_" + std::to_string(++made));
    }
    std::error_code error;
    // create_directory reports false for a folder that was there already: try the next count.
    if (fs::create_directory(dir, error)) {
      std::lock_guard<std::mutex> lock(registryMutex);
      Registry().push_back(Folder{dir, owner});
      return dir.string();
    }
    // Without this, a missing or unwritable temporary folder would keep the loop going forever.
    if (error) throw fs::filesystem_error("cannot make a scratch folder", dir, error);
  }
}

testing::TestEventListener* NewScratchFolderListener() { return new ScratchFolderListener; }

// Counts list entries, so a folder kept after a failure no longer counts.
int LiveScratchFolderCount() {
  std::lock_guard<std::mutex> lock(registryMutex);
  return static_cast<int>(Registry().size());
}
