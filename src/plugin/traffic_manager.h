#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/traffic_database.h"
#include "motion/ground_sequence.h"
#include "motion/traffic_slot.h"
#include "plugin/grid_cell.h"
#include "traffic/slot_table.h"
#include "traffic/traffic_state.h"

namespace wt {

class HostServices;

// The one object that owns the loaded data and all traffic state. The plug-in
// has a single static instance; tests construct their own around their own
// host services.
//
// The frame tick and the rebuild rule are its own (traffic_manager.cpp); the
// other operations belong to the traffic subsystem, each with its header
// there (traffic/slot_table.h, traffic/placement.h, traffic/slot_update.h),
// and the manager hands them its tables.
class TrafficManager : public TrafficDatabase {
 public:
  // Without data (TrafficDatabase's empty form), for whoever loads it afterwards.
  explicit TrafficManager(HostServices& host);
  // Reads the data files under rootDir, as the plug-in's manager does.
  TrafficManager(HostServices& host, const std::string& rootDir);
  ~TrafficManager() override;
  TrafficManager(const TrafficManager&) = delete;
  TrafficManager& operator=(const TrafficManager&) = delete;

  // One frame: the refresh check, then the per-frame update.
  void FrameTick();

  // Frame and rebuild rule.
  void RefreshCheck();
  // Reads the user's pose; false, leaving the cell as it was, when the
  // position names no cell (HostPositionUsable).
  bool UpdateUserCell();
  void ReadUserPose();
  int32_t TimeOfDaySeconds() const;
  void Rebuild();
  // Sets aside, and writes once, the memory of the slot and ground-sequence
  // tables for the data set's densest 3 x 3 cells, so that the first rebuild
  // after the load works in memory already mapped, as every later one does.
  void ReserveTables();

  // Slot table (traffic/slot_table.h, traffic/placement.h).
  void ClearSlots();
  void ExpandNeighbourhood(uint16_t column, uint16_t row);
  CellSearch ExpandCell(uint16_t column, uint16_t row);
  void PlaceSlots();
  int32_t SlotCount() const { return static_cast<int32_t>(slots.size()); }

  // Per-frame update and ground sequences (traffic/slot_update.h).
  void UpdateSlots();
  void ResetGroundSequences();
  void StartGroundSequence(int32_t slotIndex);
  float ArrivalElevation(const TrafficSlot& slot) const;

  // The tables as the traffic operations work on them.
  TrafficState State() { return TrafficState{*this, host, slots, groundSequences, builtTime}; }

  HostServices& host;

  std::vector<TrafficSlot> slots;
  // Parallel to slots. Shorter than slots only when it could not be allocated;
  // slots without a record then run without ground sequences until the next rebuild.
  std::vector<GroundSequence> groundSequences;
  uint16_t userCellColumn = 0;
  uint16_t userCellRow = 0;
  uint16_t builtCellColumn = kNoCell;
  uint16_t builtCellRow = kNoCell;
  int32_t builtTime = 0;  // seconds of the day at the last rebuild
};

}  // namespace wt
