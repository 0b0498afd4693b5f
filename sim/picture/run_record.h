#pragma once

// A run as the pictures need it: per aircraft the moments at which its motion
// changed. Between two kept moments the host carried the aircraft on one
// course at one speed, so a straight line between them is its path; a
// re-placement (the plug-in setting a new position) starts a new piece.
//
// RunRecorder takes the host's objects frame by frame and keeps only those
// moments, so a day-long run costs a few thousand points per aircraft at most.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/picture/phase.h"
#include "sim/picture/sample.h"

namespace sim {

struct Keyframe {
  int frame = 0;  // 0 is the first frame of the run
  double latitudeDeg = 0, longitudeDeg = 0, altitudeFt = 0;
  double headingRad = 0, pitchRad = 0;
  float speedFtPerSecond = 0;
  Phase phase = Phase::kCruise;
};

// How a piece of track began.
enum class PieceStart {
  kAppeared = 0,  // first seen, or seen again after an absence
  kReplaced = 1,  // the plug-in moved it to a new place (start of an approach, a taxi path, parked high)
  kRebuilt = 2,   // a rebuild recreated it somewhere else than where it was
};

struct TrackPiece {
  PieceStart start = PieceStart::kAppeared;
  std::vector<Keyframe> points;  // never empty
};

// One aircraft: every object that carried the tail number, one after the other.
struct AircraftTrack {
  std::string tail, model;
  std::vector<TrackPiece> pieces;
  bool arrives = false;     // flies an approach during the run
  bool aliveAtEnd = false;  // an object of it existed on the last frame
};

struct RunRecord {
  int32_t firstClock = 0;    // seconds of the day of the first frame
  double stepSeconds = 1.0;  // simulated time between frames
  int frames = 0;
  std::vector<int> rebuildFrames;       // frames on which the plug-in destroyed or created objects
  std::vector<AircraftTrack> aircraft;  // the user's aircraft excluded
  std::vector<Keyframe> user;           // the user's aircraft

  double SecondsAt(double frame) const { return frame * stepSeconds; }
  // Seconds of the day at a frame, wrapped into 0..86400.
  double ClockAt(double frame) const;
  int LastFrame() const { return frames > 0 ? frames - 1 : 0; }
};

class RunRecorder {
 public:
  // Phases are told with these airports; frames are stepSeconds apart, the first at startClock
  // (seconds of the day; the clock of the first frame added takes its place).
  RunRecorder(std::vector<MapAirport> airports, double stepSeconds, int32_t startClock = 0);

  // The names the host gave an object (before the frame in which it first appears).
  void NameObject(int object, const std::string& tail, const std::string& model);
  // The objects alive at the end of the next frame.
  void AddFrame(int32_t clock, const std::vector<ObjectSample>& objects);
  RunRecord Finish();

 private:
  struct Stream {
    std::size_t track = 0;
    Keyframe last;
    bool lastKept = false;
    int lastKeptFrame = 0;
  };
  struct Names {
    std::string tail, model;
  };

  Keyframe KeyframeOf(const ObjectSample& sample, int frame) const;
  void Continue(Stream& stream, const Keyframe& next, PieceStart ifMoved);
  void Keep(Stream& stream, const Keyframe& point);
  void StartPiece(Stream& stream, const Keyframe& point, PieceStart start);
  void Close(Stream& stream);
  std::size_t TrackFor(const std::string& tail, const std::string& model);

  std::vector<MapAirport> airports_;
  RunRecord run_;
  std::unordered_map<int, Names> names_;
  std::unordered_map<int, Stream> streams_;  // object number -> its stream, while alive
  std::vector<bool> trackLive_;              // per track: an object feeds it now
  std::multimap<std::string, std::size_t> tracksByTail_;
  bool userSeen_ = false;
  Stream user_;  // its points go to run_.user
  int keepEveryFrames_ = 300;
};

}  // namespace sim
