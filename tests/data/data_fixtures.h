#pragma once

#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data/load_report.h"
#include "data/traffic_lists.h"
#include "tools/bgl_writer/bgl_writer.h"

using namespace wt;

// Small data files built in code with the writer, and helpers to load them.
namespace fixture {

// Three airports, two aircraft, three plans of two legs and two cell
// schedules of two entries.
bgl::TrafficFile SmallTraffic();
// Count paths of two nodes each, for KSEA flight number 100 + i.
bgl::TaxiFile SmallTaxi(int count);

// Writes bytes to a file named name in the test's working folder; returns its path.
std::string Save(const std::string& name, const bgl::Bytes& bytes);

// Loads bytes from memory with the readers (no messages, no progress text).
LoadStatus ReadTraffic(const bgl::Bytes& bytes, TrafficLists& lists, LoadReport* report = nullptr);
LoadStatus ReadTaxi(const bgl::Bytes& bytes, TrafficLists& lists, LoadReport* report = nullptr);

template <typename Records>
int Length(const Records& records) {
  return static_cast<int>(std::size(records));
}

// The record at index n, or null past the end.
template <typename Record>
const Record* Nth(std::span<const Record> records, int n) {
  return n >= 0 && static_cast<std::size_t>(n) < records.size() ? &records[static_cast<std::size_t>(n)]
                                                                : nullptr;
}
template <typename Record>
const Record* Nth(const std::vector<Record>& records, int n) {
  return Nth(std::span<const Record>(records), n);
}

}  // namespace fixture
