#pragma once
// Dates and times: the date-time record, its stored text form "DDMMYYYYhhmmss" and its display
// in the forms of the user's locale.

#include <cstdint>

#include "foundation/string.h"

// A calendar date and time of day, field for field as the Windows system-time record, with a
// flag telling local time from UTC. A record read from text may hold an impossible date (all
// zeros from an empty text); such a record keeps its fields and formats as an empty text.
struct tSystemTime {
  uint16_t year = 0;
  uint16_t month = 0;      // 1..12
  uint16_t dayOfWeek = 0;  // 0 = Sunday
  uint16_t day = 0;        // 1..31
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

struct tDateTime {
  tSystemTime time;
  uint8_t local = 0;  // 1 = local time, 0 = UTC
};

// The current local time (local true, flag 1) or UTC (flag 0).
void get_current_time(tDateTime& record, bool local);
// A moment given as seconds since 1970-01-01 UTC (a file's time), local or UTC as above.
void set_epoch_time(tDateTime& record, int64_t seconds, uint16_t milliseconds, bool local);

// Reads the stored form: day from characters 0-1, month 2-3, year 4-7, hour 8-9, minute 10-11,
// second 12-13, each as a decimal number the way atol reads one (a missing or non-numeric part
// reads as 0); milliseconds 0, then the day of the week from the date. The local flag is kept.
void parse_date_time(tDateTime& record, const tStr& text);

// Sets the day of the week from the date; a record that holds no valid date (years 1601 to 30827,
// the range of Windows file times) is left as it is.
void fix_day_of_week(tDateTime& record);

// The date or the time as text in the user's locale (LC_TIME of the environment): with the
// Windows picture when it is not empty, else in the locale's default short form. Empty when the
// record holds no valid date (format_date) or time (format_time), or when the text would be
// longer than 29 characters.
// Date pictures: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM (month name), y yy
// (year in the century), yyyy (full year); time pictures: h hh (12-hour), H HH (24-hour), m mm,
// s ss, t tt (AM/PM designator, first letter or whole); text in single quotes is copied, two
// single quotes give one; every other character is copied as it is.
tTmpStr format_date(const tDateTime& record, const tStr& picture);
tTmpStr format_time(const tDateTime& record, const tStr& picture);
