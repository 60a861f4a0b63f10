/*
 * Turns a selection formula's text into an immutable tree and evaluates that tree against one
 * record at a time. Parse hands the text to a recursive-descent parser whose methods call each
 * other in order of precedence and share one position in the text. Evaluate walks the finished
 * tree and asks the caller's lookup for field values; Fields and Dump walk the same tree without a
 * record. Parsing checks grammar only, so unknown fields and mismatched kinds come to light in
 * Evaluate. An absent tree stands for the empty formula.
 */
#include "reports/engine/selection_formula.h"

#include <cctype>
#include <vector>

#include "platform/os/path.h"

// A node of the formula's tree. A chain of the same operator ("a OR b OR c ...") is one And or Or
// node with all its operands, so that however long a chain is, walking and freeing the tree never
// goes deeper than the formula's parentheses.
struct tFormulaNode {
  enum class tKind { Literal, Field, Equal, NotEqual, And, Or };
  tKind Kind = tKind::Literal;
  tFormulaValue Value;                                        // Literal
  tReportFieldRef Field;                                      // Field
  std::shared_ptr<const tFormulaNode> Left;                   // Equal, NotEqual
  std::shared_ptr<const tFormulaNode> Right;                  // Equal, NotEqual
  std::vector<std::shared_ptr<const tFormulaNode>> Operands;  // And, Or: two or more, in order
};

namespace {

using tNodePtr = std::shared_ptr<const tFormulaNode>;

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Recursive-descent parser over the formula text. Every failure sets Error once and unwinds
// through null results; the depth counter keeps hostile nesting from exhausting the stack.
class tParser {
 public:
  explicit tParser(std::string_view text) : Text(text) {}

  // A formula is accepted only when ParseOr has used up the text. A second comparison sign is left
  // over, for example: in 1 = 2 = 3 parsing stops at the second sign and reports unexpected text
  // at position 7.
  tNodePtr ParseAll() {
    tNodePtr root = ParseOr();
    if (!root) return nullptr;
    SkipBlanks();
    if (Pos < Text.size()) return Fail("unexpected text");
    return root;
  }

  std::string Error;

 private:
  std::string_view Text;
  // Never goes past Text.size(), which keeps Text.size() - Pos and substr(Pos, n) valid.
  std::size_t Pos = 0;
  std::size_t Depth = 0;

  // Returns null so that callers can fail in one return statement. The position reported is Pos
  // counted from 1, which is why ParseString and ParseInteger move Pos back to their first
  // character before failing.
  tNodePtr Fail(const std::string& what) {
    if (Error.empty()) Error = "position " + std::to_string(Pos + 1) + ": " + what;
    return nullptr;
  }

  void SkipBlanks() {
    while (Pos < Text.size() && std::isspace(static_cast<unsigned char>(Text[Pos])) != 0) ++Pos;
  }

  // Consumes the keyword when it stands at the position as a whole word.
  bool TakeKeyword(std::string_view word) {
    SkipBlanks();
    if (Text.size() - Pos < word.size()) return false;
    if (!same_name_nocase(Text.substr(Pos, word.size()), word)) return false;
    // Refuses a word that merely begins with the keyword: ORDER is not OR followed by DER.
    if (Pos + word.size() < Text.size() && IsNameChar(Text[Pos + word.size()])) return false;
    Pos += word.size();
    return true;
  }

  static tNodePtr Make(tFormulaNode::tKind kind, tNodePtr left, tNodePtr right) {
    auto node = std::make_shared<tFormulaNode>();
    node->Kind = kind;
    node->Left = std::move(left);
    node->Right = std::move(right);
    return node;
  }

  // Only ParseOr calls this, and the outermost call counts as one level, so with a limit of 64 a
  // formula parses with 63 parentheses inside one another and fails at the 64th.
  bool Enter() {
    if (++Depth > tSelectionFormula::kMaxDepth) {
      Fail("formula nested too deeply");
      return false;
    }
    return true;
  }

  static tNodePtr MakeChain(tFormulaNode::tKind kind, std::vector<tNodePtr> operands) {
    // One operand means no operator was found; passing it on unwrapped keeps the rule that And and
    // Or nodes hold at least two operands.
    if (operands.size() == 1) return std::move(operands.front());
    auto node = std::make_shared<tFormulaNode>();
    node->Kind = kind;
    node->Operands = std::move(operands);
    return node;
  }

