/*
 * Checks how the helpers in tools/bgl/workers.h count workers, split items into ranges and pass on
 * an exception. The first test narrows the real CPU affinity through CpuAffinity, which reads the
 * mask once when built and writes that same mask back in Restore. The other two need no such
 * setup.
 */
#include "tools/bgl/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include <bitset>
#else
#include <sched.h>
#endif

namespace {

// The CPUs this process may run on, as taskset -c N or a container (or on
// Windows a job or the task manager) would set them.
class CpuAffinity {
 public:
#if defined(_WIN32)
  CpuAffinity() { GetProcessAffinityMask(GetCurrentProcess(), &all_, &system_); }
  unsigned Count() const { return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(all_).count()); }
  // x & (~x + 1) keeps the lowest set bit: 1100 & 0100 gives 0100, a single CPU.
  bool HoldToOne() const { return SetProcessAffinityMask(GetCurrentProcess(), all_ & (~all_ + 1)) != 0; }
  bool Restore() const { return SetProcessAffinityMask(GetCurrentProcess(), all_) != 0; }

 private:
  DWORD_PTR all_ = 0;
  DWORD_PTR system_ = 0;
#else
  CpuAffinity() {
    CPU_ZERO(&all_);
    // Pid 0 means the calling thread.
    sched_getaffinity(0, sizeof all_, &all_);
  }
  unsigned Count() const { return static_cast<unsigned>(CPU_COUNT(&all_)); }
  bool HoldToOne() const {
    // The search has no upper bound, so the mask must hold a CPU; the test asserts Count() >= 1
    // first.
    std::size_t first = 0;
    while (!CPU_ISSET(first, &all_)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
  }
  bool Restore() const { return sched_setaffinity(0, sizeof all_, &all_) == 0; }

 private:
  cpu_set_t all_;
#endif
};

TEST(Workers, TheDefaultIsTheCpusThisThreadMayRunOn) {
  const CpuAffinity affinity;
  ASSERT_GE(affinity.Count(), 1u);
  EXPECT_EQ(schedule::AvailableCpus(), affinity.Count());
  EXPECT_EQ(schedule::WorkerCount(0, 1000000), schedule::AvailableCpus());
  // Held to one CPU.
  ASSERT_TRUE(affinity.HoldToOne());
  // EXPECT goes on after a failure, so Restore below is still reached.
  EXPECT_EQ(schedule::AvailableCpus(), 1u);
  EXPECT_EQ(schedule::WorkerCount(0, 1000000), 1u);
  ASSERT_TRUE(affinity.Restore());
  // Asked for, and never more than there is work.
  EXPECT_EQ(schedule::WorkerCount(6, 1000000), 6u);
  EXPECT_EQ(schedule::WorkerCount(6, 2), 2u);
  // With no items the count is still one, not zero.
  EXPECT_EQ(schedule::WorkerCount(6, 0), 1u);
}

TEST(Workers, RangesCoverEveryItemOnceInOrder) {
  for (std::size_t count : {0u, 1u, 7u, 100u}) {
    for (unsigned workers : {1u, 3u, 8u}) {
      std::size_t next = 0;
      for (unsigned w = 0; w < workers; ++w) {
        const schedule::WorkRange r = schedule::RangeOfWorker(count, workers, w);
        // Each range must start where the last ended, which rules out gaps and overlaps. With 1
        // item and 8 workers, seven ranges are empty.
        EXPECT_EQ(r.first, next) << count << " " << workers << " " << w;
        EXPECT_LE(r.first, r.last);
        next = r.last;
      }
      EXPECT_EQ(next, count);
    }
  }
}

TEST(Workers, AFailureInAnyWorkerReachesTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(schedule::RunWorkers(4,
                                    [&](unsigned w) {
                                      ++ran;
                                      if (w == 2) throw std::runtime_error("worker 2");
                                    }),
               std::runtime_error);
  // Worker 2 counts itself before it throws, and its failure does not keep the others from
  // running.
  EXPECT_EQ(ran.load(), 4);
}

}  // namespace
