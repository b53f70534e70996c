// The checks of one attendance record before any statement: a record that
// could never be stored is refused here, logged and skipped, instead of
// failing in the database at every re-send of its batch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvek::push {

// Why the record cannot be stored, or empty: a punch time that names no
// real moment ("2027-03-32 08:00:00", hour 25) or lies outside the span of
// the calendar, or a temperature that its column cannot keep. fields: the record
// cut at TAB.
std::string RevisaRegistro(const std::vector<std::string>& fields);

// True when the text, read at the fixed positions of a punch time, names a
// real date and time of day (month 1-12, a day of that month, 00:00:00-23:59:59).
bool FechaPosible(std::string_view text);

// The record's employee key and punch time as log lines show a skipped
// record: "key | time", each cut to a sensible length; the NUL bytes of a record in UTF-16 are left out.
std::string ClaveYFecha(std::string_view record);

}  // namespace marvek::push
