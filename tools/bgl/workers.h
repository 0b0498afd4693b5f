#pragma once

// Worker threads of the tools: as many as the CPUs this process may run on
// (its CPU affinity, as taskset or a container sets it), or as asked.

#include <cstddef>
#include <functional>

namespace schedule {

// The CPUs this process may run on (at least 1).
unsigned AvailableCpus();

// requested when it is not 0, else AvailableCpus(); never more than `work`
// items to share out, never less than 1.
unsigned WorkerCount(unsigned requested, std::size_t work);

// Runs body(worker) for worker 0..workers-1 on threads of their own (the
// first on the calling thread) and waits for all. An exception in any body
// is raised again here once all have ended.
void RunWorkers(unsigned workers, const std::function<void(unsigned worker)>& body);

// The half-open range of items [first, last) of worker w when `count` items
// are shared out in contiguous runs among `workers`.
struct WorkRange {
  std::size_t first = 0;
  std::size_t last = 0;
};
WorkRange RangeOfWorker(std::size_t count, unsigned workers, unsigned worker);

}  // namespace schedule
