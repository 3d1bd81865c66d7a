/*
 * Turns JSON texts about player types into TypeTimelines, from two layouts: truth files and
 * scorecards. The readers parse without exceptions and check a value's kind before they read it,
 * so malformed input ends in false and a message. Entries go in through TypeTimeline::add, which
 * refuses a cycle before the player's last entry, so each player's changes must come in time
 * order. A failed read can leave the result partly filled; use it only after true.
 */
#include "tools/game_log/truth_json.h"

#include <nlohmann/json.hpp>

#include "tools/common/whole_file.h"
#include "tools/game_log/text_cursor.h"

namespace game_log {

namespace {

using Json = nlohmann::json;

// Parses without exceptions; a discarded value when the text is not JSON.
Json parseJson(const std::string& text) { return Json::parse(text, nullptr, false); }

// The member `name` of an object; null when `object` is not an object or has no such member.
const Json* member(const Json& object, const char* name) {
  if (!object.is_object()) {
    return nullptr;
  }
  const auto it = object.find(name);
  // The pointer reaches into `object`, so it holds only while the parsed document lives.
  return it == object.end() ? nullptr : &*it;
}

// Leaves `*value` alone on false. A number written with a fraction, such as 3.0, is not an integer
// to the parser and is refused.
bool intField(const Json& object, const char* name, int* value) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) {
    return false;
  }
  *value = it->get<int>();
  return true;
}

// A missing member, a null and a value of another kind all come back as the empty string, so
// callers cannot tell them apart.
std::string stringField(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A uniform number written as a JSON key ("7").
bool unumKey(const std::string& key, int* unum) {
  // atEnd() rejects trailing text: "7a" reads 7 but leaves "a". The number may already be written
  // when the range test fails.
  TextCursor c(key);
  return c.readInt(unum) && c.atEnd() && *unum >= 1 && *unum <= TEAM_SIZE;
}

// Under number "7", the list [[0, 0], [120, 3]] gives type 0 from cycle 0 and type 3 from cycle
// 120.
bool readTypeTimeline(const Json& object, TypeTimeline* types, std::string* error) {
  if (!object.is_object()) {
    *error = "type_timeline is not an object";
    return false;
  }
  for (const auto& [side_key, players] : object.items()) {
    Side side;
    if (!parseSide(side_key, &side) || !players.is_object()) {
      *error = "type_timeline: bad side " + side_key;
      return false;
    }
    for (const auto& [unum_key, list] : players.items()) {
      int unum = 0;
      if (!unumKey(unum_key, &unum) || !list.is_array()) {
        *error = "type_timeline: bad player " + side_key + unum_key;
        return false;
      }
      for (const Json& pair : list) {
        // The array and size tests must come first, since indexing a const array past its end is
        // undefined. Two pairs with the same cycle are both kept.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer() ||
            !types->add(side, unum, pair[0].get<int>(), pair[1].get<int>())) {
          *error = "type_timeline: bad entry for " + side_key + unum_key;
          return false;
        }
      }
    }
  }
  return true;
}

bool readRcgTypeTimeline(const Json& list, TypeTimeline* types, std::string* error) {
  if (!list.is_array()) {
    *error = "rcg_type_timeline is not a list";
    return false;
  }
  for (const Json& entry : list) {
    int cycle = 0;
    const Json* found = member(entry, "types");
    if (found == nullptr || !found->is_object() || !intField(entry, "time", &cycle)) {
      *error = "rcg_type_timeline: bad entry";
      return false;
    }
    for (const auto& [key, type] : found->items()) {
      Side side;
      int unum = 0;
      // The key joins side and number: "l7" splits into "l" and "7". The empty test guards
      // substr(1), which throws on an empty string.
      if (key.empty() || !parseSide(key.substr(0, 1), &side) || !unumKey(key.substr(1), &unum) ||
          !type.is_number_integer()) {
        *error = "rcg_type_timeline: bad player " + key;
        return false;
      }
      const int t = type.get<int>();
      // Only a type that differs from the one in effect is added: 0 at cycle 0, 0 at 100 and 3 at
      // 200 leave the entries (0, 0) and (200, 3).
      if (types->typeAt(side, unum, cycle) != t && !types->add(side, unum, cycle, t)) {
        *error = "rcg_type_timeline: entries out of order";
        return false;
      }
    }
  }
  return true;
}

