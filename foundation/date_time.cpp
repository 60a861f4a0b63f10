/*
 * Fills date-time records from the clock, from epoch seconds or from digit text, and turns them
 * into display text in the user's locale. Parsing accepts impossible dates and stores them; the
 * formatting functions are what check the ranges, each for its own half of the record. A
 * formatting call builds a time locale for its own duration, then uses strftime for an empty
 * picture and the shared picture expander otherwise. Both ways end in one length check that gives
 * an empty text instead of a cut one.
 */
#include "foundation/date_time.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/time.h>

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxChars = 29;  // a 30-character buffer with its terminating NUL

bool is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, since it indexes the table directly.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// The range a Windows file time can carry.
bool valid_date(const tSystemTime& t) {
  // The day test stands last because days_in_month may only see a month already known to be 1..12.
  // 2000-02-29 passes, 1900-02-29 does not.
  return t.year >= 1601 && t.year <= 30827 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= days_in_month(t.year, t.month);
}

bool valid_time(const tSystemTime& t) {
  return t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t year, int month, int day) {
  // Years are counted from March, so the leap day falls at the end of a year and needs no special
  // case. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306; that is day
  // 135080 of the era, and 4 * 146097 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

uint16_t day_of_week(const tSystemTime& t) {
  int64_t days = days_from_civil(t.year, t.month, t.day);
  int64_t weekday = (days + 4) % 7;  // 1970-01-01 was a Thursday
  // The remainder is negative for dates more than four days before 1970: 1969-12-27 is day -5,
  // which gives -1 and then 6, a Saturday.
  return static_cast<uint16_t>(weekday < 0 ? weekday + 7 : weekday);
}

// One part of the stored form, read as atol reads the characters it has.
uint16_t stored_part(const tStr& text, int32_t position, int32_t length) {
  const char* chars = text.Str();
  int32_t size = static_cast<int32_t>(std::strlen(chars));
  // A part that starts at or past the end of the text reads as 0; the test also keeps the pointer
  // below from leaving the text.
  if (position >= size) return 0;
  tSubStr part(chars + position, length);
  int32_t value = part.ToLong();
  // The record's fields are unsigned 16-bit, so a value that does not fit becomes 0 instead of
  // wrapping round.
  return value < 0 || value > 0xFFFF ? 0 : static_cast<uint16_t>(value);
}

// The user's time locale, released at the end of a formatting call.
class tTimeLocale {
 public:
  // An environment that names a locale the system lacks makes the first call fail; "C" then takes
  // its place. The process-wide locale is not changed, as the other methods pass this object's
  // handle.
  tTimeLocale() {
    locale_ = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale_ == static_cast<locale_t>(nullptr)) {
      locale_ = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
  }
  // The destructor frees the handle, so a copy would free it twice.
  tTimeLocale(const tTimeLocale&) = delete;
  tTimeLocale& operator=(const tTimeLocale&) = delete;
  ~tTimeLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }

  bool Ok() const { return locale_ != static_cast<locale_t>(nullptr); }
  const char* Item(nl_item item) const {
    const char* text = nl_langinfo_l(item, locale_);
    return text ? text : "";
  }
  std::string Strftime(const char* format, const std::tm& fields) const {
    char buffer[256];
    std::size_t length = strftime_l(buffer, sizeof buffer, format, &fields, locale_);
    // strftime_l returns 0 when the result does not fit and leaves the buffer unspecified;
    // building from the length then gives an empty text.
    return std::string(buffer, length);
  }

 private:
  locale_t locale_;
};

// Shifts the fields to the bases of std::tm: years from 1900, months and days of the year from 0.
// The weekday comes from the date, not from the record. 2000-03-01 gets tm_yday 60 (31 + 29 days
// before it).
std::tm tm_of(const tSystemTime& t) {
  std::tm fields{};
  fields.tm_year = t.year - 1900;
  fields.tm_mon = t.month - 1;
  fields.tm_mday = t.day;
  fields.tm_hour = t.hour;
  fields.tm_min = t.minute;
  fields.tm_sec = t.second;
  fields.tm_wday = day_of_week(t);
  fields.tm_yday = static_cast<int>(days_from_civil(t.year, t.month, t.day) - days_from_civil(t.year, 1, 1));
  fields.tm_isdst = -1;
  return fields;
}

