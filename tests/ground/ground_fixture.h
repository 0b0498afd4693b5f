#pragma once

// An in-process simulated host with one object, a taxi path list built in
// code, and the trace read back as JSON for the ground sequence tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/record_lookup.h"
#include "data/record_storage.h"
#include "data/records.h"
#include "host/host_services.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"

using namespace wt;

namespace ground_test {

using Json = nlohmann::json;

inline constexpr double kTolerance = 1e-9;

struct NodeValues {
  uint16_t kind = 0;
  double heading = 0.0;  // radians
  double length = 0.0;   // feet
  double latitude = 0.0;
  double longitude = 0.0;
};

// Taxi paths in file order, as the ground sequences look them up (by walking).
class PathList {
 public:
  PathList() { paths_.reserve(kCapacity); }

  // The path added; it keeps its address for the list's life.
  TaxiPath* Add(const char* icao, char code, uint16_t flightNumber, double latitude, double longitude,
                const std::vector<NodeValues>& nodes) {
    if (paths_.size() == kCapacity) throw std::length_error("PathList holds at most 64 paths");
    TaxiNode* block = nodes.empty() ? nullptr : storage_.Allocate<TaxiNode>(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      block[i] = TaxiNode{nodes[i].kind,     0, nodes[i].heading, nodes[i].length, nodes[i].latitude,
                          nodes[i].longitude};
    }
    TaxiPath path{};
    std::memcpy(path.icao, icao, std::min<std::size_t>(std::strlen(icao), 4));
    path.pathCode = code;
    path.flightNumber = flightNumber;
    path.latitude = latitude;
    path.longitude = longitude;
    path.nodes = block;
    path.nodeCount = static_cast<uint32_t>(nodes.size());
    paths_.push_back(path);
    return &paths_.back();
  }
  TaxiPathSet Set() const { return TaxiPathSet{paths_}; }
  const std::vector<TaxiPath>& Records() const { return paths_; }
  // Starts a new list; the nodes of the old one stay with the storage.
  void Clear() { paths_.clear(); }

 private:
  static constexpr std::size_t kCapacity = 64;
  RecordStorage storage_;
  std::vector<TaxiPath> paths_;
};

// The reference point and three nodes of a path used throughout: headings
// and end points are made up, the sequences take them as given.
inline constexpr double kRefLat = 180000.0;  // 50 degrees north
inline constexpr double kRefLon = 36000.0;   // 10 degrees east
inline std::vector<NodeValues> ThreeNodes(uint16_t firstKind = 0) {
  return {
      {firstKind, 1.2, 4000.0, 180010.0, 36060.0},
      {0, 2.0, 600.0, 180005.0, 36070.0},
      {0, 3.5, 300.0, 180001.0, 36068.0},
  };
}

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tracePath_ = ScratchDir("ground_trace") + "/trace.jsonl";
    sim::SimConfig config;
    config.tracePath = tracePath_;
    config.printFaults = false;
    sim_ = std::make_unique<sim::SimHost>(config);
    host_.Install(sim_->Table(), sim_->ReferenceNumber());
    sim_->BeginFrame(1);
  }

  void TearDown() override {
    for (void* block : blocks_) {
      std::memset(block, 0, 4);
      host_.HostDestroyObject(block);
    }
    EXPECT_TRUE(sim_->Faults().empty()) << sim_->Faults().front().what;
  }

  ObjectRef NewObject(const GeoPosition& at = {}) {
    void* block = host_.HostCreateObject("Test Model");
    blocks_.push_back(block);
    ObjectRef ref = static_cast<unsigned char*>(block) + kObjectRefOffset;
    host_.HostSetPosition(ref, at);
    return ref;
  }

  // Every trace line so far; the lines are read and parsed once, as the trace grows.
  const std::vector<Json>& Trace() {
    sim_->FlushTrace();
    std::ifstream in(tracePath_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(traceRead_));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
      if (end > from) traceLines_.push_back(Json::parse(text.substr(from, end - from)));
      from = end + 1;
    }
    traceRead_ += from;  // a line not yet finished is read again next time
    return traceLines_;
  }
  size_t Mark() { return Trace().size(); }
  // The calls of the given name after the mark, in order.
  std::vector<Json> Calls(const std::string& name, size_t from = 0) {
    const std::vector<Json>& all = Trace();
    std::vector<Json> out;
    for (size_t i = from; i < all.size(); ++i) {
      if (all[i].value("call", "") == name) out.push_back(all[i]);
    }
    return out;
  }
  // Every call name after the mark, in order.
  std::vector<std::string> CallNames(size_t from) {
    const std::vector<Json>& all = Trace();
    std::vector<std::string> out;
    for (size_t i = from; i < all.size(); ++i) {
      if (all[i].contains("call")) out.push_back(all[i]["call"].get<std::string>());
    }
    return out;
  }

  // One frame of the host: the clock and every object move on by a second.
  void NextFrame(int frame) {
    sim_->Advance(1.0);
    sim_->BeginFrame(frame);
  }

  std::unique_ptr<sim::SimHost> sim_;
  HostServices host_;
  std::string tracePath_;
  std::size_t traceRead_ = 0;  // bytes of the trace parsed into traceLines_
  std::vector<Json> traceLines_;
  std::vector<void*> blocks_;
};

inline GeoPosition PositionOf(const Json& array) {
  return GeoPosition{array.at(0).get<double>(), array.at(1).get<double>(), array.at(2).get<double>()};
}

inline void ExpectPosition(const Json& array, const GeoPosition& expected) {
  ASSERT_EQ(array.size(), 3u);
  EXPECT_NEAR(array[0].get<double>(), expected.latitude, kTolerance);
  EXPECT_NEAR(array[1].get<double>(), expected.longitude, kTolerance);
  EXPECT_NEAR(array[2].get<double>(), expected.altitude, kTolerance);
}

inline void ExpectOrientation(const Json& array, const Orientation& expected) {
  ASSERT_EQ(array.size(), 3u);
  EXPECT_NEAR(array[0].get<double>(), expected.pitch, kTolerance);
  EXPECT_NEAR(array[1].get<double>(), expected.heading, kTolerance);
  EXPECT_NEAR(array[2].get<double>(), expected.bank, kTolerance);
}

}  // namespace ground_test