  // ParseAnd reads each operand, so AND binds tighter than OR: a OR b AND c becomes an Or node
  // with the operands a and And(b, c).
  tNodePtr ParseOr() {
    if (!Enter()) return nullptr;
    tNodePtr first = ParseAnd();
    if (!first) return nullptr;
    std::vector<tNodePtr> operands{std::move(first)};
    while (TakeKeyword("OR")) {
      tNodePtr next = ParseAnd();
      if (!next) return nullptr;
      operands.push_back(std::move(next));
    }
    // Failed paths return without this step, which does not matter because one failure ends the
    // whole parse.
    --Depth;
    return MakeChain(tFormulaNode::tKind::Or, std::move(operands));
  }

  tNodePtr ParseAnd() {
    tNodePtr first = ParseComparison();
    if (!first) return nullptr;
    std::vector<tNodePtr> operands{std::move(first)};
    while (TakeKeyword("AND")) {
      tNodePtr next = ParseComparison();
      if (!next) return nullptr;
      operands.push_back(std::move(next));
    }
    return MakeChain(tFormulaNode::tKind::And, std::move(operands));
  }

  // An operand without a comparison sign is returned as it is, which lets a boolean field, TRUE or
  // a group in parentheses serve as a condition. Whether it really is boolean is settled in
  // EvalBool.
  tNodePtr ParseComparison() {
    tNodePtr left = ParseOperand();
    if (!left) return nullptr;
    SkipBlanks();
    tFormulaNode::tKind kind;
    if (Text.substr(Pos, 2) == "<>") {
      kind = tFormulaNode::tKind::NotEqual;
      Pos += 2;
    } else if (Text.substr(Pos, 1) == "=") {
      kind = tFormulaNode::tKind::Equal;
      Pos += 1;
    } else {
      return left;
    }
    tNodePtr right = ParseOperand();
    if (!right) return nullptr;
    return Make(kind, left, right);
  }

  // Chooses by the first character. A parenthesis leads back to ParseOr, the one place where the
  // grammar recurses and the depth grows; the group adds no node of its own.
  tNodePtr ParseOperand() {
    SkipBlanks();
    if (Pos >= Text.size()) return Fail("operand expected at the end of the formula");
    const char c = Text[Pos];
    if (c == '(') {
      ++Pos;
      tNodePtr inner = ParseOr();
      if (!inner) return nullptr;
      SkipBlanks();
      if (Pos >= Text.size() || Text[Pos] != ')') return Fail("')' expected");
      ++Pos;
      return inner;
    }
    if (c == '{') return ParseField();
    if (c == '\'' || c == '"') return ParseString(c);
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-') return ParseInteger();
    if (TakeKeyword("TRUE")) return MakeLiteral(true);
    if (TakeKeyword("FALSE")) return MakeLiteral(false);
    return Fail("operand expected");
  }

  static tNodePtr MakeLiteral(tFormulaValue value) {
    auto node = std::make_shared<tFormulaNode>();
    node->Kind = tFormulaNode::tKind::Literal;
    node->Value = std::move(value);
    return node;
  }

  std::string TakeName() {
    const std::size_t start = Pos;
    while (Pos < Text.size() && IsNameChar(Text[Pos])) ++Pos;
    return std::string(Text.substr(start, Pos - start));
  }

  // Blanks may stand just inside the braces but not around the dot: { T.ID } is read, {T . ID} is
  // not. The names are not checked against any table here.
  tNodePtr ParseField() {
    ++Pos;  // '{'
    SkipBlanks();
    tReportFieldRef ref;
    ref.Table = TakeName();
    if (ref.Table.empty() || Pos >= Text.size() || Text[Pos] != '.')
      return Fail("field expected as {TABLE.FIELD}");
    ++Pos;
    ref.Field = TakeName();
    SkipBlanks();
    if (ref.Field.empty() || Pos >= Text.size() || Text[Pos] != '}')
      return Fail("field expected as {TABLE.FIELD}");
    ++Pos;
    if (ref.Table.size() > tReportDefinitionLimits::kMaxNameChars ||
        ref.Field.size() > tReportDefinitionLimits::kMaxNameChars)
      return Fail("name too long");
    auto node = std::make_shared<tFormulaNode>();
    node->Kind = tFormulaNode::tKind::Field;
    node->Field = std::move(ref);
    return node;
  }

  // A quoted text; the quote character is written twice to stand for itself.
  tNodePtr ParseString(char quote) {
    const std::size_t start = Pos;
    ++Pos;
    std::string value;
    while (true) {
      if (Pos >= Text.size()) {
        Pos = start;
        return Fail("text not closed");
      }
      const char c = Text[Pos++];
      if (c == quote) {
        // Two quotes in a row add one and reading goes on, so 'a''b' gives a'b; a lone quote
        // closes the text, so '' gives the empty text. The other kind of quote is an ordinary
        // character.
        if (Pos < Text.size() && Text[Pos] == quote) {
          value += quote;
          ++Pos;
          continue;
        }
        break;
      }
      value += c;
    }
    return MakeLiteral(std::move(value));
  }

