// The bound form of catalog statements: every whole quoted value place becomes a marker with its
// value kept as data; a statement with a place the markers cannot take keeps the text form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odbc/odbc_obj.h"

namespace bound_values_test {

namespace {

struct tPrepareCase {
  const char* code;
  std::vector<tString> values;
  bool bound;
  const char* text;  // the statement sent, when bound
};

TEST(BoundValuesTest, WholeQuotedPlacesBecomeMarkers) {
  const std::vector<tPrepareCase> cases = {
      {"SELECT 1 WHERE '%s' IS NOT NULL AND UPPER(N) = UPPER('%s')",
       {"U", "it's"},
       true,
       "SELECT 1 WHERE ? IS NOT NULL AND UPPER(N) = UPPER(?)"},
      // "%%" is a percent sign in both forms; a LIKE pattern is one place.
      {"SELECT 1 WHERE N LIKE '%s' AND M LIKE 'A%%'", {"x"}, true, "SELECT 1 WHERE N LIKE ? AND M LIKE 'A%'"},
      // More places than values: the rest get the empty text, as the text form leaves them.
      {"SELECT '%s', '%s', '%s'", {"a"}, true, "SELECT ?, ?, ?"},
      // A place inside a longer literal or bare cannot be a marker.
      {"SELECT 1 WHERE N LIKE 'A%s'", {"x"}, false, ""},
      {"SELECT 1 WHERE N = %s", {"x"}, false, ""},
      {"SELECT 1", {}, false, ""},
  };
  for (const tPrepareCase& c : cases) {
    tBoundValues bound;
    EXPECT_EQ(bound.Prepare(c.code, c.values), c.bound) << c.code;
    if (c.bound) {
      EXPECT_EQ(bound.Text(), c.text) << c.code;
    }
  }
}

}  // namespace

}  // namespace bound_values_test
