// A selection formula that picks records by key, one "{T.ID} = n" per picked record joined by OR,
// as the model report sets for a named configuration: thousands of terms must parse, select
// exactly the picked records and never exhaust the stack, while the written form keeps its
// left-to-right reading.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "reports/engine/selection_formula.h"

namespace selection_formula_chain_test {

namespace {

class tIdRecord : public tFormulaFieldLookup {
 public:
  double Id = 0;
  std::optional<tFormulaValue> Value(const tReportFieldRef& field) const override {
    if (field.Table == "DDENT" && field.Field == "IDENTIFIER") return tFormulaValue(Id);
    return std::nullopt;
  }
};

TEST(SelectionFormulaChainTest, LongChainsOfPicksSelectExactlyThePickedRecords) {
  for (const std::size_t picks : {std::size_t{2}, std::size_t{200}, std::size_t{30000}}) {
    std::string text;
    for (std::size_t i = 0; i < picks; ++i) {
      if (i > 0) text += " OR ";
      text += "{DDENT.IDENTIFIER} = " + std::to_string(3 * i + 1);
    }
    std::string error;
    const std::optional<tSelectionFormula> formula = tSelectionFormula::Parse(text, error);
    ASSERT_TRUE(formula) << picks << ": " << error;
    EXPECT_EQ(formula->Fields().size(), 1u);
    tIdRecord record;
    for (const double id :
         {1.0, 2.0, 3.0 * static_cast<double>(picks - 1) + 1, 3.0 * static_cast<double>(picks) + 1}) {
      record.Id = id;
      const bool picked =
          static_cast<std::int64_t>(id) % 3 == 1 && id <= 3.0 * static_cast<double>(picks - 1) + 1;
      EXPECT_EQ(formula->Evaluate(record, error), picked) << picks << " picks, id " << id << ": " << error;
    }
  }
}

TEST(SelectionFormulaChainTest, ChainsKeepTheirWrittenFormAndPrecedence) {
  struct tCase {
    const char* Text;
    const char* Dump;
  };
  const tCase cases[] = {
      {"TRUE OR FALSE OR TRUE", "(OR (OR TRUE FALSE) TRUE)"},
      {"TRUE AND FALSE AND TRUE AND TRUE", "(AND (AND (AND TRUE FALSE) TRUE) TRUE)"},
      {"TRUE OR FALSE AND TRUE OR FALSE", "(OR (OR TRUE (AND FALSE TRUE)) FALSE)"},
      {"(TRUE OR FALSE) AND TRUE", "(AND (OR TRUE FALSE) TRUE)"},
  };
  for (const tCase& c : cases) {
    std::string error;
    const std::optional<tSelectionFormula> formula = tSelectionFormula::Parse(c.Text, error);
    ASSERT_TRUE(formula) << c.Text << ": " << error;
    EXPECT_EQ(formula->Dump(), c.Dump) << c.Text;
  }
  // A fault in any term of a chain is reported, whichever term selects the record.
  std::string error;
  const std::optional<tSelectionFormula> formula =
      tSelectionFormula::Parse("TRUE OR {DDENT.IDENTIFIER} = 1 OR {DDENT.NOPE} = 2", error);
  ASSERT_TRUE(formula) << error;
  EXPECT_EQ(formula->Evaluate(tIdRecord(), error), std::nullopt);
  EXPECT_NE(error.find("DDENT.NOPE"), std::string::npos) << error;
}

}  // namespace

}  // namespace selection_formula_chain_test