  tNodePtr ParseInteger() {
    const std::size_t start = Pos;
    bool negative = false;
    if (Text[Pos] == '-') {
      negative = true;
      ++Pos;
    }
    if (Pos >= Text.size() || std::isdigit(static_cast<unsigned char>(Text[Pos])) == 0) {
      Pos = start;
      return Fail("number expected");
    }
    // Integers beyond 2^53 would lose digits as numbers of the record; refuse them.
    constexpr std::int64_t kMax = std::int64_t{1} << 53;
    std::int64_t value = 0;
    while (Pos < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Pos])) != 0) {
      // Checking the limit after each digit also rules out overflow: value is at most 2^53 before
      // this step, and ten times that plus 9 still fits in 64 bits.
      value = value * 10 + (Text[Pos] - '0');
      ++Pos;
      if (value > kMax) {
        Pos = start;
        return Fail("number too large");
      }
    }
    // Refuses 1.5 and 12AB as a whole instead of stopping after the leading digits. It also means
    // a keyword needs a blank after a number: 1 OR is read, 1OR is not.
    if (Pos < Text.size() && (IsNameChar(Text[Pos]) || Text[Pos] == '.')) {
      Pos = start;
      return Fail("integer expected");
    }
    return MakeLiteral(static_cast<double>(negative ? -value : value));
  }
};

// Adds the fields at and below node to out, left to right. Names that differ only in case count as
// one field, and the spelling met first is the one kept.
void CollectFields(const tFormulaNode* node, std::vector<tReportFieldRef>& out) {
  if (!node) return;
  if (node->Kind == tFormulaNode::tKind::Field) {
    for (const tReportFieldRef& known : out) {
      if (same_name_nocase(known.Table, node->Field.Table) &&
          same_name_nocase(known.Field, node->Field.Field))
        return;
    }
    out.push_back(node->Field);
    return;
  }
  CollectFields(node->Left.get(), out);
  CollectFields(node->Right.get(), out);
  for (const tNodePtr& operand : node->Operands) CollectFields(operand.get(), out);
}

std::string DumpValue(const tFormulaValue& value) {
  if (const double* number = std::get_if<double>(&value))
    return std::to_string(static_cast<std::int64_t>(*number));
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "TRUE" : "FALSE";
  return "'" + std::get<std::string>(value) + "'";
}

void DumpNode(const tFormulaNode* node, std::string& out) {
  switch (node->Kind) {
    case tFormulaNode::tKind::Literal:
      out += DumpValue(node->Value);
      return;
    case tFormulaNode::tKind::Field:
      out += "{" + node->Field.Table + "." + node->Field.Field + "}";
      return;
    case tFormulaNode::tKind::Equal:
      out += "(= ";
      break;
    case tFormulaNode::tKind::NotEqual:
      out += "(<> ";
      break;
    case tFormulaNode::tKind::And:
    case tFormulaNode::tKind::Or: {
      // Written as the nested pairs of a left-to-right reading: (OR (OR a b) c).
      const char* name = node->Kind == tFormulaNode::tKind::And ? "(AND " : "(OR ";
      // Each operand after the first closes one pair, so as many pairs are opened up front: three
      // operands give the prefix twice, then a, then b and c each followed by a closing
      // parenthesis.
      for (std::size_t i = 1; i < node->Operands.size(); ++i) out += name;
      DumpNode(node->Operands.front().get(), out);
      for (std::size_t i = 1; i < node->Operands.size(); ++i) {
        out += ' ';
        DumpNode(node->Operands[i].get(), out);
        out += ')';
      }
      return;
    }
  }
  DumpNode(node->Left.get(), out);
  out += ' ';
  DumpNode(node->Right.get(), out);
  out += ')';
}

// Only spaces are removed, not tabs. The result is a view into the argument, so the string behind
// it has to outlive it.
std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

const char* KindName(const tFormulaValue& value) {
  if (std::holds_alternative<double>(value)) return "number";
  if (std::holds_alternative<bool>(value)) return "boolean";
  return "text";
}

std::optional<tFormulaValue> Eval(const tFormulaNode* node, const tFormulaFieldLookup& lookup,
                                  std::string& error);

// Eval with the demand that the result be boolean; the root and every operand of And and Or come
// through here. A formula such as 5 therefore parses but fails when evaluated.
std::optional<bool> EvalBool(const tFormulaNode* node, const tFormulaFieldLookup& lookup,
                             std::string& error) {
  std::optional<tFormulaValue> value = Eval(node, lookup, error);
  if (!value) return std::nullopt;
  if (const bool* flag = std::get_if<bool>(&*value)) return *flag;
  error = std::string("a condition is a ") + KindName(*value) + ", not true or false";
  return std::nullopt;
}

