/*
 * Spreads work over threads, with the calling thread as worker 0. WorkerCount settles how many
 * workers there are, RunWorkers calls the body once for each worker number, and RangeOfWorker
 * gives the slice of items for a number. The slices join up only if each worker passes the same
 * item and worker counts. An exception from the body is held until the other workers have finished
 * and is then thrown in the calling thread.
 */
#include "tools/bgl/workers.h"

#include <algorithm>
#include <exception>
#include <vector>

#if defined(_WIN32)
#include <bitset>

#include "tools/platform/windows_api.h"
#else
#include <sched.h>

#include <thread>
#endif

namespace schedule {
namespace {

#if defined(_WIN32)
unsigned CpusOfAffinity() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<unsigned>(info.dwNumberOfProcessors);
}

// The MinGW runtime of the Windows build has no std::thread: the workers are
// threads of the C runtime, which keeps its per-thread state right.
struct ThreadStart {
  const std::function<void(unsigned)>* body;
  unsigned worker;
};

unsigned __stdcall RunThread(void* argument) {
  const auto* start = static_cast<const ThreadStart*>(argument);
  (*start->body)(start->worker);
  return 0;
}

// Runs body(1) .. body(count - 1) on threads of their own and body(0) here.
void RunOnThreads(unsigned count, const std::function<void(unsigned)>& body) {
  std::vector<ThreadStart> starts;
  // Threads keep pointers to these elements, so the vector must not reallocate while it is filled.
  starts.reserve(count);
  std::vector<HANDLE> threads;
  for (unsigned w = 1; w < count; ++w) {
    starts.push_back(ThreadStart{&body, w});
    const uintptr_t handle = _beginthreadex(nullptr, 0, &RunThread, &starts.back(), 0, nullptr);
    if (handle == 0) {
      body(w);  // no thread to be had: this one does the work
    } else {
      threads.push_back(reinterpret_cast<HANDLE>(handle));
    }
  }
  if (count > 0) body(0);
  for (HANDLE thread : threads) {
    // Each thread reads starts and body until it ends, so both must outlive this wait.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
}
#else
unsigned CpusOfAffinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// Runs body(1) .. body(count - 1) on threads of their own and body(0) here.
void RunOnThreads(unsigned count, const std::function<void(unsigned)>& body) {
  std::vector<std::thread> threads;
  threads.reserve(count > 0 ? count - 1 : 0);
  for (unsigned w = 1; w < count; ++w) threads.emplace_back(body, w);
  if (count > 0) body(0);
  for (std::thread& t : threads) t.join();
}
#endif

}  // namespace

unsigned AvailableCpus() { return std::max(1u, CpusOfAffinity()); }

unsigned WorkerCount(unsigned requested, std::size_t work) {
  const unsigned wanted = requested != 0 ? requested : AvailableCpus();
  // No work still gives one worker, and more workers than items are never started.
  const std::size_t limited = std::min<std::size_t>(wanted, std::max<std::size_t>(work, 1));
  return static_cast<unsigned>(std::max<std::size_t>(limited, 1));
}

void RunWorkers(unsigned workers, const std::function<void(unsigned worker)>& body) {
  // One slot for each worker, so the threads store their failures without a lock.
  std::vector<std::exception_ptr> failures(workers);
  const std::function<void(unsigned)> guarded = [&](unsigned worker) {
    try {
      // An exception that left a thread's function would end the program.
      body(worker);
    } catch (...) {
      failures[worker] = std::current_exception();
    }
  };
  RunOnThreads(workers, guarded);
  // If several workers failed, the one with the lowest number is reported.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

WorkRange RangeOfWorker(std::size_t count, unsigned workers, unsigned worker) {
  // Rounded up: 10 items for 4 workers give chunks of 3, 3, 3 and 1. With 5 items the last
  // worker's range is empty, as min holds both ends to count.
  const std::size_t chunk = (count + workers - 1) / std::max(workers, 1u);
  const std::size_t first = std::min(count, chunk * worker);
  return WorkRange{first, std::min(count, first + chunk)};
}

}  // namespace schedule