std::string two_digits(int value, bool padded) {
  std::string text = std::to_string(value);
  return padded && text.size() < 2 ? "0" + text : text;
}

// The first character of a UTF-8 text.
std::string first_char(std::string_view text) {
  // The loop below takes the bytes of the form 10xxxxxx that continue a character, so a multi-byte
  // letter is never split.
  if (text.empty()) return {};
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return std::string(text.substr(0, length));
}

// Counts the bytes that start a UTF-8 character; "é" has two bytes and counts as one.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Expands a Windows picture; expand(letter, run) gives the text for a run of one picture letter,
// or false when the letter is not a picture letter (it is then copied).
template <class tExpand>
std::string expand_picture(std::string_view picture, tExpand expand) {
  // Quoted text is handled before runs, so letters inside quotes never reach expand. For nine
  // o'clock the picture h 'o''clock' gives "9 o'clock".
  std::string out;
  std::size_t pos = 0;
  while (pos < picture.size()) {
    char c = picture[pos];
    if (c == '\'') {
      if (pos + 1 < picture.size() && picture[pos + 1] == '\'') {  // two quotes: one literal quote
        out += '\'';
        pos += 2;
        continue;
      }
      ++pos;
      // A quote that is never closed copies everything up to the end of the picture.
      while (pos < picture.size()) {
        if (picture[pos] == '\'') {
          if (pos + 1 < picture.size() && picture[pos + 1] == '\'') {
            out += '\'';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        out += picture[pos++];
      }
      continue;
    }
    std::size_t run = 1;
    while (pos + run < picture.size() && picture[pos + run] == c) ++run;
    std::string piece;
    if (expand(c, run, piece)) {
      out += piece;
      pos += run;
    } else {
      // Only one character is copied here; the rest of the run comes round again and is refused
      // the same way.
      out += c;
      ++pos;
    }
  }
  return out;
}

// The limit counts characters, not bytes, so accented month names are not penalised.
tTmpStr limited(const std::string& text) {
  if (char_count(text) > kMaxChars) return tTmpStr();
  return tTmpStr(text.c_str());
}

}  // namespace

void get_current_time(tDateTime& record, bool local) {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Microseconds divided by 1000 give 0..999, which fits the milliseconds field.
  set_epoch_time(record, now.tv_sec, static_cast<uint16_t>(now.tv_usec / 1000), local);
}

void set_epoch_time(tDateTime& record, int64_t seconds, uint16_t milliseconds, bool local) {
  const auto when = static_cast<time_t>(seconds);
  std::tm fields{};
  if (local) {
    localtime_r(&when, &fields);
  } else {
    gmtime_r(&when, &fields);
  }
  record.time.year = static_cast<uint16_t>(fields.tm_year + 1900);
  record.time.month = static_cast<uint16_t>(fields.tm_mon + 1);
  record.time.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
  record.time.day = static_cast<uint16_t>(fields.tm_mday);
  record.time.hour = static_cast<uint16_t>(fields.tm_hour);
  record.time.minute = static_cast<uint16_t>(fields.tm_min);
  // A second of 60 would fail valid_time, and the record could then not be formatted as a time.
  record.time.second = static_cast<uint16_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec);  // no leap second
  record.time.milliseconds = milliseconds;
  record.local = local ? 1 : 0;
}

