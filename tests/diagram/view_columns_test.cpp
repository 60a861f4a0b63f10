// The select-list lines of a view's SQL text, over well-formed and broken texts alike.

#include "diagram/elements/view_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace view_columns_test {

namespace {

TEST(ViewColumnsTest, SelectListLines) {
  using tLines = std::vector<std::string>;
  struct Case {
    const char* sql;
    tLines lines;
  };
  const std::vector<Case> cases = {
      {"SELECT Name, City FROM Customer", {"City", "Name"}},
      {"select name,city from customer", {"city", "name"}},
      {"SELECT\tName,\r\nCity\nFROM Customer", {"City", "Name"}},
      {"SELECT DISTINCT Name, City FROM Customer", {"City", "Name"}},
      {"SELECT ALL Name FROM Customer", {"Name"}},
      {"SELECT  DISTINCT  Name FROM Customer", {"Name"}},
      {"SELECT Total, ROUND(Price, 2), Qty FROM Orders", {"Qty", "ROUND(Price, 2)", "Total"}},
      {"SELECT COALESCE(A, B), C FROM T", {"C", "COALESCE(A, B)"}},
      // 30 characters are cut to 21 and " ..."; exactly 25 stay whole.
      {"SELECT abcdefghijklmnopqrstuvwxyz1234 FROM T", {"abcdefghijklmnopqrstu ..."}},
      {"SELECT abcdefghijklmnopqrstuvwxy FROM T", {"abcdefghijklmnopqrstuvwxy"}},
      {"SELECT äöüäöüäöüäöüäöüäöüäöüäöü FROM T", {"äöüäöüäöüäöüäöüäöüäöüäöü"}},  // 24 characters
      {"SELECT ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ, x FROM T", {"x", "ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ"}},
      {"SELECT ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖ FROM T", {"ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ ..."}},
      // A trailing comma adds nothing; an empty part between commas is a line.
      {"SELECT A, B, FROM T", {"A", "B"}},
      {"SELECT A,,B FROM T", {"", "A", "B"}},
      // Texts that give no lines, or odd ones, without reading past their ends.
      {"FROM T SELECT A", {}},
      {"SELECT A", {}},
      {"SELECT", {}},
      {"SELECTFROM", {}},
      {"SELECT FROM T", {}},
      {"SELECT DISTINCT FROM T", {}},
      {"", {}},
      {"SELECT (A, B FROM T", {"(A, B"}},
      {"SELECT A), B FROM T", {"A), B"}},  // below depth 0 no comma splits
      {"SELECT ))),((( FROM T", {"))),((("}},
      {"  ,  ", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.sql);
    EXPECT_EQ(view_select_columns(test.sql), test.lines);
  }
}

TEST(ViewColumnsTest, EveryPrefixOfAnSqlTextIsSafe) {
  // Cut at every byte (the sanitizer build sees any read past the end).
  const std::string sql = "SELECT DISTINCT a.Id, COUNT(b.x, (c)), 'é' FROM a, b WHERE a.Id = b.Id";
  for (size_t length = 0; length <= sql.size(); ++length) {
    const std::vector<std::string> lines = view_select_columns(std::string_view(sql).substr(0, length));
    if (length < sql.find("FROM") + 4) {
      EXPECT_TRUE(lines.empty()) << length;
    }
  }
  EXPECT_EQ(view_select_columns(sql), (std::vector<std::string>{"'é'", "COUNT(b.x, (c))", "a.Id"}));
}

}  // namespace

}  // namespace view_columns_test