bool readChanges(const Json& list, std::vector<TruthChange>* changes, std::string* error) {
  if (!list.is_array()) {
    *error = "changes is not a list";
    return false;
  }
  for (const Json& entry : list) {
    TruthChange c;
    if (!entry.is_object() || !parseSide(stringField(entry, "side"), &c.change.side) ||
        !intField(entry, "unum", &c.change.unum) || !intField(entry, "type", &c.change.type)) {
      *error = "changes: bad entry";
      return false;
    }
    // A null, missing or non-integer time becomes -1 and is no error, unlike the fields above.
    if (!intField(entry, "time", &c.change.cycle)) {
      c.change.cycle = -1;
    }
    c.play_mode = stringField(entry, "playmode");
    c.by = stringField(entry, "by");
    changes->push_back(c);
  }
  return true;
}

}  // namespace

bool readTruthJson(const std::string& text, TruthFile* truth, std::string* error) {
  *truth = TruthFile();
  const Json doc = parseJson(text);
  if (doc.is_discarded() || !doc.is_object()) {
    *error = "not a JSON object";
    return false;
  }
  const auto timeline = doc.find("type_timeline");
  if (timeline == doc.end()) {
    *error = "no type_timeline";
    return false;
  }
  if (!readTypeTimeline(*timeline, &truth->types, error)) {
    return false;
  }
  const auto teams = doc.find("teams");
  if (teams != doc.end() && teams->is_object()) {
    truth->team_left = stringField(*teams, "l");
    truth->team_right = stringField(*teams, "r");
  }
  const auto rcg = doc.find("rcg_type_timeline");
  // A null here counts as absent. `changes` below has no such exception: when the key is there, it
  // must hold a list.
  if (rcg != doc.end() && !rcg->is_null() && !readRcgTypeTimeline(*rcg, &truth->rcg_types, error)) {
    return false;
  }
  const auto changes = doc.find("changes");
  if (changes != doc.end() && !readChanges(*changes, &truth->changes, error)) {
    return false;
  }
  return true;
}

bool readTruthJsonFile(const std::string& path, TruthFile* truth, std::string* error) {
  std::string text;
  if (!tool_common::readWholeFile(path, &text, error)) {
    return false;
  }
  // Only errors in the content get the path put in front here; a failed file read passes its
  // message on as it is.
  if (!readTruthJson(text, truth, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

// Uses the first card that fits the team, has a readable side and holds a list of opponent
// changes; cards lacking one of these are passed over. Once a card is chosen, a bad change in it
// fails the whole read.
bool readScorecardTruth(const std::string& text, const std::string& team, TypeTimeline* types,
                        Side* opponent_side, std::string* error) {
  *types = TypeTimeline();
  const Json doc = parseJson(text);
  const Json* coaches = doc.is_discarded() ? nullptr : member(doc, "coaches");
  if (coaches == nullptr || !coaches->is_array()) {
    *error = "not a scorecard";
    return false;
  }
  for (const Json& card : *coaches) {
    Side side;
    if (!card.is_object() || (!team.empty() && stringField(card, "team") != team) ||
        !parseSide(stringField(card, "side"), &side)) {
      continue;
    }
    const Json* opponents = member(card, "opponent_types");
    const Json* changes = opponents == nullptr ? nullptr : member(*opponents, "changes");
    if (changes == nullptr || !changes->is_array()) {
      continue;
    }
    *opponent_side = otherSide(side);
    // These entries must go in before the changes, since add() takes no earlier cycle after a
    // later one.
    for (int unum = 1; unum <= TEAM_SIZE; ++unum) {
      types->add(*opponent_side, unum, 0, 0);
    }
    for (const Json& change : *changes) {
      int unum = 0;
      int type = 0;
      int cycle = 0;
      if (!change.is_object() || !intField(change, "unum", &unum) ||
          !intField(change, "type", &type) || !intField(change, "cycle", &cycle) ||
          !types->add(*opponent_side, unum, cycle, type)) {
        *error = "scorecard: bad opponent change";
        return false;
      }
    }
    int cycles = 0;
    // Can stretch the record past its last entry: with the last change at 1200 and `cycles` 6000,
    // lastCycle() gives 6000.
    if (intField(doc, "cycles", &cycles)) {
      types->setLastCycle(cycles);
    }
    return true;
  }
  *error = team.empty() ? "scorecard has no coach" : "scorecard has no coach of " + team;
  return false;
}

std::string truthKindOf(const std::string& text) {
  const Json doc = parseJson(text);
  if (doc.is_discarded() || !doc.is_object()) {
    return "";
  }
  // Only the presence of the key counts, so a text called "truth" here can still fail in
  // readTruthJson. With both keys, "truth" wins.
  if (doc.contains("type_timeline")) {
    return "truth";
  }
  if (doc.contains("coaches")) {
    return "scorecard";
  }
  return "";
}

}  // namespace game_log