void parse_date_time(tDateTime& record, const tStr& text) {
  tSystemTime& t = record.time;
  t.day = stored_part(text, 0, 2);
  t.month = stored_part(text, 2, 2);
  t.year = stored_part(text, 4, 4);
  t.hour = stored_part(text, 8, 2);
  t.minute = stored_part(text, 10, 2);
  t.second = stored_part(text, 12, 2);
  t.milliseconds = 0;
  // Cleared first because fix_day_of_week leaves the field alone for an impossible date, and the
  // weekday of an earlier value would remain.
  t.dayOfWeek = 0;
  fix_day_of_week(record);
}

// The time of day counts too: with an hour of 24 the weekday stays as it was even if the date is
// valid.
void fix_day_of_week(tDateTime& record) {
  // Mended: a conversion through a file time that fails would overwrite the record with
  // whatever the file time held; an impossible date is left as it is instead.
  if (!valid_date(record.time) || !valid_time(record.time)) return;
  record.time.dayOfWeek = day_of_week(record.time);
}

tTmpStr format_date(const tDateTime& record, const tStr& picture) {
  const tSystemTime& t = record.time;
  // Must come before the name lookups below, which add month - 1 to a locale item and so need a
  // month of 1..12.
  if (!valid_date(t)) return tTmpStr();
  tTimeLocale locale;
  if (!locale.Ok()) return tTmpStr();
  std::tm fields = tm_of(t);
  if (picture.IsEmpty()) return limited(locale.Strftime(locale.Item(D_FMT), fields));
  // Taken from the computed fields, because the record's own dayOfWeek may be out of date. 0 is
  // Sunday, which matches DAY_1 and ABDAY_1.
  int weekday = fields.tm_wday;
  std::string text = expand_picture(picture.Str(), [&](char letter, std::size_t run, std::string& piece) {
    switch (letter) {
      case 'd':
        piece = run == 1   ? two_digits(t.day, false)
                : run == 2 ? two_digits(t.day, true)
                : run == 3 ? locale.Item(ABDAY_1 + weekday)
                           : locale.Item(DAY_1 + weekday);
        return true;
      case 'M':
        piece = run == 1   ? two_digits(t.month, false)
                : run == 2 ? two_digits(t.month, true)
                : run == 3 ? locale.Item(ABMON_1 + t.month - 1)
                           : locale.Item(MON_1 + t.month - 1);
        return true;
      case 'y':
        // For 2005, y gives "5", yy gives "05", and three or more letters give "2005".
        piece = run <= 2 ? two_digits(t.year % 100, run == 2) : std::to_string(t.year);
        return true;
      default:
        return false;
    }
  });
  return limited(text);
}

tTmpStr format_time(const tDateTime& record, const tStr& picture) {
  const tSystemTime& t = record.time;
  if (!valid_time(t)) return tTmpStr();
  tTimeLocale locale;
  if (!locale.Ok()) return tTmpStr();
  if (picture.IsEmpty()) {
    // Works on a copy, so the record keeps its date and an impossible one does not prevent the
    // time from being shown.
    tSystemTime dated = t;
    dated.year = 2000;  // a time has no date; strftime is given a harmless one
    dated.month = 1;
    dated.day = 1;
    return limited(locale.Strftime(locale.Item(T_FMT), tm_of(dated)));
  }
  std::string designator = locale.Item(t.hour < 12 ? AM_STR : PM_STR);
  // Hours 0 and 12 both show as 12; 13 shows as 1.
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  std::string text = expand_picture(picture.Str(), [&](char letter, std::size_t run, std::string& piece) {
    bool padded = run >= 2;
    switch (letter) {
      case 'h':
        piece = two_digits(hour12, padded);
        return true;
      case 'H':
        piece = two_digits(t.hour, padded);
        return true;
      case 'm':
        piece = two_digits(t.minute, padded);
        return true;
      case 's':
        piece = two_digits(t.second, padded);
        return true;
      case 't':
        // Some locales have no AM/PM texts; the designator is then empty and adds nothing.
        piece = run == 1 ? first_char(designator) : designator;
        return true;
      default:
        return false;
    }
  });
  return limited(text);
}
