/*
 * Keeps a run's faults and ties each kind to its name and exit status. Add stores the kind
 * together with its name and can print the fault at once, so Count gives the same answer by kind
 * or by name. The exit status for a name comes from first finding the kind that bears it.
 */
#include "sim/host/fault_log.h"

#include <cstdio>

#include "diag/clock_text.h"

namespace sim {
namespace {

// FaultExitCode by name searches only this list: a kind left out would give 1 instead of its own
// status.
constexpr FaultKind kAllKinds[] = {
    FaultKind::kUnknownReference, FaultKind::kDestroyedReference, FaultKind::kDestroyWithoutZeroedWord,
    FaultKind::kUnusedEntry,      FaultKind::kAliveAtUnload,      FaultKind::kNonFiniteValue};

// Seconds of the day as HH:MM:SS.
std::string ClockOf(int32_t secondsOfDay) {
  // The addition brings times before midnight into the day: -30 becomes 86370, which is 23:59:30.
  const int32_t s = ((secondsOfDay % 86400) + 86400) % 86400;
  return wt::ClockText(static_cast<uint32_t>(s));
}

}  // namespace

const char* FaultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kUnknownReference:
      return kFaultUnknownReference;
    case FaultKind::kDestroyedReference:
      return kFaultDestroyedReference;
    case FaultKind::kDestroyWithoutZeroedWord:
      return kFaultDestroyWithoutZeroedWord;
    case FaultKind::kUnusedEntry:
      return kFaultUnusedEntry;
    case FaultKind::kAliveAtUnload:
      return kFaultAliveAtUnload;
    case FaultKind::kNonFiniteValue:
      return kFaultNonFiniteValue;
  }
  // Reached only by a value outside the enumeration.
  return "";
}

int FaultExitCode(FaultKind kind) {
  switch (kind) {
    case FaultKind::kUnknownReference:
      return 10;
    case FaultKind::kDestroyedReference:
      return 11;
    case FaultKind::kDestroyWithoutZeroedWord:
      return 12;
    case FaultKind::kUnusedEntry:
      return 13;
    case FaultKind::kAliveAtUnload:
      return 14;
    case FaultKind::kNonFiniteValue:
      return 15;
  }
  return 1;
}

int FaultExitCode(const std::string& what) {
  for (const FaultKind kind : kAllKinds) {
    if (what == FaultName(kind)) return FaultExitCode(kind);
  }
  return 1;
}

// The returned reference points into faults_, so it holds only until a later Add makes the vector
// grow.
const Fault& FaultLog::Add(FaultKind kind, int frame, int32_t clock, std::string detail, bool print) {
  faults_.push_back(Fault{frame, clock, FaultName(kind), std::move(detail), kind});
  const Fault& fault = faults_.back();
  if (print) {
    std::fprintf(stderr, "wendrel-sim: fault in frame %d at %s: %s: %s\n", frame, ClockOf(clock).c_str(),
                 fault.what.c_str(), fault.detail.c_str());
  }
  return fault;
}

int FaultLog::Count(FaultKind kind) const {
  int count = 0;
  for (const Fault& fault : faults_) count += fault.kind == kind ? 1 : 0;
  return count;
}

int FaultLog::Count(const std::string& what) const {
  int count = 0;
  for (const Fault& fault : faults_) count += fault.what == what ? 1 : 0;
  return count;
}

}  // namespace sim