std::optional<tFormulaValue> Eval(const tFormulaNode* node, const tFormulaFieldLookup& lookup,
                                  std::string& error) {
  switch (node->Kind) {
    case tFormulaNode::tKind::Literal:
      return node->Value;
    case tFormulaNode::tKind::Field: {
      std::optional<tFormulaValue> value = lookup.Value(node->Field);
      if (!value) error = "unknown field {" + node->Field.Table + "." + node->Field.Field + "}";
      return value;
    }
    case tFormulaNode::tKind::Equal:
    case tFormulaNode::tKind::NotEqual: {
      std::optional<tFormulaValue> left = Eval(node->Left.get(), lookup, error);
      if (!left) return std::nullopt;
      std::optional<tFormulaValue> right = Eval(node->Right.get(), lookup, error);
      if (!right) return std::nullopt;
      // index() tells which kind the variant holds. Refusing mixed kinds here also guarantees that
      // the std::get on the right side below finds a text.
      if (left->index() != right->index()) {
        error = std::string("cannot compare a ") + KindName(*left) + " with a " + KindName(*right);
        return std::nullopt;
      }
      bool equal;
      // AB with two trailing blanks equals AB, and a text of blanks equals the empty text; upper
      // and lower case stay different.
      if (const std::string* text = std::get_if<std::string>(&*left))
        equal = TrimRight(*text) == TrimRight(std::get<std::string>(*right));
      else
        equal = *left == *right;
      return tFormulaValue(node->Kind == tFormulaNode::tKind::Equal ? equal : !equal);
    }
    case tFormulaNode::tKind::And:
    case tFormulaNode::tKind::Or: {
      // Every operand is evaluated so that a fault in any of them is reported whatever the record.
      const bool isAnd = node->Kind == tFormulaNode::tKind::And;
      // The starting value is the one that changes nothing: true for AND, false for OR.
      bool result = isAnd;
      for (const tNodePtr& operand : node->Operands) {
        std::optional<bool> value = EvalBool(operand.get(), lookup, error);
        if (!value) return std::nullopt;
        result = isAnd ? (result && *value) : (result || *value);
      }
      return tFormulaValue(result);
    }
  }
  return std::nullopt;
}

}  // namespace

// Copies share one tree through the shared pointer, which works because nothing changes a tree
// after parsing. A moved-from formula has lost its tree and reads as the empty one, so it would
// select every record.
tSelectionFormula::tSelectionFormula() = default;
tSelectionFormula::~tSelectionFormula() = default;
tSelectionFormula::tSelectionFormula(const tSelectionFormula&) = default;
tSelectionFormula& tSelectionFormula::operator=(const tSelectionFormula&) = default;
tSelectionFormula::tSelectionFormula(tSelectionFormula&&) noexcept = default;
tSelectionFormula& tSelectionFormula::operator=(tSelectionFormula&&) noexcept = default;

std::optional<tSelectionFormula> tSelectionFormula::Parse(std::string_view text, std::string& error) {
  error.clear();
  if (text.size() > kMaxTextChars) {
    error = "formula longer than " + std::to_string(kMaxTextChars) + " characters";
    return std::nullopt;
  }
  tSelectionFormula formula;
  bool blank = true;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) blank = false;
  }
  // Here error is empty and Root is null: a blank text is a valid formula, not a failure.
  if (blank) return formula;
  try {
    tParser parser(text);
    tNodePtr root = parser.ParseAll();
    if (!root) {
      error = parser.Error.empty() ? "formula not understood" : parser.Error;
      return std::nullopt;
    }
    formula.Root = std::move(root);
  } catch (const std::exception&) {
    error = "formula could not be read";
    return std::nullopt;
  }
  return formula;
}

bool tSelectionFormula::IsEmpty() const {
  return !Root;
}

std::vector<tReportFieldRef> tSelectionFormula::Fields() const {
  std::vector<tReportFieldRef> fields;
  CollectFields(Root.get(), fields);
  return fields;
}

std::string tSelectionFormula::Dump() const {
  std::string out;
  if (Root) DumpNode(Root.get(), out);
  return out;
}

std::optional<bool> tSelectionFormula::Evaluate(const tFormulaFieldLookup& lookup, std::string& error) const {
  error.clear();
  if (!Root) return true;
  try {
    return EvalBool(Root.get(), lookup, error);
  } catch (const std::exception&) {
    error = "formula could not be evaluated";
    return std::nullopt;
  }
}
