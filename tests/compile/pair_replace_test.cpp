// Replacing a data set's pair: a rename that fails, a process stopped at any
// moment of the replacement, writers at the same time, what killed writes
// leave, and the stamp that shows a pair from two writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "test_support/scratch_dir.h"
#include "tools/bgl/check_findings.h"
#include "tools/bgl/dump_loading.h"
#include "tools/bgl_writer/bgl_writer.h"
#include "tools/bgl_writer/data_set_write.h"
#include "tools/bgl_writer/folder_lock.h"
#include "tools/bgl_writer/pair_journal.h"
#include "tools/bgl_writer/pair_recovery.h"
#include "tools/bgl_writer/pair_stamp.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// One small pair per name: an airport and a taxi path at it.
struct Pair {
  bgl::TrafficFile traffic;
  bgl::TaxiFile taxi;
};

Pair PairAt(const std::string& icao) {
  Pair pair;
  pair.traffic.airports.push_back({icao, bgl::RawLatitude(47.0), bgl::RawLongitude(8.0), 400});
  bgl::TaxiPath path;
  path.icao = icao;
  path.nodes.push_back({});
  pair.taxi.paths.push_back(path);
  return pair;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PairBytes {
  std::string traffic;
  std::string taxi;
  bool operator==(const PairBytes&) const = default;
};

PairBytes ReadPair(const fs::path& root) {
  return {Read(root / "database" / "traffic.bgl"), Read(root / "database" / "taxipark.bgl")};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

const std::set<std::string> kOnlyThePair = {"taxipark.bgl", "traffic.bgl"};

// File operations that fail one rename, and (where a process can be forked)
// stop the process at one operation as a kill would: no clean-up runs.
class TestFiles : public bgl::FileOperations {
 public:
  int failRename = 0;  // the rename (counted from 1) that fails
  int stopAt = 0;      // the operation (counted from 1) at which the process ends
  int operations = 0;
  int renames = 0;

  bool Replace(const std::string& from, const std::string& to, std::string* reason) override {
    Step();
    if (++renames == failRename) {
      *reason = "refused by the test";
      return false;
    }
    return FileOperations::Replace(from, to, reason);
  }
  bool KeepCopy(const std::string& existing, const std::string& name, std::string* reason) override {
    Step();
    return FileOperations::KeepCopy(existing, name, reason);
  }
  void Remove(const std::string& path) override {
    Step();
    FileOperations::Remove(path);
  }

 private:
  void Step() {
#if !defined(_WIN32)
    if (++operations == stopAt) _exit(kStopped);
#endif
  }

 public:
  static constexpr int kStopped = 77;
};

class PairReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(ScratchDir("pair")) / "root";
    const fs::path scratch = root_.parent_path();
    oldPair_ = Written(scratch / "old", PairAt("LSZH"));
    newPair_ = Written(scratch / "new", PairAt("LSGG"));
  }

  static PairBytes Written(const fs::path& root, const Pair& pair) {
    bgl::SaveDataSet(root.string(), pair.traffic, pair.taxi);
    return ReadPair(root);
  }

  void WriteOld() { bgl::SaveDataSet(root_.string(), PairAt("LSZH").traffic, PairAt("LSZH").taxi); }

  fs::path Database() const { return root_ / "database"; }

  fs::path root_;
  PairBytes oldPair_, newPair_;
};

