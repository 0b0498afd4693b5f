#pragma once

// The simulated host: a stand-in for the flight simulator that keeps a clock,
// the user's aircraft and every object the plug-in creates, moves them each
// frame, answers all 547 service table entries, checks what a real simulator
// would punish, and writes a JSON Lines trace of every call when it has a
// trace file (without one, no line is made at all).
//
// The table entries are plain functions without context, so one SimHost is
// a thread's current host at a time (the last constructed on that thread;
// see Current()): hosts on threads of their own do not meet. Entries called
// while no host is current do nothing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/host_types.h"
#include "sim/host/fault_log.h"
#include "sim/host/part_table.h"
#include "sim/host/service_table.h"

using namespace wt;

namespace sim {

struct UserAircraft {
  double latitudeDeg = 0.0;   // north positive
  double longitudeDeg = 0.0;  // east positive
  double altitudeFt = 0.0;
  double headingDeg = 0.0;  // clockwise from north
  double speedKnots = 0.0;  // 0: the user stands still
};

struct SimConfig {
  UserAircraft user;
  int32_t startSecondsOfDay = 12 * 3600;  // clock of frame 1
  int32_t referenceNumber = 0x5157;       // handed to DLLInitPrivate
  double failCreateRate = 0.0;            // 0..1: share of HostCreateObject calls that return null
  uint64_t seed = 1;
  std::optional<std::set<std::string>> knownModels;  // unset: every model title is known
  std::string tracePath;                             // empty: no trace file
  bool printFaults = true;                           // each fault also goes to stderr as it happens
};

// One object the host keeps.
struct SimObject {
  int number = 0;  // 0 the user's aircraft, then 1, 2, ... in creation order
  std::string model;
  std::string names[2];
  GeoPosition position{};  // longitude kept in 0..1296000
  Orientation orientation{};
  float speed = 0.0f;  // feet per second
  bool activated = false;
  bool alive = true;               // the host keeps live objects only; false only while one is destroyed
  PartTable parts;                 // which named parts are shown
  unsigned char* block = nullptr;  // 8-byte header + 12-byte record; the reference is block + 8
};

// Seconds of the day as HH:MM:SS.
std::string FormatClock(int32_t secondsOfDay);

class SimHost {
 public:
  explicit SimHost(SimConfig config);
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  static SimHost* Current();

  // The 547-entry table for DLLInitPrivate. Entries the plug-in must not use
  // report a fault when called.
  const ServiceEntry* Table() const;
  int32_t ReferenceNumber() const;

  // Frame control: frame 0 is load and registration.
  void BeginFrame(int frame);  // sets the frame number for the trace
  // Moves the clock on by stepSeconds (wrapping at 24 h) and every object
  // (and a flying user) along its orientation at its speed. The speed is
  // taken along the ground: each object goes speed x step feet along its
  // heading on the sphere and its altitude changes by that distance times
  // tan(pitch), falling when the pitch (nose down positive) is above 0.
  void Advance(double stepSeconds);
  // Sets the time of day (seconds, wrapped into 0..86400) as a user resetting the clock would.
  void SetClock(double secondsOfDay);
  // Puts the user's aircraft here, as a user moving it in the simulator's
  // map would: position, heading and speed as at the start of a run.
  void PlaceUser(const UserAircraft& place);
  int Frame() const;
  int32_t ClockSeconds() const;  // whole seconds of the time of day

  // Called once the plug-in is unloaded: every object still alive is a fault.
  void CheckUnload();

  // The live objects in creation order, the user's aircraft first. A
  // destroyed object is freed: only its number is remembered.
  const std::vector<SimObject*> Objects() const;
  // The live object of that number (0 the user's aircraft); null for a
  // destroyed object and a number never handed out.
  const SimObject* ObjectByNumber(int number) const;
  int CreatedCount() const;    // objects ever created (numbered 1..CreatedCount())
  int LiveCount() const;       // created and not destroyed
  int DestroyedCount() const;  // created and destroyed
  bool WasDestroyed(int number) const;
  // Bytes of memory the blocks of live objects hold (whole pages).
  std::size_t BlockBytesHeld() const;
  const std::vector<std::string>& Messages() const;
  const std::vector<Fault>& Faults() const;
  int FaultCount(const std::string& what) const;
  int FaultCount(FaultKind kind) const;
  // HostCreateObject calls refused: the model title is not known, or the failure was injected.
  int RefusedUnknownModel() const;
  int RefusedInjected() const;
  // Writes what is buffered of the trace to its file.
  void FlushTrace();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
