// The options dialog's rules without its window: the remembered choices (REV_SAVE) written and
// read back, short and odd texts, the check boxes' states by what the database system offers,
// what the user chose and whether tables are chosen, and the Match Keys letters; and the table
// pick list's rows: the filter pattern, what it does to the choice of hidden lines, the buttons
// on the lines shown.

#include "odbc/dialog/reverse_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odbc/dialog/table_choice_list.h"

namespace reverse_options_test {

namespace {

// Kinds from a text of nine letters in REV_SAVE order, "1" on.
tReverseKinds kinds(const std::string& letters) {
  tReverseKinds flags{};
  for (size_t kind = 0; kind < flags.size() && kind < letters.size(); ++kind)
    flags[kind] = letters[kind] == '1';
  return flags;
}

std::string letters(const tReverseKinds& flags) {
  std::string text;
  for (const bool on : flags) text += on ? '1' : '0';
  return text;
}

TEST(ReverseOptionsTest, RevSaveRoundTripAndTheTextsAModelMayHold) {
  for (const char* choice : {"000000000", "111111111", "100000001", "010101010"}) {
    const std::string text = rev_save_text(kinds(choice));
    EXPECT_EQ(text.size(), 18u);
    EXPECT_EQ(letters(parse_rev_save(text)), choice) << text;
  }
  EXPECT_EQ(rev_save_text(kinds("100000001")), "1|0|0|0|0|0|0|0|1|");
  struct tCase {
    const char* text;
    const char* kinds;
  };
  const std::vector<tCase> cases = {
      {"", "000000000"},                        // a model without REV_SAVE: every box cleared
      {"1|1|", "110000000"},                    // fewer fields: the missing ones off
      {"1|0|1", "101000000"},                   // the last field without its bar still counts
      {"2|0|0|0|0|0|0|0|7|", "100000001"},      // any number but 0 is on
      {"x|1| 1|0|||1|", "011000100"},           // no number is off; an empty field is off
      {"1|1|1|1|1|1|1|1|1|1|1|", "111111111"},  // fields past the ninth are not read
  };
  for (const tCase& one : cases) EXPECT_EQ(letters(parse_rev_save(one.text)), one.kinds) << one.text;
}

TEST(ReverseOptionsTest, BoxStatesFollowTheSystemTheChoiceAndTheChosenTables) {
  // Each row: the DBMS offers, the user's choice, tables chosen; then per kind in REV_SAVE order
  // (Views Triggers Procedures Domains Rules Defaults Tablespaces UserTypes Sequences) the
  // enabled and the ticked states.
  struct tCase {
    const char* name;
    const char* has;
    const char* chosen;
    bool tables;
    const char* enabled;
    const char* checked;
  };
  const std::vector<tCase> cases = {
      {"nothing chosen, no tables", "111111111", "000000000", false, "101111111", "000000000"},
      {"a table forces what tables need, allows Triggers", "111111111", "000000000", true, "111000001",
       "000111110"},
      {"Triggers only count with tables", "111111111", "010000000", false, "101111111", "000000000"},
      {"Triggers chosen and tables", "111111111", "010000000", true, "111000001", "010111110"},
      {"Domains ticked fixes Rules and Defaults", "111111111", "000100000", false, "101100111", "000111000"},
      {"Rules chosen alone stays free", "111111111", "000010000", false, "101111111", "000010000"},
      {"Views, Procedures and Sequences ignore tables", "111111111", "101000001", true, "111000001",
       "101111111"},
      {"a system without sequences clears and disables the box", "111111110", "000000001", false, "101111110",
       "000000000"},
      {"without domains, Defaults and Rules do not follow it", "111011111", "000100000", false, "101011111",
       "000000000"},
      {"without domains a table still forces Defaults and Rules", "111011111", "000000000", true, "111000001",
       "000011110"},
      {"a system that offers nothing", "000000000", "111111111", true, "000000000", "000000000"},
  };
  for (const tCase& one : cases) {
    const tKindBoxes boxes = kind_box_states(kinds(one.has), kinds(one.chosen), one.tables);
    std::string enabled;
    std::string checked;
    for (const tKindBox& box : boxes) {
      enabled += box.enabled ? '1' : '0';
      checked += box.checked ? '1' : '0';
    }
    EXPECT_EQ(enabled, one.enabled) << one.name;
    EXPECT_EQ(checked, one.checked) << one.name;
  }
}

TEST(ReverseOptionsTest, MatchKeysLetters) {
  struct tCase {
    char stored;
    tMatchKeys choice;
    char written;
  };
  const std::vector<tCase> cases = {
      {'A', tMatchKeys::kAlways, 'A'}, {'F', tMatchKeys::kNoForeignKeys, 'F'},
      {'N', tMatchKeys::kNever, 'N'},  {' ', tMatchKeys::kNever, 'N'},  // an empty setting
      {'x', tMatchKeys::kNever, 'N'},
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(match_keys_from_letter(one.stored), one.choice) << one.stored;
    EXPECT_EQ(match_keys_letter(match_keys_from_letter(one.stored)), one.written) << one.stored;
  }
}

TEST(TableChoiceRowsTest, PatternsMatchWithoutRegardToCase) {
  struct tCase {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const std::vector<tCase> cases = {
      {"", "ANYTHING", true},
      {"ORD", "SALES.ORDERS", true},  // no wildcard: contained anywhere
      {"ORD", "SALES.CUSTOMER", false},
      {"SALES.*", "SALES.ORDERS", true},
      {"SALES.*", "HR.SALES", false},
      {"ORD*", "SALES.ORDERS", true},  // the name after its owner prefix
      {"ORD*", "ORDERS", true},
      {"SALES", "HR.SALES", true},
      {"HR*", "SALES.ORDERS", false},
      {"*.ORD*", "HR.ORDERS", true},
      {"T_?", "T_1", true},
      {"T_?", "T_12", false},
      {"T_??", "T_12", true},
      {"*S", "ORDERS", true},
      {"*S", "ORDER", false},
      {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},
      {"É?", "ÉÜ", true},  // "?" is one character, not one byte
      {"**", "", true},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(tTableChoiceRows::Matches(one.pattern, one.name), one.matches)
        << one.pattern << " " << one.name;
}

TEST(TableChoiceRowsTest, AFilterHidesLinesButNeverTheirChoice) {
  tTableChoiceRows rows;
  rows.Assign({"sales.orders", "hr.staff", "sales.customer", "hr.orders"}, {2, 0, 0, 2}, true);
  ASSERT_EQ(rows.Count(), 4);
  std::vector<std::string> sorted;
  for (int32_t index = 0; index < rows.Count(); ++index) sorted.push_back(rows.Row(index).name);
  EXPECT_EQ(sorted, (std::vector<std::string>{"hr.orders", "hr.staff", "sales.customer", "sales.orders"}));
  EXPECT_EQ(tTableChoiceRows::LineText(rows.Row(0)), "hr.orders\t*");
  EXPECT_EQ(tTableChoiceRows::LineText(rows.Row(1)), "hr.staff\t");

  const auto chosen = [&rows] {
    std::vector<std::string> names;
    std::vector<int32_t> marks;
    rows.GetChosen(names, marks);
    std::string text;
    for (size_t index = 0; index < names.size(); ++index)
      text += names[index] + "/" + std::to_string(marks[index]) + " ";
    return text;
  };
  rows.Choose(1, true);  // hr.staff
  rows.SetPattern("Sales.");
  EXPECT_EQ(rows.Shown(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(rows.HiddenChosenCount(), 1);
  rows.ChooseShown(true);
  EXPECT_EQ(chosen(), "hr.staff/0 sales.customer/0 sales.orders/2 ") << "the hidden choice stays";
  rows.ChooseShownInModel();
  EXPECT_EQ(chosen(), "hr.staff/0 sales.orders/2 ") << "only the shown lines change";
  rows.ChooseShown(false);
  EXPECT_EQ(chosen(), "hr.staff/0 ");
  EXPECT_EQ(rows.ChosenCount(), 1);
  EXPECT_EQ(rows.HiddenChosenCount(), 1);
  rows.SetPattern("");
  EXPECT_EQ(rows.Shown().size(), 4u);
  EXPECT_EQ(rows.HiddenChosenCount(), 0);
  // "Select 'In Model'" over every line selects exactly the starred ones.
  rows.ChooseShownInModel();
  EXPECT_EQ(chosen(), "hr.orders/2 sales.orders/2 ");
  // New lines start unchosen, in the given order without sorting, and keep the pattern.
  rows.SetPattern("b");
  rows.Assign({"c", "b", "ab"}, {0, 2}, false);
  EXPECT_EQ(rows.ChosenCount(), 0);
  EXPECT_EQ(rows.Shown(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(rows.Row(2).mark, 0) << "a missing mark is 0";
}

}  // namespace

}  // namespace reverse_options_test
