#pragma once

#include <string>

#include "data/load_report.h"
#include "data/traffic_lists.h"
#include "tools/bgl_writer/bgl_writer.h"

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
int ReadTraffic(const bgl::Bytes& bytes, TrafficLists& lists, LoadReport* report = nullptr);
int ReadTaxi(const bgl::Bytes& bytes, TrafficLists& lists, LoadReport* report = nullptr);

template <typename Record>
int Length(const Record* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

template <typename Record>
const Record* Nth(const Record* head, int n) {
  for (; head != nullptr && n > 0; --n) head = head->next;
  return head;
}

}  // namespace fixture
