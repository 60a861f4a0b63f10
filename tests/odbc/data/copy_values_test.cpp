// How the row copy hands a value to the target: a time as text (its fraction kept), a timestamp
// with a zone as the same instant in UTC, for every form of zone the sources write; a truth value
// as one bit.

#include <gtest/gtest.h>

#include <string>

#include "odbc/data/copy_batch.h"

namespace copy_values_test {

namespace {

TEST(CopyValues, ATimestampWithAZoneIsTheSameInstantInUtc) {
  struct tCase {
    const char* given;
    const char* expected;  // null: left as it is
  };
  const tCase cases[] = {
      {"2040-06-30 23:59:59.25+02", "2040-06-30 21:59:59.25"},
      {"2040-06-30 23:59:59.25+00", "2040-06-30 23:59:59.25"},
      {"1960-01-01 00:00:00.5-05", "1960-01-01 05:00:00.5"},
      {"1960-01-01 00:00:00+05:30", "1959-12-31 18:30:00"},  // back over the year's start
      {"2024-02-28 23:30:00-01:00", "2024-02-29 00:30:00"},  // into a leap day
      {"2040-12-31T23:59:59Z", "2040-12-31 23:59:59"},
      {"1900-03-01 00:00:00+0100", "1900-02-28 23:00:00"},  // 1900 has no 29 February
      {"1969-12-31 23:59:59.999999-00:00:01", "1970-01-01 00:00:00.999999"},
      {"2040-06-30 23:59", nullptr},  // no zone: as the source wrote it
      {"2040-06-30 23:59:59.25", nullptr},
      {"2040-06-30", nullptr},
      {"07:08:09.5+02", nullptr},  // not a timestamp
      {"2040-06-30 23:59:59 Europe/Paris", nullptr},
      {"2040-06-30 23:59:59+2", nullptr},
      {"0001-01-01 00:30:00+01", nullptr},  // before the year 1 in UTC
  };
  for (const tCase& entry : cases) {
    std::string text = entry.given;
    const bool changed = timestamp_in_utc(text);
    EXPECT_EQ(changed, entry.expected != nullptr) << entry.given;
    EXPECT_EQ(text, entry.expected != nullptr ? entry.expected : entry.given) << entry.given;
  }
}

TEST(CopyValues, ATruthValueIsOneBit) {
  const struct {
    std::string given;
    const char* expected;  // null: no truth value
  } cases[] = {
      {"1", "\1"},    {"t", "\1"},   {"TRUE", "\1"},     {"yes", "\1"},   {std::string(1, '\1'), "\1"},
      {"0", ""},      {"f", ""},     {"False", ""},      {"off", ""},     {std::string(1, '\0'), ""},
      {"2", nullptr}, {"", nullptr}, {"maybe", nullptr}, {"10", nullptr},
  };
  for (const auto& entry : cases) {
    std::string text = entry.given;
    EXPECT_EQ(bit_value(text), entry.expected != nullptr) << entry.given;
    if (entry.expected != nullptr)
      EXPECT_EQ(text, std::string(1, *entry.expected == '\1' ? '\1' : '\0')) << entry.given;
    else
      EXPECT_EQ(text, entry.given);
  }
}

TEST(CopyValues, ATimeGoesAsTextAndATimestampAsUtc) {
  struct tCase {
    SQLSMALLINT type;
    SQLSMALLINT boundType;
    SQLULEN boundSize;
    bool utc;
    bool bit;
  };
  const tCase cases[] = {
      {SQL_TYPE_TIME, SQL_VARCHAR, 0, false, false},
      {SQL_TIME, SQL_VARCHAR, 0, false, false},
      {SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 26, true, false},
      {SQL_TIMESTAMP, SQL_TIMESTAMP, 26, true, false},
      {SQL_TYPE_DATE, SQL_TYPE_DATE, 26, false, false},
      {SQL_DECIMAL, SQL_DECIMAL, 26, false, false},
      {SQL_BIT, SQL_BIT, 26, false, true},
  };
  for (const tCase& entry : cases) {
    const tCopyParam param = copy_param_for(entry.type, 26, 6);
    EXPECT_EQ(param.sqlType, entry.boundType) << entry.type;
    EXPECT_EQ(param.precision, entry.boundSize) << entry.type;
    EXPECT_EQ(param.utc, entry.utc) << entry.type;
    EXPECT_EQ(param.bit, entry.bit) << entry.type;
  }
}

}  // namespace

}  // namespace copy_values_test
