#include "foundation/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace date_time_test {

namespace {

tDateTime make_record(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
                      uint16_t second = 0) {
  tDateTime record;
  record.time.year = year;
  record.time.month = month;
  record.time.day = day;
  record.time.hour = hour;
  record.time.minute = minute;
  record.time.second = second;
  return record;
}

TEST(ParseDateTime, ReadsTheStoredFormAndTheDayOfWeek) {
  struct tCase {
    const char* text;
    uint16_t day, month, year, hour, minute, second, dayOfWeek;
  };
  const tCase cases[] = {
      {"25122003173005", 25, 12, 2003, 17, 30, 5, 4},  // a Thursday
      {"29022004000000", 29, 2, 2004, 0, 0, 0, 0},     // leap day, a Sunday
      {"01011601000000", 1, 1, 1601, 0, 0, 0, 1},      // first day a file time holds, a Monday
      {"31129999235959", 31, 12, 9999, 23, 59, 59, 5},
      {"", 0, 0, 0, 0, 0, 0, 0},                      // every part reads 0
      {"2512", 25, 12, 0, 0, 0, 0, 0},                // missing parts
      {"ab1220031x", 0, 12, 2003, 1, 0, 0, 0},        // atol-style parts, no valid date
      {"29022003120000", 29, 2, 2003, 12, 0, 0, 0},   // no such day: no day of the week
      {"25122003250000", 25, 12, 2003, 25, 0, 0, 0},  // no such hour
      {"-5122003", 0, 12, 2003, 0, 0, 0, 0},
      {"251220031730059999", 25, 12, 2003, 17, 30, 5, 4},  // characters after the form are ignored
  };
  for (const tCase& c : cases) {
    tDateTime record;
    record.local = 1;
    record.time.milliseconds = 123;
    record.time.dayOfWeek = 6;
    parse_date_time(record, c.text);
    const tSystemTime& t = record.time;
    EXPECT_EQ(t.day, c.day) << c.text;
    EXPECT_EQ(t.month, c.month) << c.text;
    EXPECT_EQ(t.year, c.year) << c.text;
    EXPECT_EQ(t.hour, c.hour) << c.text;
    EXPECT_EQ(t.minute, c.minute) << c.text;
    EXPECT_EQ(t.second, c.second) << c.text;
    EXPECT_EQ(t.milliseconds, 0) << c.text;
    EXPECT_EQ(t.dayOfWeek, c.dayOfWeek) << c.text;
    EXPECT_EQ(record.local, 1) << c.text;
  }
}

TEST(FixDayOfWeek, LeavesAnImpossibleRecordAlone) {
  tDateTime record = make_record(2003, 13, 1, 10, 20, 30);
  record.time.dayOfWeek = 6;
  fix_day_of_week(record);
  EXPECT_EQ(record.time.dayOfWeek, 6);
  EXPECT_EQ(record.time.month, 13);
  EXPECT_EQ(record.time.second, 30);
  record = make_record(1600, 12, 31);
  record.time.dayOfWeek = 3;
  fix_day_of_week(record);
  EXPECT_EQ(record.time.dayOfWeek, 3);
}

// Formatting in a known locale: the environment's C locale.
class FormatTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("LC_ALL");
    hadLcAll_ = old != nullptr;
    if (old) oldLcAll_ = old;
    setenv("LC_ALL", "C", 1);
  }
  void TearDown() override {
    if (hadLcAll_) {
      setenv("LC_ALL", oldLcAll_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  bool hadLcAll_ = false;
  std::string oldLcAll_;
};

TEST_F(FormatTest, DatePictures) {
  struct tCase {
    tDateTime record;
    const char* picture;
    const char* expected;
  };
  const tCase cases[] = {
      {make_record(2003, 12, 25), "dd.MM.yyyy", "25.12.2003"},
      {make_record(2005, 3, 7), "d/M/yy", "7/3/05"},
      {make_record(2005, 3, 7), "dd/MM/y", "07/03/5"},
      {make_record(2003, 12, 25), "ddd, MMM d yyyy", "Thu, Dec 25 2003"},
      {make_record(2003, 12, 25), "dddd MMMM", "Thursday December"},
      {make_record(2003, 12, 25), "'day' d 'of' M", "day 25 of 12"},
      {make_record(2003, 12, 25), "yyyy''MM 'it''s'", "2003'12 it's"},
      {make_record(2003, 12, 25), "d 'unclosed", "25 unclosed"},
      {make_record(2003, 12, 25), "", "12/25/03"},                         // the C locale's short date
      {make_record(2003, 12, 25), "'abcdefghijklmnopqrstuvwxyz12'd", ""},  // 30 characters do not fit
      {make_record(2003, 12, 25), "'abcdefghijklmnopqrstuvwxyz1'd", "abcdefghijklmnopqrstuvwxyz125"},
      {make_record(0, 0, 0), "dd.MM.yyyy", ""},  // no date: an empty text
      {make_record(2003, 2, 30), "", ""},
  };
  for (const tCase& c : cases) EXPECT_STREQ(format_date(c.record, c.picture).Str(), c.expected) << c.picture;
}

TEST_F(FormatTest, TimePictures) {
  struct tCase {
    tDateTime record;
    const char* picture;
    const char* expected;
  };
  const tCase cases[] = {
      {make_record(2003, 12, 25, 17, 30, 5), "H:mm:ss", "17:30:05"},
      {make_record(2003, 12, 25, 9, 5, 7), "H:mm:ss", "9:05:07"},
      {make_record(2003, 12, 25, 9, 5, 7), "HH:m:s", "09:5:7"},
      {make_record(2003, 12, 25, 17, 30, 5), "hh:mm tt", "05:30 PM"},
      {make_record(2003, 12, 25, 0, 1, 0), "h t", "12 A"},
      {make_record(2003, 12, 25, 12, 0, 0), "h tt", "12 PM"},
      {make_record(2003, 12, 25, 17, 30, 5), "'at' H 'o''clock'", "at 17 o'clock"},
      {make_record(2003, 12, 25, 17, 30, 5), "", "17:30:05"},  // the C locale's time form
      {make_record(0, 0, 0, 17, 30, 5), "H:mm", "17:30"},      // a time needs no date
      {make_record(2003, 12, 25, 24, 0, 0), "H:mm", ""},       // no such time
      {make_record(2003, 12, 25, 23, 60, 0), "", ""},
  };
  for (const tCase& c : cases) EXPECT_STREQ(format_time(c.record, c.picture).Str(), c.expected) << c.picture;
}

TEST_F(FormatTest, SaveTimeShownAsTheModelBoxShowsIt) {
  tDateTime record;
  parse_date_time(record, "25122003173005");
  tString shown = format_date(record, "");
  shown += "  ";
  shown += format_time(record, "H:mm:ss");
  EXPECT_STREQ(shown.Str(), "12/25/03  17:30:05");
}

TEST(GetCurrentTime, FillsLocalOrUniversalTime) {
  for (bool local : {false, true}) {
    tDateTime record;
    std::time_t before = std::time(nullptr);
    get_current_time(record, local);
    std::time_t after = std::time(nullptr);
    std::tm fields{};
    if (local) {
      localtime_r(&before, &fields);
    } else {
      gmtime_r(&before, &fields);
    }
    EXPECT_EQ(record.local, local ? 1 : 0);
    if (before == after) {
      EXPECT_EQ(record.time.year, fields.tm_year + 1900);
      EXPECT_EQ(record.time.month, fields.tm_mon + 1);
      EXPECT_EQ(record.time.day, fields.tm_mday);
      EXPECT_EQ(record.time.hour, fields.tm_hour);
      EXPECT_EQ(record.time.minute, fields.tm_min);
    }
    EXPECT_LT(record.time.milliseconds, 1000);
    uint16_t dayOfWeek = record.time.dayOfWeek;
    fix_day_of_week(record);
    EXPECT_EQ(record.time.dayOfWeek, dayOfWeek);
  }
}

}  // namespace

}  // namespace date_time_test
