#include "tools/bgl/workers.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace schedule {

unsigned AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned WorkerCount(unsigned requested, std::size_t work) {
  const unsigned wanted = requested != 0 ? requested : AvailableCpus();
  const std::size_t limited = std::min<std::size_t>(wanted, std::max<std::size_t>(work, 1));
  return static_cast<unsigned>(std::max<std::size_t>(limited, 1));
}

void RunWorkers(unsigned workers, const std::function<void(unsigned worker)>& body) {
  std::vector<std::exception_ptr> failures(workers);
  auto guarded = [&](unsigned worker) {
    try {
      body(worker);
    } catch (...) {
      failures[worker] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers > 0 ? workers - 1 : 0);
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(guarded, w);
  if (workers > 0) guarded(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

WorkRange RangeOfWorker(std::size_t count, unsigned workers, unsigned worker) {
  const std::size_t chunk = (count + workers - 1) / std::max(workers, 1u);
  const std::size_t first = std::min(count, chunk * worker);
  return WorkRange{first, std::min(count, first + chunk)};
}

}  // namespace schedule
