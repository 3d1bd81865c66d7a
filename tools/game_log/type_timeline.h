// TypeTimeline: which heterogeneous type each of the 22 players had over a match, as a list of
// (cycle, type) entries per player in time order. Several entries may share a cycle (changes
// while the clock stands); the last one of a cycle is the type at that cycle. Copyable value;
// single-threaded.
#ifndef TOOLS_GAME_LOG_TYPE_TIMELINE_H
#define TOOLS_GAME_LOG_TYPE_TIMELINE_H

#include <array>
#include <vector>

#include "tools/game_log/game_log_types.h"

namespace game_log {

class TypeTimeline {
 public:
  struct Entry {
    int cycle = 0;
    int type = 0;
  };

  // Appends an entry; returns false (and keeps nothing) for a bad uniform number or a cycle
  // before the player's last entry.
  bool add(Side side, int unum, int cycle, int type);

  // The type in effect at `cycle`, -1 before the player's first entry or for a bad number.
  int typeAt(Side side, int unum, int cycle) const;

  // The player's entries in time order (empty for a bad number).
  const std::vector<Entry>& entries(Side side, int unum) const;

  bool empty() const;

  // The first cycle of any entry, -1 when empty.
  int firstCycle() const;

  // The last cycle the record covers: the one set with setLastCycle, else the last entry's.
  int lastCycle() const;
  void setLastCycle(int cycle) { M_last_cycle = cycle; }

 private:
  std::array<std::vector<Entry>, PLAYER_COUNT> M_entries;
  int M_last_cycle = -1;
};

}  // namespace game_log

#endif
