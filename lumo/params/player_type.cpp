#include "lumo/params/player_type.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/byte_order.h"
#include "lumo/geometry/fixed_point.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/param/param_message_reader.h"
#include "lumo/params/param_text.h"
#include "lumo/params/player_param.h"
#include "lumo/params/rcg_records.h"
#include "lumo/params/server_param.h"
#include "lumo/params/stamina_model.h"

namespace lumo {

namespace {

constexpr std::size_t MAX_NAME_LENGTH = 39;

// A count computed in doubles as an int: values beyond the int range are clamped to it, and a
// result that is not a number (a degenerate type) counts as never.
int to_count(const double value) {
  // NaN compares false with everything, so it needs its own test. The limits are checked before
  // the cast because converting a double outside the int range is undefined behaviour.
  if (std::isnan(value) || value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

// The id of a player_type message's first group: a whole non-negative int.
bool read_id(const std::string& text, int* id) {
  // strtol leaves end at the first character it did not use, so "7" passes while "7x" and an empty
  // text are refused. On failure *id is left untouched.
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > std::numeric_limits<int>::max()) {
    return false;
  }
  *id = static_cast<int>(value);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PlayerType

PlayerType::PlayerType() : M_id(0) {
  setDefault();
  initAdditionalParams();
}

// The id stays -1 when the message yields none. The derived values are computed even after a
// failed parse, so the object is then a consistent type made of the defaults and whatever was read
// before the failure.
PlayerType::PlayerType(const char* msg, const double version) : M_id(-1) {
  setDefault();
  if (msg == nullptr) {
    msg = "";
  }
  if (version >= 8.0) {
    parseV8(msg);
  } else {
    parseV7(msg);
  }
  initAdditionalParams();
}

// Reals arrive as 32-bit fixed point in network byte order, so a host value of 32768 means 0.5.
// Derived values are not part of the record and are recomputed at the end.
PlayerType::PlayerType(const player_type_t& from) : M_id(-1) {
  setDefault();

  M_id = fromInt16Net(from.id);
  M_player_speed_max = fromFixed32Net(from.player_speed_max);
  M_stamina_inc_max = fromFixed32Net(from.stamina_inc_max);
  M_player_decay = fromFixed32Net(from.player_decay);
  M_inertia_moment = fromFixed32Net(from.inertia_moment);
  M_dash_power_rate = fromFixed32Net(from.dash_power_rate);
  M_player_size = fromFixed32Net(from.player_size);
  M_kickable_margin = fromFixed32Net(from.kickable_margin);
  M_kick_rand = fromFixed32Net(from.kick_rand);
  M_extra_stamina = fromFixed32Net(from.extra_stamina);
  M_effort_max = fromFixed32Net(from.effort_max);
  M_effort_min = fromFixed32Net(from.effort_min);
  // Older records leave the newer fields zero: the default type's value stays then.
  if (from.kick_power_rate != 0) {
    // The test can use the raw field because zero has the same bytes in either byte order.
    M_kick_power_rate = fromFixed32Net(from.kick_power_rate);
  }
  if (from.foul_detect_probability != 0) {
    M_foul_detect_probability = fromFixed32Net(from.foul_detect_probability);
  }
  if (from.catchable_area_l_stretch != 0) {
    M_catchable_area_l_stretch = fromFixed32Net(from.catchable_area_l_stretch);
  }

  initAdditionalParams();
}

// Copies the server's current values for the default player. Neither the id nor the derived values
// are touched, so initAdditionalParams() must follow. A stretch of 1.0 makes the reliable and the
// maximum catch distance equal.
void PlayerType::setDefault() {
  const ServerParam& SP = ServerParam::instance();
  M_player_speed_max = SP.playerSpeedMax();
  M_stamina_inc_max = SP.staminaIncMax();
  M_player_decay = SP.playerDecay();
  M_inertia_moment = SP.inertiaMoment();
  M_dash_power_rate = SP.dashPowerRate();
  M_player_size = SP.playerSize();
  M_kickable_margin = SP.kickableMargin();
  M_kick_rand = SP.kickRand();
  M_extra_stamina = SP.extraStamina();
  M_effort_max = SP.effortInit();
  M_effort_min = SP.effortMin();
  M_kick_power_rate = SP.kickPowerRate();
  M_foul_detect_probability = SP.foulDetectProbability();
  M_catchable_area_l_stretch = 1.0;
}

// Reads groups until the end of the message or the first one it cannot use. Values stored before
// such a stop are kept, and the remaining members hold their defaults.
void PlayerType::parseV8(const char* msg) {
  // "(player_type (id N)(name value)...)", blanks allowed around every token.
  ParamMessageReader reader(msg, ParamMessageReader::SPACED);
  std::string word;
  std::string name;
  std::string value;
  int id = -1;
  // The order of the tests matters: each call moves the reader on, so the type word has to be
  // consumed before the first group, which supplies the id. Until all tests pass, M_id is
  // unchanged.
  if (!reader.readTypeWord(&word) || word != "player_type" ||
      reader.next(&name, &value) != ParamMessageReader::PAIR || !read_id(value, &id)) {
    std::cerr << "PlayerType id read error. " << msg << std::endl;
    return;
  }
  M_id = id;

  struct Field {
    const char* name;
    double PlayerType::*member;
  };
  // Maps message names to members, so the groups may come in any order and a repeated name takes
  // its last value. A name without a row here ends the parse, so a new parameter needs one.
  static const Field FIELDS[] = {
      {"player_speed_max", &PlayerType::M_player_speed_max},
      {"stamina_inc_max", &PlayerType::M_stamina_inc_max},
      {"player_decay", &PlayerType::M_player_decay},
      {"inertia_moment", &PlayerType::M_inertia_moment},
      {"dash_power_rate", &PlayerType::M_dash_power_rate},
      {"player_size", &PlayerType::M_player_size},
      {"kickable_margin", &PlayerType::M_kickable_margin},
      {"kick_rand", &PlayerType::M_kick_rand},
      {"extra_stamina", &PlayerType::M_extra_stamina},
      {"effort_max", &PlayerType::M_effort_max},
      {"effort_min", &PlayerType::M_effort_min},
      {"kick_power_rate", &PlayerType::M_kick_power_rate},
      {"foul_detect_probability", &PlayerType::M_foul_detect_probability},
      {"catchable_area_l_stretch", &PlayerType::M_catchable_area_l_stretch},
  };

  while (true) {
    const ParamMessageReader::Result read = reader.next(&name, &value);
    if (read == ParamMessageReader::END) {
      return;
    }
    // Anything other than a pair, or a name above the length limit, ends the reading and is
    // reported with the group where it happened.
    if (read != ParamMessageReader::PAIR || name.size() > MAX_NAME_LENGTH) {
      std::cerr << "PlayerType parameter read error: " << reader.groupBegin() << std::endl;
      return;
    }

    const Field* field = std::find_if(std::begin(FIELDS), std::end(FIELDS),
                                      [&name](const Field& f) { return name == f.name; });
    if (field == std::end(FIELDS)) {
      std::cerr << "player_type: param name error " << reader.pos() << std::endl;
      return;
    }
    this->*(field->member) = std::strtod(value.c_str(), nullptr);
  }
}

// Covers the id and eleven values. Kick power rate, foul detect probability and catch stretch are
// not in this form and keep their defaults.
void PlayerType::parseV7(const char* msg) {
  // "(player_type id v1 ... v11)", read like the other positional parameter messages.
  std::istringstream in(msg);
  std::string type_word;
  if (!(in >> type_word)) {
    return;
  }
  // The order of the arguments is the order of the numbers in the message. Reading stops at the
  // first failure, leaving that member and the later ones as they were.
  param_text::readValues(in, M_id, M_player_speed_max, M_stamina_inc_max, M_player_decay,
                         M_inertia_moment, M_dash_power_rate, M_player_size, M_kickable_margin,
                         M_kick_rand, M_extra_stamina, M_effort_max, M_effort_min);
}

// Must run after the basic members are final, since nothing here is updated when they change
// later.
void PlayerType::initAdditionalParams() {
  const ServerParam& SP = ServerParam::instance();
  const double cal = SP.catchableAreaL();
  const double caw = SP.catchableAreaW();
  const double stretch = M_catchable_area_l_stretch;

  // Measured from the player's centre to the ball's centre, hence both sizes are added to the
  // margin.
  M_kickable_area = M_player_size + M_kickable_margin + SP.ballSize();

  // Both distances run to the far corner of a catch rectangle, shortened or lengthened by the
  // stretch. With length 1.2, width 1.0 and stretch 1.3, the lengths are 0.84 and 1.56, giving
  // distances of about 0.98 and 1.64.
  M_reliable_catchable_dist =
      std::sqrt(std::pow(cal - cal * (stretch - 1.0), 2) + std::pow(0.5 * caw, 2));
  M_max_catchable_dist =
      std::sqrt(std::pow(cal + cal * (stretch - 1.0), 2) + std::pow(0.5 * caw, 2));

  // Speed settles where one dash replaces what decay removes, at accel / (1 - decay). Power 100,
  // rate 0.006 and effort 1 give accel 0.6; with decay 0.4 the limit is 1.0, so a speed maximum of
  // 1.05 is not reached.
  double accel = SP.maxDashPower() * M_dash_power_rate * M_effort_max;
  M_real_speed_max = std::min(accel / (1.0 - M_player_decay), M_player_speed_max);

  M_player_speed_max2 = M_player_speed_max * M_player_speed_max;
  M_real_speed_max2 = M_real_speed_max * M_real_speed_max;

  // Full dashes from standstill until the stamina runs out or the table is full.
  StaminaModel stamina_model;
  // The model is handed this object before the dash table exists, so it can rely on the members
  // set above but not on the table or the cycle count.
  stamina_model.init(*this);

  M_cycles_to_reach_max_speed = -1;
  M_dash_distance_table.clear();
  M_dash_distance_table.reserve(MAX_DASH_TABLE_SIZE);

  double speed = 0.0;
  double total = 0.0;
  double power = SP.maxDashPower();
  for (int n = 1; n <= MAX_DASH_TABLE_SIZE; ++n) {
    double v = speed + accel;
    // Near the speed limit the dash is trimmed to land exactly on it, and the power is lowered to
    // match so that the stamina model is charged for the weaker dash. The trimmed accel carries
    // into the next cycle, where it may be trimmed again.
    if (v > M_player_speed_max) {
      accel = M_player_speed_max - speed;
      power = std::min(SP.maxDashPower(), accel / (M_dash_power_rate * stamina_model.effort()));
      v = speed + accel;
    }

    // The player moves by the speed after acceleration, and decay applies afterwards. With accel
    // 0.6 and decay 0.4 the moves are 0.6, 0.84 and 0.936, so the table starts 0.6, 1.44, 2.376.
    total += v;
    M_dash_distance_table.push_back(total);

    // The speed approaches its limit without quite meeting it, hence the 0.01 tolerance. The test
    // for -1 records just the first such cycle; -1 remains if the loop ends earlier.
    if (M_cycles_to_reach_max_speed == -1 && v >= M_real_speed_max - 0.01) {
      M_cycles_to_reach_max_speed = n;
    }

    stamina_model.simulateDash(*this, power);
    if (stamina_model.stamina() <= 0.0) {
      break;
    }
    speed = v * M_player_decay;
  }
}

// When even a close catch can fail, no distance is certain, so the answer is 0.
double PlayerType::reliableCatchableDist() const {
  return ServerParam::instance().catchProbability() < 1.0 ? 0.0 : M_reliable_catchable_dist;
}

// Effort is not included, so the result is the acceleration at effort 1.
double PlayerType::dashRate(const double power, const double dir) const {
  return M_dash_power_rate * power * ServerParam::instance().dashDirRate(dir);
}

// Direction (in degrees, either sign) and the gap to the ball each take away up to a quarter. A
// ball at 90 degrees, halfway through the margin, gives 1 - 0.125 - 0.125 = 0.75 of the kick power
// rate.
double PlayerType::kickRate(const double ball_dist, const double dir_diff) const {
  const ServerParam& SP = ServerParam::instance();
  return M_kick_power_rate *
         (1.0 - 0.25 * std::fabs(dir_diff) / 180.0 -
          0.25 * (ball_dist - SP.ballSize() - M_player_size) / M_kickable_margin);
}

// Decay removes speed_max * (1 - decay) per cycle, and the dash has to restore it. For 1.05, decay
// 0.4, rate 0.006 and effort 1 that takes power 105, which is capped at the server's maximum, for
// instance 100.
double PlayerType::getDashPowerToKeepMaxSpeed(const double effort) const {
  return std::min(ServerParam::instance().maxDashPower(),
                  M_player_speed_max * (1.0 - M_player_decay) / (M_dash_power_rate * effort));
}

// Solves accel * (1 - decay^n) / (1 - decay) = reach - 0.01 for n, ignoring stamina. With accel
// 0.6, decay 0.4 and reach 1.0 the rate is 0.99, and log(0.01) / log(0.4) is about 5.03, so 6
// cycles.
int PlayerType::cyclesToReachMaxSpeed(const double dash_power) const {
  const double accel = std::fabs(dash_power) * M_dash_power_rate * M_effort_max;
  const double reach = std::min(M_player_speed_max, accel / (1.0 - M_player_decay));
  const double rate = (reach - 0.01) * (1.0 - M_player_decay) / accel;
  return to_count(std::ceil(std::log(1.0 - rate) / std::log(M_player_decay)));
}

int PlayerType::cyclesToReachDistance(const double dist) const {
  if (dist <= 0.001) {
    return 0;
  }
  // The binary search relies on the totals being in ascending order. Entry 0 is the distance after
  // one cycle, hence the + 1: with totals 0.6, 1.44 and 2.376, a distance of 1.0 finds entry 1 and
  // takes 2 cycles.
  const auto it =
      std::lower_bound(M_dash_distance_table.begin(), M_dash_distance_table.end(), dist - 0.001);
  if (it != M_dash_distance_table.end()) {
    return static_cast<int>(it - M_dash_distance_table.begin()) + 1;
  }
  const double last = M_dash_distance_table.empty() ? 0.0 : M_dash_distance_table.back();
  // Beyond the table the rest is covered at the real top speed. Four entries ending at 3.35 and a
  // top speed of 1.0 put a distance of 5.0 at 4 + 2 = 6 cycles.
  return to_count(static_cast<double>(M_dash_distance_table.size()) +
                  std::ceil((dist - last) / M_real_speed_max));
}

int PlayerType::getMaxDashCyclesSavingRecovery(const double dash_power, const double stamina,
                                               const double recovery) const {
  const ServerParam& SP = ServerParam::instance();
  // A backward dash costs twice its power: -50 uses 100 stamina.
  const double consumption = dash_power > 0.0 ? dash_power : -2.0 * dash_power;
  // Keeps one dash and one extra unit in reserve above the level where recovery starts to drop.
  // With stamina 8000 of 8000, threshold 0.3 and dash power 100, 5499 is available; a net cost of
  // 55 per cycle then gives 99 cycles.
  const double available = stamina - SP.recoverDecThr() * SP.staminaMax() - 1.0 - consumption;
  if (available < 0.0) {
    return 0;
  }
  const double net_cost = consumption - M_stamina_inc_max * recovery;
  if (net_cost <= 0.0) {
    // Every cycle recovers at least what the dash costs: the stamina never runs down.
    return UNLIMITED_CYCLES;
  }
  return to_count(std::floor(available / net_cost));
}

// The inverse of getCatchProbability(): the distance at which a catch still has the given
// probability.
double PlayerType::reliableCatchableDist(const double probability) const {
  const ServerParam& SP = ServerParam::instance();
  if (probability > 1.0) {
    std::cerr << "internal error at PlayerType::reliableCatchableDist(): "
              << "probability " << probability << " too big" << std::endl;
    return reliableCatchableDist();
  }
  if (probability < 0.0) {
    std::cerr << "internal error at PlayerType::reliableCatchableDist(): "
              << "probability " << probability << " too small" << std::endl;
    return M_max_catchable_dist;
  }

  const double ratio = probability / SP.catchProbability();
  // More than the server's own catch probability cannot be had at any distance.
  if (ratio > 1.0) {
    return 0.0;
  }
  const double cal = SP.catchableAreaL();
  const double d = cal * (M_catchable_area_l_stretch - 1.0);
  // The length runs linearly from cal - d at full probability to cal + d at zero. With cal 1.2, d
  // 0.36 and ratio 0.5 it is 1.2, which with a half width of 0.5 gives the distance 1.3.
  const double length = cal - d + 2.0 * d * (1.0 - ratio);
  return std::sqrt(length * length + std::pow(0.5 * SP.catchableAreaW(), 2));
}

// Full probability inside the reliable distance, zero beyond the maximum, and a linear fall in
// between. A negative distance is reported but still answered as a close one.
double PlayerType::getCatchProbability(const double dist) const {
  const ServerParam& SP = ServerParam::instance();
  if (dist < M_reliable_catchable_dist) {
    if (dist < 0.0) {
      std::cerr << "internal error at PlayerType::getCatchProbability(dist): negative distance "
                << dist << std::endl;
    }
    return SP.catchProbability();
  }
  if (dist > M_max_catchable_dist) {
    return 0.0;
  }

  const double cal = SP.catchableAreaL();
  const double d = cal * (M_catchable_area_l_stretch - 1.0);
  if (d <= 0.0) {
    // Without stretch both catch distances coincide: this is the full-probability rim.
    return SP.catchProbability();
  }
  const double half_width = 0.5 * SP.catchableAreaW();
  // Takes the half width back out of the corner distance. The root is real because dist is at
  // least the reliable distance, which itself contains the half width. Distance 1.3 gives l = 1.2
  // and, with d 0.36, half the catch probability.
  const double l = std::sqrt(dist * dist - half_width * half_width);
  return (1.0 - (l - (cal - d)) / (2.0 * d)) * SP.catchProbability();
}

// Shortens the acceleration so that the resulting speed meets the player's maximum. Returns true
// when the limit was exceeded and false, with the magnitude unchanged, when it was not.
bool PlayerType::normalizeAccel(const Vector2D& velocity, const AngleDeg& accel_dir,
                                double* accel_mag) const {
  const Vector2D next = velocity + Vector2D::fromPolar(*accel_mag, accel_dir);
  if (next.squaredLength() <= M_player_speed_max2 + 0.0001) {
    return false;
  }
  // Turning the velocity into the frame of the acceleration leaves a single unknown: (rel.x + a)^2
  // + rel.y^2 = max^2. With rel (0.5, 0.3) and a maximum of 1.0, a is about 0.454. The sideways
  // part must not exceed the maximum for the root to exist.
  const Vector2D rel = velocity.rotate(AngleDeg(-accel_dir.degrees()));
  *accel_mag = std::sqrt(M_player_speed_max2 - rel.y * rel.y) - rel.x;
  return true;
}

bool PlayerType::normalizeAccel(const Vector2D& velocity, Vector2D* accel) const {
  if ((velocity + *accel).squaredLength() <= M_player_speed_max2 + 0.0001) {
    return false;
  }
  const Vector2D rel = velocity.rotate(AngleDeg(-accel->direction().degrees()));
  const double length = std::sqrt(M_player_speed_max2 - rel.y * rel.y) - rel.x;
  const double current = accel->length();
  // Guards the division below against an acceleration of almost no length.
  if (current >= Vector2D::EPSILON) {
    *accel *= length / current;
  }
  return true;
}

// Writes the id first and uses the names parseV8() knows, so the text can be read back. The
// stream's default precision rounds values to six significant digits.
std::string PlayerType::toStr() const {
  std::ostringstream os;
  os << "(player_type "
     << "(id " << M_id << ")"
     << "(player_speed_max " << M_player_speed_max << ")"
     << "(stamina_inc_max " << M_stamina_inc_max << ")"
     << "(player_decay " << M_player_decay << ")"
     << "(inertia_moment " << M_inertia_moment << ")"
     << "(dash_power_rate " << M_dash_power_rate << ")"
     << "(player_size " << M_player_size << ")"
     << "(kickable_margin " << M_kickable_margin << ")"
     << "(kick_rand " << M_kick_rand << ")"
     << "(extra_stamina " << M_extra_stamina << ")"
     << "(effort_max " << M_effort_max << ")"
     << "(effort_min " << M_effort_min << ")"
     << "(kick_power_rate " << M_kick_power_rate << ")"
     << "(foul_detect_probability " << M_foul_detect_probability << ")"
     << "(catchable_area_l_stretch " << M_catchable_area_l_stretch << ")"
     << ")";
  return os.str();
}

std::ostream& PlayerType::print(std::ostream& os) const {
  os << "player_type id : " << M_id                      //
     << "\n  player_speed_max : " << M_player_speed_max  //
     << "\n  stamina_inc_max :  " << M_stamina_inc_max   //
     << "\n  player_decay : " << M_player_decay          //
     << "\n  inertia_moment : " << M_inertia_moment      //
     << "\n  dash_power_rate : " << M_dash_power_rate    //
     << "\n  player_size : " << M_player_size            //
     << "\n  kickable_margin : " << M_kickable_margin    //
     << "\n  kick_rand : " << M_kick_rand                //
     << "\n  extra_stamina : " << M_extra_stamina        //
     << "\n  effort_max : " << M_effort_max              //
     << "\n  effort_min : " << M_effort_min << '\n';
  return os;
}

// Mirrors the constructor from a record; a field added to one belongs in the other. Fixed point
// has steps of 1/65536, so a rate of 0.006 is stored as 393 and comes back as about 0.005997.
void PlayerType::convertTo(player_type_t& to) const {
  to.id = int16Net(M_id);
  to.player_speed_max = toFixed32Net(M_player_speed_max);
  to.stamina_inc_max = toFixed32Net(M_stamina_inc_max);
  to.player_decay = toFixed32Net(M_player_decay);
  to.inertia_moment = toFixed32Net(M_inertia_moment);
  to.dash_power_rate = toFixed32Net(M_dash_power_rate);
  to.player_size = toFixed32Net(M_player_size);
  to.kickable_margin = toFixed32Net(M_kickable_margin);
  to.kick_rand = toFixed32Net(M_kick_rand);
  to.extra_stamina = toFixed32Net(M_extra_stamina);
  to.effort_max = toFixed32Net(M_effort_max);
  to.effort_min = toFixed32Net(M_effort_min);
  to.kick_power_rate = toFixed32Net(M_kick_power_rate);
  to.foul_detect_probability = toFixed32Net(M_foul_detect_probability);
  to.catchable_area_l_stretch = toFixed32Net(M_catchable_area_l_stretch);
}

// ---------------------------------------------------------------------------------------------
// PlayerTypeSet

PlayerTypeSet& PlayerTypeSet::instance() {
  static PlayerTypeSet s_instance;
  // The initializer runs once, on the first call, so the default type is in the set before any
  // caller sees it.
  static const bool s_initialized = (s_instance.resetDefaultType(), true);
  (void)s_initialized;
  return s_instance;
}

PlayerTypeSet::PlayerTypeSet() = default;

void PlayerTypeSet::insert(const PlayerType& type) {
  const int player_types = PlayerParam::instance().playerTypes();
  if (static_cast<long long>(M_player_type_map.size()) >= player_types) {
    std::cerr << "# of player type over flow" << std::endl;
    return;
  }
  // An id already present keeps the entry stored first.
  M_player_type_map.insert(std::make_pair(type.id(), type));
  if (static_cast<long long>(M_player_type_map.size()) == player_types) {
    createDummyType();
  }
}

const PlayerType* PlayerTypeSet::get(const int id) const {
  if (id == -1) {
    return &M_dummy_type;
  }
  const auto it = M_player_type_map.find(id);
  if (it == M_player_type_map.end()) {
    std::cerr << "PlayerTypeSet: get : player type id error " << id << std::endl;
    return nullptr;
  }
  return &it->second;
}

void PlayerTypeSet::resetDefaultType() {
  const PlayerType default_type;
  insert(default_type);
  M_dummy_type = default_type;
}

// Prefers the higher real top speed; when two differ by less than 0.01, fewer cycles to reach it
// also win. Against a current choice of 1.05, a type with 1.045 takes over if it accelerates
// sooner. The copy keeps the id of the chosen type.
void PlayerTypeSet::createDummyType() {
  for (const auto& id_type : M_player_type_map) {
    const PlayerType& type = id_type.second;
    const double diff = type.realSpeedMax() - M_dummy_type.realSpeedMax();
    if (diff > 0.0 || (std::fabs(diff) < 0.01 &&
                       type.cyclesToReachMaxSpeed() < M_dummy_type.cyclesToReachMaxSpeed())) {
      M_dummy_type = type;
    }
  }
}

void PlayerTypeSet::reset() {
  // Clearing comes first, because a full set would refuse the default type inserted below.
  M_player_type_map.clear();
  M_dummy_type = PlayerType();
  resetDefaultType();
}

std::ostream& PlayerTypeSet::print(std::ostream& os) const {
  os << "All Player Types: " << '\n';
  for (const auto& id_type : M_player_type_map) {
    id_type.second.print(os);
  }
  return os;
}

}  // namespace lumo
