#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the simulated host reports when the plug-in does what a real
// simulator would punish: the kinds, their names in the trace and the
// summary, the exit status wendrel-sim --strict gives for each, and the log.

namespace sim {

enum class FaultKind {
  kUnknownReference,          // a reference that names no object of this host
  kDestroyedReference,        // an object already destroyed
  kDestroyWithoutZeroedWord,  // a block handed back with its first word not zeroed
  kUnusedEntry,               // an entry the plug-in must not call
  kAliveAtUnload,             // an object never destroyed when the plug-in is unloaded
  kNonFiniteValue,            // a position, orientation, speed or vector that is not a finite number
};

// "unknown-reference", "destroyed-reference", "destroy-without-zeroed-word",
// "unused-entry", "alive-at-unload", "non-finite-value".
const char* FaultName(FaultKind kind);

// The exit status of wendrel-sim --strict for a fault of the kind: 10..15.
int FaultExitCode(FaultKind kind);
// The same for a kind by its name; 1 for a name that is no kind.
int FaultExitCode(const std::string& what);

// The names, as the trace and the tests spell them.
inline constexpr const char* kFaultUnknownReference = "unknown-reference";
inline constexpr const char* kFaultDestroyedReference = "destroyed-reference";
inline constexpr const char* kFaultDestroyWithoutZeroedWord = "destroy-without-zeroed-word";
inline constexpr const char* kFaultUnusedEntry = "unused-entry";
inline constexpr const char* kFaultAliveAtUnload = "alive-at-unload";
inline constexpr const char* kFaultNonFiniteValue = "non-finite-value";

struct Fault {
  int frame = 0;
  int32_t clock = 0;  // seconds of the day
  std::string what;   // FaultName(kind)
  std::string detail;
  FaultKind kind = FaultKind::kUnknownReference;
};

// Every fault of a run, in the order they happened.
class FaultLog {
 public:
  // Records the fault and, when print, writes it to stderr as it happens.
  const Fault& Add(FaultKind kind, int frame, int32_t clock, std::string detail, bool print);

  const std::vector<Fault>& Faults() const { return faults_; }
  int Count(FaultKind kind) const;
  int Count(const std::string& what) const;

 private:
  std::vector<Fault> faults_;
};

}  // namespace sim
