// The conversions between a parameter value and its field in a game-log record
// (rcg_records.h), used by the record copies of the parameter tables (param_table.h). Internal
// to the parameter sets' sources.
#ifndef LUMO_PARAMS_PARAM_RECORD_H
#define LUMO_PARAMS_PARAM_RECORD_H

#include <cstdint>

#include "lumo/geometry/byte_order.h"
#include "lumo/geometry/fixed_point.h"

namespace lumo {
namespace param_table {

// A value into its game-log record field and back. The field's width picks the form: reals
// as 32-bit fixed point (value x 65536), integers and flags as 16-bit integers, an integer in
// a 32-bit field unscaled; all in network byte order.
inline void toRecord(std::int32_t* field, double value) { *field = toFixed32Net(value); }
inline void toRecord(std::int32_t* field, int value) { *field = int32Net(value); }
inline void toRecord(std::int16_t* field, int value) { *field = int16Net(value); }
inline void toRecord(std::int16_t* field, bool value) { *field = int16Net(value ? 1 : 0); }

inline void fromRecord(std::int32_t field, double* value) { *value = fromFixed32Net(field); }
inline void fromRecord(std::int32_t field, int* value) { *value = fromInt32Net(field); }
inline void fromRecord(std::int16_t field, int* value) { *value = fromInt16Net(field); }
inline void fromRecord(std::int16_t field, bool* value) { *value = fromInt16Net(field) != 0; }

}  // namespace param_table
}  // namespace lumo

#endif
