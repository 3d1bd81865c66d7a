/*
 * Keeps one list of entries per player, found through playerIndex, which is negative for a bad
 * number. add keeps each list sorted by cycle, and the queries depend on that order.
 */
#include "tools/game_log/type_timeline.h"

#include <algorithm>
#include <iterator>

namespace game_log {

bool TypeTimeline::add(Side side, int unum, int cycle, int type) {
  const int index = playerIndex(side, unum);
  if (index < 0) {
    return false;
  }
  std::vector<Entry>& list = M_entries[static_cast<std::size_t>(index)];
  // Equal cycles pass, so the later of two changes at one cycle stands last and wins.
  if (!list.empty() && cycle < list.back().cycle) {
    return false;
  }
  list.push_back(Entry{cycle, type});
  return true;
}

int TypeTimeline::typeAt(Side side, int unum, int cycle) const {
  const std::vector<Entry>& list = entries(side, unum);
  // The last entry whose cycle is not after `cycle`.
  const auto it = std::upper_bound(list.begin(), list.end(), cycle,
                                   [](int c, const Entry& e) { return c < e.cycle; });
  // With entries (0,0), (100,3), (100,5), cycle 99 gives 0, cycle 100 gives 5 and cycle -1 gives
  // -1.
  if (it == list.begin()) {
    return -1;
  }
  return std::prev(it)->type;
}

const std::vector<TypeTimeline::Entry>& TypeTimeline::entries(Side side, int unum) const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<Entry> NONE;
  const int index = playerIndex(side, unum);
  return index < 0 ? NONE : M_entries[static_cast<std::size_t>(index)];
}

bool TypeTimeline::empty() const {
  return std::all_of(M_entries.begin(), M_entries.end(),
                     [](const std::vector<Entry>& list) { return list.empty(); });
}

int TypeTimeline::firstCycle() const {
  int first = -1;
  for (const std::vector<Entry>& list : M_entries) {
    // Each list is sorted, so its front is its earliest cycle.
    if (!list.empty() && (first < 0 || list.front().cycle < first)) {
      first = list.front().cycle;
    }
  }
  return first;
}

int TypeTimeline::lastCycle() const {
  // A cycle that was set wins even over later entries.
  if (M_last_cycle >= 0) {
    return M_last_cycle;
  }
  int last = -1;
  for (const std::vector<Entry>& list : M_entries) {
    if (!list.empty()) {
      last = std::max(last, list.back().cycle);
    }
  }
  return last;
}

}  // namespace game_log
