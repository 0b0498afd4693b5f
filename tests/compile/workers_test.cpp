#include "tools/bgl/workers.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(Workers, TheDefaultIsTheCpusThisThreadMayRunOn) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(schedule::AvailableCpus(), static_cast<unsigned>(CPU_COUNT(&all)));
  EXPECT_EQ(schedule::WorkerCount(0, 1000000), schedule::AvailableCpus());
  // Held to one CPU, as taskset -c N or a container would.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(schedule::AvailableCpus(), 1u);
  EXPECT_EQ(schedule::WorkerCount(0, 1000000), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  // Asked for, and never more than there is work.
  EXPECT_EQ(schedule::WorkerCount(6, 1000000), 6u);
  EXPECT_EQ(schedule::WorkerCount(6, 2), 2u);
  EXPECT_EQ(schedule::WorkerCount(6, 0), 1u);
}

TEST(Workers, RangesCoverEveryItemOnceInOrder) {
  for (std::size_t count : {0u, 1u, 7u, 100u}) {
    for (unsigned workers : {1u, 3u, 8u}) {
      std::size_t next = 0;
      for (unsigned w = 0; w < workers; ++w) {
        const schedule::WorkRange r = schedule::RangeOfWorker(count, workers, w);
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
  EXPECT_EQ(ran.load(), 4);
}

}  // namespace
