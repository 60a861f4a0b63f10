#include "reports/engine/selection_formula.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace selection_formula_test {

namespace {

// One record, as the data layer would present it: fields by "TABLE.FIELD".
class tMapLookup : public tFormulaFieldLookup {
 public:
  std::map<std::string, tFormulaValue> Values;

  std::optional<tFormulaValue> Value(const tReportFieldRef& field) const override {
    auto it = Values.find(field.Table + "." + field.Field);
    if (it == Values.end()) return std::nullopt;
    return it->second;
  }
};

tMapLookup ItemRecord() {
  tMapLookup record;
  record.Values["ITEMS.GROUP"] = std::string("TOOLS     ");  // padded as a C 10 field
  record.Values["ITEMS.NAME"] = std::string("Hammer");
  record.Values["ITEMS.QTY"] = 5.0;
  record.Values["ITEMS.DONE"] = true;
  return record;
}

TEST(SelectionFormulaTest, ParsesTheGrammarIntoATree) {
  struct tCase {
    const char* Text;
    const char* Dump;
  };
  const tCase cases[] = {
      {"", ""},
      {"   \t ", ""},
      {"TRUE", "TRUE"},
      {"false", "FALSE"},
      {"{ITEMS.QTY} = 5", "(= {ITEMS.QTY} 5)"},
      {"{ITEMS.QTY}<>-3", "(<> {ITEMS.QTY} -3)"},
      {"{ITEMS.NAME} = 'it''s'", "(= {ITEMS.NAME} 'it's')"},
      {"{ITEMS.NAME} = \"a b\"", "(= {ITEMS.NAME} 'a b')"},
      // AND binds tighter than OR; both chain to the left.
      {"TRUE or FALSE And TRUE", "(OR TRUE (AND FALSE TRUE))"},
      {"(TRUE OR FALSE) AND TRUE", "(AND (OR TRUE FALSE) TRUE)"},
      {"TRUE AND FALSE AND TRUE", "(AND (AND TRUE FALSE) TRUE)"},
      {"{A.X} = 1 OR {A.X} = 2 OR {A.X} = 3", "(OR (OR (= {A.X} 1) (= {A.X} 2)) (= {A.X} 3))"},
      {"((({A.X})))", "{A.X}"},
      {"{ ITEMS.QTY } = 5", "(= {ITEMS.QTY} 5)"},
  };
  for (const tCase& c : cases) {
    std::string error = "stale";
    std::optional<tSelectionFormula> formula = tSelectionFormula::Parse(c.Text, error);
    ASSERT_TRUE(formula) << c.Text << ": " << error;
    EXPECT_EQ(error, "") << c.Text;
    EXPECT_EQ(formula->Dump(), c.Dump) << c.Text;
    EXPECT_EQ(formula->IsEmpty(), std::string(c.Dump).empty()) << c.Text;
  }
}

TEST(SelectionFormulaTest, RefusesGarbageWithAnErrorText) {
  struct tCase {
    std::string Text;
    const char* ErrorPart;
  };
  const std::vector<tCase> cases = {
      {"{ITEMS.QTY} =", "position 14: operand expected"},
      {"= 5", "position 1: operand expected"},
      {"{ITEMS.QTY} == 5", "position 14: operand expected"},
      {"{ITEMS.QTY} = 5 5", "position 17: unexpected text"},
      {"{ITEMS.QTY", "field expected"},
      {"{ITEMS}", "field expected"},
      {"{.QTY}", "field expected"},
      {"{ITEMS.QTY} = 'open", "position 15: text not closed"},
      {"(TRUE OR FALSE", "')' expected"},
      {"TRUE)", "unexpected text"},
      {"TRUE ORFALSE", "unexpected text"},
      {"TRUEX", "operand expected"},
      {"{ITEMS.QTY} = 1.5", "integer expected"},
      {"{ITEMS.QTY} = 12abc", "integer expected"},
      {"{ITEMS.QTY} = -", "number expected"},
      {"{ITEMS.QTY} = 99999999999999999999", "number too large"},
      {"{ITEMS.QTY} > 5", "unexpected text"},
      {"NOT TRUE", "operand expected"},
      // Text meant to run as code is just text the grammar does not know.
      {"{ITEMS.NAME} = 'x'; system('rm -rf /')", "unexpected text"},
      {"{ITEMS.NAME} = 'x' + 'y'", "unexpected text"},
      {std::string("TRUE\0OR", 7), "unexpected text"},
      {"\xff\xfe", "operand expected"},
      {std::string(tSelectionFormula::kMaxTextChars + 1, ' '), "longer than"},
      {std::string(200, '(') + "TRUE" + std::string(200, ')'), "nested too deeply"},
      {"{" + std::string(65, 'T') + ".F} = 1", "name too long"},
  };
  for (const tCase& c : cases) {
    std::string error;
    EXPECT_FALSE(tSelectionFormula::Parse(c.Text, error)) << c.Text;
    EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << c.Text << " gave: " << error;
  }
}

TEST(SelectionFormulaTest, DeepAndLongFormulasWithinTheLimitsAreAccepted) {
  const std::size_t depth = tSelectionFormula::kMaxDepth - 1;
  const std::string text = std::string(depth, '(') + "TRUE" + std::string(depth, ')');
  std::string error;
  std::optional<tSelectionFormula> formula = tSelectionFormula::Parse(text, error);
  ASSERT_TRUE(formula) << error;
  EXPECT_EQ(formula->Evaluate(ItemRecord(), error), true);
  // A chain of conditions as long as the text allows evaluates without exhausting the stack.
  std::string chain = "{ITEMS.QTY} = 5";
  while (chain.size() + 9 <= tSelectionFormula::kMaxTextChars) chain += " AND TRUE";
  formula = tSelectionFormula::Parse(chain, error);
  ASSERT_TRUE(formula) << error;
  EXPECT_EQ(formula->Evaluate(ItemRecord(), error), true) << error;
}

TEST(SelectionFormulaTest, EvaluatesOnARecord) {
  struct tCase {
    const char* Text;
    std::optional<bool> Selected;  // nullopt: evaluation refused
    const char* ErrorPart;
  };
  const tCase cases[] = {
      {"", true, ""},
      {"TRUE", true, ""},
      {"FALSE", false, ""},
      {"{ITEMS.QTY} = 5", true, ""},
      {"{ITEMS.QTY} <> 5", false, ""},
      {"{ITEMS.QTY} = 6", false, ""},
      // Character fields are padded: trailing blanks do not count, leading ones do.
      {"{ITEMS.GROUP} = 'TOOLS'", true, ""},
      {"{ITEMS.GROUP} = ' TOOLS'", false, ""},
      {"{ITEMS.NAME} = 'hammer'", false, ""},
      {"{ITEMS.DONE}", true, ""},
      {"{ITEMS.DONE} = FALSE", false, ""},
      {"{ITEMS.QTY} = 6 OR {ITEMS.GROUP} = 'TOOLS'", true, ""},
      {"{ITEMS.QTY} = 5 AND {ITEMS.GROUP} = 'FOOD'", false, ""},
      {"({ITEMS.QTY} = 6 OR {ITEMS.QTY} = 5) AND {ITEMS.DONE}", true, ""},
      {"{ITEMS.NAME} = {ITEMS.NAME}", true, ""},
      // Faults: the record is not selected and the error says why.
      {"{ITEMS.PRICE} = 5", std::nullopt, "unknown field {ITEMS.PRICE}"},
      {"{OTHER.QTY} = 5", std::nullopt, "unknown field {OTHER.QTY}"},
      {"{ITEMS.QTY} = '5'", std::nullopt, "cannot compare a number with a text"},
      {"{ITEMS.DONE} = 1", std::nullopt, "cannot compare a boolean with a number"},
      {"{ITEMS.QTY}", std::nullopt, "a condition is a number"},
      {"'yes' OR TRUE", std::nullopt, "a condition is a text"},
      // A fault on the right of OR is reported even when the left already decides.
      {"TRUE OR {ITEMS.PRICE} = 1", std::nullopt, "unknown field"},
      {"FALSE AND 7", std::nullopt, "a condition is a number"},
  };
  const tMapLookup record = ItemRecord();
  for (const tCase& c : cases) {
    std::string error;
    std::optional<tSelectionFormula> formula = tSelectionFormula::Parse(c.Text, error);
    ASSERT_TRUE(formula) << c.Text << ": " << error;
    error = "stale";
    EXPECT_EQ(formula->Evaluate(record, error), c.Selected) << c.Text;
    if (c.Selected)
      EXPECT_EQ(error, "") << c.Text;
    else
      EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << c.Text << " gave: " << error;
  }
}

TEST(SelectionFormulaTest, ListsTheFieldsItReadsOnce) {
  std::string error;
  std::optional<tSelectionFormula> formula =
      tSelectionFormula::Parse("{ITEMS.QTY} = 1 OR ({ITEMS.NAME} = 'a' AND {items.qty} <> 2)", error);
  ASSERT_TRUE(formula) << error;
  const std::vector<tReportFieldRef> expected = {{"ITEMS", "QTY"}, {"ITEMS", "NAME"}};
  EXPECT_EQ(formula->Fields(), expected);
  EXPECT_TRUE(tSelectionFormula().Fields().empty());
}

TEST(SelectionFormulaTest, CopiesEvaluateAlike) {
  std::string error;
  std::optional<tSelectionFormula> formula = tSelectionFormula::Parse("{ITEMS.QTY} = 5", error);
  ASSERT_TRUE(formula) << error;
  tSelectionFormula copy = *formula;
  tSelectionFormula moved = std::move(*formula);
  EXPECT_EQ(copy.Evaluate(ItemRecord(), error), true);
  EXPECT_EQ(moved.Evaluate(ItemRecord(), error), true);
  EXPECT_EQ(copy.Dump(), moved.Dump());
}

}  // namespace

}  // namespace selection_formula_test
