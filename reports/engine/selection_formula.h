#pragma once
// The record selection formula of a report: a small boolean language over the fields of the
// report's tables, parsed into a tree and evaluated on one record at a time. It is never run as
// code; a text that is not of the grammar below is refused with an error text.
//
//   formula    := <empty> | or
//   or         := and { OR and }              (keywords in any case)
//   and        := comparison { AND comparison }
//   comparison := operand [ ( "=" | "<>" ) operand ]
//   operand    := "{" TABLE "." FIELD "}" | integer | "'text'" | "\"text\"" | TRUE | FALSE
//               | "(" or ")"
//
// An empty (or all-blank) formula selects every record. The whole formula, and each side of AND
// and OR, must be boolean; "=" and "<>" compare values of the same kind (text with text, number
// with number, boolean with boolean). Texts compare without their trailing blanks, as character
// fields are padded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "reports/engine/report_definition.h"

// A value of a field or literal: a number, a text or a boolean.
using tFormulaValue = std::variant<double, std::string, bool>;

// How an evaluation reaches the current record. Implemented by the data layer over the report's
// tables and by tests over a map.
class tFormulaFieldLookup {
 public:
  virtual ~tFormulaFieldLookup() = default;
  // The field's value in the current record; nullopt when the table or the field is unknown.
  virtual std::optional<tFormulaValue> Value(const tReportFieldRef& field) const = 0;
};

struct tFormulaNode;

class tSelectionFormula {
 public:
  // A formula set through the job API may pick thousands of records by key ("{T.ID} = 5 OR ...");
  // a definition file's line limit keeps the formulas written in files much shorter.
  static constexpr std::size_t kMaxTextChars = 1024 * 1024;
  static constexpr std::size_t kMaxDepth = 64;  // nesting of parentheses

  tSelectionFormula();  // the empty formula: every record
  ~tSelectionFormula();
  tSelectionFormula(const tSelectionFormula&);
  tSelectionFormula& operator=(const tSelectionFormula&);
  tSelectionFormula(tSelectionFormula&&) noexcept;
  tSelectionFormula& operator=(tSelectionFormula&&) noexcept;

  // Parses `text`; on failure returns nullopt and an error text naming the position (1-based
  // character) and what was wrong. Never throws.
  static std::optional<tSelectionFormula> Parse(std::string_view text, std::string& error);

  bool IsEmpty() const;
  // Every field the formula reads, in order of first appearance, without repeats.
  std::vector<tReportFieldRef> Fields() const;
  // The tree in prefix form, e.g. (OR (= {A.B} 1) TRUE); "" for the empty formula. For tests and
  // diagnostics.
  std::string Dump() const;

  // Evaluates on the record behind `lookup`. Returns nullopt with an error text when a field is
  // unknown or values of different kinds meet; the record is then not selected. Never throws.
  std::optional<bool> Evaluate(const tFormulaFieldLookup& lookup, std::string& error) const;

 private:
  std::shared_ptr<const tFormulaNode> Root;  // null: empty formula; the tree is immutable
};