// A pair half replaced: the taxi path file's rename fails after the traffic
// file went in. The old traffic file is put back and the error says so.
TEST_F(PairReplace, ASecondRenameThatFailsPutsTheOldTrafficFileBack) {
  WriteOld();
  TestFiles files;
  files.failRename = 3;  // the journal, the traffic file, then the taxi path file
  bgl::DataSetWriteSettings settings;
  settings.files = &files;
  const Pair next = PairAt("LSGG");
  try {
    bgl::SaveDataSet(root_.string(), next.traffic, next.taxi, settings);
    FAIL() << "the write went through";
  } catch (const bgl::PairWriteError& e) {
    EXPECT_TRUE(e.PreviousPairKept());
    EXPECT_NE(
        std::string(e.what()).find("taxipark.bgl in place: refused by the test; the previous pair is back"),
        std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ReadPair(root_), oldPair_);
  EXPECT_EQ(Names(Database()), kOnlyThePair);
  // Any other rename failing leaves the old pair too, and the message true.
  for (int fail : {1, 2}) {
    TestFiles other;
    other.failRename = fail;
    settings.files = &other;
    try {
      bgl::SaveDataSet(root_.string(), next.traffic, next.taxi, settings);
      FAIL() << "the write went through";
    } catch (const bgl::PairWriteError& e) {
      EXPECT_TRUE(e.PreviousPairKept()) << e.what();
    }
    EXPECT_EQ(ReadPair(root_), oldPair_) << "rename " << fail;
    EXPECT_EQ(Names(Database()), kOnlyThePair) << "rename " << fail;
  }
}

TEST_F(PairReplace, BothFilesCarryOnePairIdThatFollowsFromTheirBytes) {
  WriteOld();
  const auto traffic = bgl::ReadPairStamp((Database() / "traffic.bgl").string());
  const auto taxi = bgl::ReadPairStamp((Database() / "taxipark.bgl").string());
  ASSERT_TRUE(traffic && taxi);
  EXPECT_EQ(*traffic, *taxi);
  // The same pair written again is the same bytes, stamp and all.
  WriteOld();
  EXPECT_EQ(ReadPair(root_), oldPair_);
  EXPECT_NE(bgl::ReadPairStamp((root_.parent_path() / "new" / "database" / "traffic.bgl").string()), traffic);
}

TEST_F(PairReplace, CheckFindsAPairFromTwoWrites) {
  WriteOld();
  const std::string oldTaxi = oldPair_.taxi;
  bgl::SaveDataSet(root_.string(), PairAt("LSGG").traffic, PairAt("LSGG").taxi);
  auto codes = [this] {
    std::vector<std::string> found;
    for (const auto& f : bgl_cli::CheckDataSet(bgl_cli::LoadDataSet(root_.string())))
      if (f.code == "mixed-pair") found.push_back(f.problem);
    return found;
  };
  EXPECT_TRUE(codes().empty());
  const bgl::Bytes handMade = bgl::WriteTaxiFile(PairAt("LSGG").taxi);
  const std::string unstamped(handMade.begin(), handMade.end());
  struct Case {
    const char* name;
    std::string taxi;
    const char* problem;
  };
  const Case cases[] = {
      {"the other write's taxi path file", oldTaxi, "the two files come from two different writes"},
      {"a taxi path file without a stamp", unstamped, "taxipark.bgl carries no pair stamp"},
  };
  for (const Case& c : cases) {
    std::ofstream(Database() / "taxipark.bgl", std::ios::binary) << c.taxi;
    const auto found = codes();
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_NE(found[0].find(c.problem), std::string::npos) << c.name << ": " << found[0];
  }
  // A pair that neither file of is stamped (written by hand) is not judged.
  bgl::SaveFile((Database() / "traffic.bgl").string(), bgl::WriteTrafficFile(PairAt("LSGG").traffic));
  EXPECT_TRUE(codes().empty());
}

TEST_F(PairReplace, WhatKilledWritesLeftIsRemovedAndNothingElse) {
  WriteOld();
  const std::vector<std::string> leftovers = {"traffic.bgl.new-4242-0", "taxipark.bgl.new-4242-1",
                                              "traffic.bgl.old-4242-2", "pair-replace.journal.new-4242-0"};
  const std::vector<std::string> kept = {"traffic.bgl.new-copy", "traffic.bgl.old-1-", "notes.txt"};
  for (const auto& name : leftovers) std::ofstream(Database() / name) << "x";
  for (const auto& name : kept) std::ofstream(Database() / name) << "x";
  const bgl::FolderRecovery recovery = bgl::RecoverDataSet(root_.string());
  ASSERT_EQ(recovery.notes.size(), 1u);
  EXPECT_NE(recovery.notes[0].find("removed 4 files that interrupted writes had left"), std::string::npos);
  std::set<std::string> expected = kOnlyThePair;
  expected.insert(kept.begin(), kept.end());
  EXPECT_EQ(Names(Database()), expected);
}

TEST_F(PairReplace, AJournalNamingOtherFilesIsNotFollowed) {
  WriteOld();
  std::ofstream(root_ / "precious.txt") << "mine";
  const std::vector<std::string> journals = {
      "wendrel-bgl pair replacement\ndirection forward\npair 0000000000000001\n"
      "traffic.bgl ../precious.txt -\ntaxipark.bgl taxipark.bgl.new-1-1 -\n",
      "wendrel-bgl pair replacement\ndirection back\npair 0000000000000001\n"
      "traffic.bgl traffic.bgl.new-1-0 ../../precious.txt\ntaxipark.bgl taxipark.bgl.new-1-1 -\n",
      "something else entirely\n",
  };
  for (const std::string& text : journals) {
    std::ofstream(Database() / bgl::kJournalName, std::ios::binary) << text;
    const bgl::FolderRecovery recovery = bgl::RecoverDataSet(root_.string());
    EXPECT_NE(recovery.problem.find("is not a journal this tool wrote"), std::string::npos)
        << recovery.problem;
    EXPECT_EQ(Read(root_ / "precious.txt"), "mine");
    EXPECT_EQ(ReadPair(root_), oldPair_);
  }
  // A write refuses to go on over it.
  EXPECT_THROW(WriteOld(), bgl::PairWriteError);
}

TEST_F(PairReplace, ADataFileThatIsASymbolicLinkIsRefused) {
  WriteOld();
  const fs::path elsewhere = root_.parent_path() / "elsewhere.bgl";
  fs::rename(Database() / "traffic.bgl", elsewhere);
  std::error_code error;
  fs::create_symlink(elsewhere, Database() / "traffic.bgl", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  try {
    bgl::SaveDataSet(root_.string(), PairAt("LSGG").traffic, PairAt("LSGG").taxi);
    FAIL() << "the write went through";
  } catch (const bgl::PairWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("traffic.bgl is a symbolic link"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_symlink(Database() / "traffic.bgl"));
  EXPECT_EQ(Read(elsewhere), oldPair_.traffic);
  EXPECT_EQ(Read(Database() / "taxipark.bgl"), oldPair_.taxi);
}

TEST_F(PairReplace, ASecondWriterIsRefusedWhenAskedNotToWait) {
  WriteOld();
  bgl::FolderLock held;
  ASSERT_EQ(held.Acquire(Database().string(), false), bgl::FolderLock::Outcome::kHeld);
  bgl::DataSetWriteSettings settings;
  settings.waitForOtherWrites = false;
  try {
    bgl::SaveDataSet(root_.string(), PairAt("LSGG").traffic, PairAt("LSGG").taxi, settings);
    FAIL() << "the write went through";
  } catch (const bgl::PairWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("is being written by another run"), std::string::npos) << e.what();
  }
  held.Release();
  EXPECT_EQ(ReadPair(root_), oldPair_);
  EXPECT_EQ(Names(Database()), kOnlyThePair);
}

#if !defined(_WIN32)

// Runs body in a child process; its exit status.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process stopped before, between or after any of the operations of a
// replacement (and of putting back a failed one) leaves a folder that the
// next run brings to the old pair or the new one, never one of each, and
// with nothing else left in it.
TEST_F(PairReplace, AProcessStoppedAtAnyOperationLeavesOnePairOrTheOther) {
  for (int failRename : {0, 3}) {
    bool ended = false;
    for (int stopAt = 1; !ended && stopAt < 40; ++stopAt) {
      fs::remove_all(root_);
      WriteOld();
      const Pair next = PairAt("LSGG");
      const int status = InChild([&] {
        TestFiles files;
        files.failRename = failRename;
        files.stopAt = stopAt;
        bgl::DataSetWriteSettings settings;
        settings.files = &files;
        try {
          bgl::SaveDataSet(root_.string(), next.traffic, next.taxi, settings);
        } catch (const bgl::PairWriteError&) {
          _exit(1);
        }
      });
      ended = status != TestFiles::kStopped;
      const std::string where =
          "rename " + std::to_string(failRename) + " failing, stopped at operation " + std::to_string(stopAt);
      const bgl::FolderRecovery recovery = bgl::RecoverDataSet(root_.string());
      EXPECT_TRUE(recovery.problem.empty()) << where << ": " << recovery.problem;
      const PairBytes found = ReadPair(root_);
      EXPECT_TRUE(found == oldPair_ || found == newPair_) << where;
      // A write that ran to its end after its failed rename put the old pair back.
      if (ended && failRename != 0) {
        EXPECT_EQ(found, oldPair_) << where;
      }
      EXPECT_EQ(Names(Database()), kOnlyThePair) << where;
    }
    EXPECT_TRUE(ended) << "the write never ran to its end";
  }
}

TEST_F(PairReplace, AKilledHolderLeavesTheLockFree) {
  WriteOld();
  const int status = InChild([&] {
    bgl::FolderLock lock;
    if (lock.Acquire(Database().string(), false) != bgl::FolderLock::Outcome::kHeld) _exit(1);
    _exit(TestFiles::kStopped);  // no release
  });
  ASSERT_EQ(status, TestFiles::kStopped);
  bgl::FolderLock lock;
  EXPECT_EQ(lock.Acquire(Database().string(), false), bgl::FolderLock::Outcome::kHeld);
}

// Writers at the same time take turns: each ends, and the pair is one of theirs.
TEST_F(PairReplace, WritersAtTheSameTimeLeaveOneOfTheirPairs) {
  const std::vector<std::string> codes = {"LSZH", "LSGG", "LFSB", "LSZB", "LSZA", "LSGS"};
  std::vector<PairBytes> pairs;
  for (const auto& code : codes) pairs.push_back(Written(root_.parent_path() / code, PairAt(code)));
  for (int round = 0; round < 5; ++round) {
    std::vector<pid_t> children;
    for (const auto& code : codes) {
      const pid_t child = fork();
      if (child == 0) {
        try {
          for (int i = 0; i < 5; ++i)
            bgl::SaveDataSet(root_.string(), PairAt(code).traffic, PairAt(code).taxi);
        } catch (const std::exception&) {
          _exit(1);
        }
        _exit(0);
      }
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const PairBytes found = ReadPair(root_);
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), found), pairs.end()) << "round " << round;
    EXPECT_EQ(Names(Database()), kOnlyThePair);
  }
}

#endif

}  // namespace
