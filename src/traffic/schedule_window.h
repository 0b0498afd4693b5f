#pragma once

#include <cstdint>

namespace wt {

// A slot's window starts one second after its cell entry's window start.
inline uint32_t SlotWindowStart(uint32_t entryWindowStart) { return entryWindowStart + 1u; }
// The entry's window start back from the slot's.
inline uint32_t EntryWindowStart(uint32_t slotWindowStart) { return slotWindowStart - 1u; }

// Whether now (seconds within the period) lies in the window windowStart..windowEnd.
// A plain window includes its start and excludes its end; a window whose end
// is below its start runs across the period's end and includes both ends.
inline bool InScheduleWindow(uint32_t now, uint32_t windowStart, uint32_t windowEnd) {
  if (windowStart <= now && now < windowEnd) return true;
  return windowEnd < windowStart && (now >= windowStart || now <= windowEnd);
}

}  // namespace wt
