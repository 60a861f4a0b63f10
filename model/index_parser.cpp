/*
 * Turns the text of an index key into index members and writes them back to the index. LoadFields
 * builds the known elements from the entity's fields, and Parse then matches the text against them
 * and sets the conversions on those same objects, so parsed_ holds no copies. BuildKeyText,
 * IsUnchanged, StoreElements and the key tests read parsed_, so they need a Parse that returned
 * true before them. A failed Parse can leave part of the elements in parsed_. SetIndex alone does
 * not refresh the known elements; LoadFields has to follow it.
 */
#include "model/index_parser.h"

#include <string_view>

#include "model/data_model.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

const char kNameBracketOpen[] = "{";
const char kNameBracketClose[] = "}";

namespace {

struct tFunctionName {
  const char* name;
  int32_t code;
};

// Names stand in upper case because Parse upper-cases the whole key text and function_code
// compares exactly.
constexpr tFunctionName kFunctions[] = {
    {"STR", tIndexParser::kFunctionStr},       {"BINTOC", tIndexParser::kFunctionBinToC},
    {"SUBSTR", tIndexParser::kFunctionSubStr}, {"IF", tIndexParser::kFunctionIf},
    {"IIF", tIndexParser::kFunctionIif},       {"LOWER", tIndexParser::kFunctionLower},
    {"UPPER", tIndexParser::kFunctionUpper},   {"DTOS", tIndexParser::kFunctionDtos},
    {"DTOC", tIndexParser::kFunctionDtoc},     {"TTOC", tIndexParser::kFunctionTtoc},
    {"NVL", tIndexParser::kFunctionNvl},       {"LEFT", tIndexParser::kFunctionLeft},
    {"PADR", tIndexParser::kFunctionPadR},
};

// A word missing from the table gives kFunctionUnknown, on which ParseElement fails the whole
// parse.
int32_t function_code(std::string_view word) {
  for (const tFunctionName& function : kFunctions) {
    if (word == function.name) return function.code;
  }
  return tIndexParser::kFunctionUnknown;
}

// Only the space and the tab count as blanks. A line break in an xBase key is therefore not
// skipped and ends the parse as a foreign character.
bool is_blank(char character) {
  return character == ' ' || character == '\t';
}

bool is_date_type(char type) {
  return type == 'D' || type == 'T';
}

}  // namespace

tIndexParser::tIndexParser(tIndexSite* index, tDataModel* model) : model_(model) {
  SetIndex(index);
}

tIndexParser::~tIndexParser() {
  current_.Reset(nullptr);
  parsed_.RemoveAll();
  known_.RemoveAll();
}

// Without an index the xBase grammar applies. The grammar and the separator are set together here,
// while SetXBase changes only the grammar and needs ResetSeparator after it.
void tIndexParser::SetIndex(tIndexSite* index) {
  index_ = index;
  xBase_ = (index_ == nullptr || index_->IsXBase()) ? 1 : 0;
  separator_ = xBase_ ? '+' : ',';
}

void tIndexParser::LoadFields() {
  // The parsed elements are known elements: drop them first so none outlives its list.
  current_.Reset(nullptr);
  parsed_.RemoveAll();
  // used_ holds bare pointers into known_, so it is emptied before the elements are released.
  used_.clear();
  known_.RemoveAll();
  if (index_ == nullptr) return;
  const int32_t count = index_->GetFieldCount();
  for (int32_t position = 1; position <= count; ++position) {
    tIndexFieldSource* field = index_->GetField(position);
    if (field == nullptr) continue;
    if (!field->IsObject()) {
      known_.Add(new tIndexField(field, "", ""));
      continue;
    }
    tStringList paths;
    tStringList names;
    if (!index_->GetAttrPaths(position, paths, names)) continue;
    // An object-typed field gives one known element for each attribute path. They all share the
    // field's identifier, so only the path tells them apart.
    for (int32_t pathIndex = 1; pathIndex <= paths.Count(); ++pathIndex) {
      tStringX* name = names.At(pathIndex);
      known_.Add(new tIndexField(field, *paths.At(pathIndex), name ? tStr(*name) : tStr()));
    }
  }
}

// Parsing: a recursive descent over the upper-cased key text, one token of look-ahead. In the
// xBase grammar an expression is elements joined by "+", an element a field name or a known
// function whose first argument is an element and whose further arguments depend on the
// function (ParseArguments). In the column-list grammar an element is a field name with an
// optional length in parentheses and an optional direction. Invariants: every element of parsed_
// is one of known_ (the entity's fields, or the attribute paths of an object-typed field), each
// used at most once (used_), so the members stored from a parse never name a field twice; a text
// that does not parse to its end fails whole and the index keeps its old members.
bool tIndexParser::Parse(const tStr& keyText) {
  keyText_ = tString(keyText).Upper();
  position_ = 0;
  tokenKind_ = kTokenEnd;
  tokenValue_ = 0;
  current_.Reset(nullptr);
  parsed_.RemoveAll();
  used_.clear();
  // The known elements are reused by every parse. Without this reset a conversion set by the last
  // text, such as UPPER, would stay on a field that the new text names plainly.
  tCollIterOf<tIndexField> elements(&known_);
  while (tIndexField* element = elements.Next()) element->Reset();
  return xBase_ ? ParseExpression() : ParseList();
}

// ---- scanning

void tIndexParser::SkipBlanks() {
  while (position_ < keyText_.Length() && is_blank(keyText_.Str()[position_])) ++position_;
}

// Blanks are consumed even when the character does not match, so after a failed Accept the
// position stands on the next character that is not blank.
bool tIndexParser::Accept(char character) {
  SkipBlanks();
  if (position_ < keyText_.Length() && keyText_.Str()[position_] == character) {
    ++position_;
    return true;
  }
  return false;
}

// The value is written only on success, so a caller's default survives a failure. The largest
// number read is 999999999, which fits an int32_t.
bool tIndexParser::ReadNumber(int32_t& value) {
  SkipBlanks();
  const char* text = keyText_.Str();
  int32_t digits = 0;
  int32_t number = 0;
  while (position_ < keyText_.Length() && text[position_] >= '0' && text[position_] <= '9') {
    // Nine digits at most, so that the value always fits.
    if (++digits > 9) return false;
    number = number * 10 + (text[position_] - '0');
    ++position_;
  }
  if (digits == 0) return false;
  value = number;
  return true;
}

// Takes exactly three characters, such as "T" with its double quotes. The key text is upper-cased,
// so a lower-case letter in the source arrives here as a capital.
bool tIndexParser::ReadQuotedLetter(char& letter) {
  SkipBlanks();
  const char* text = keyText_.Str();
  if (position_ + 3 > keyText_.Length()) return false;
  if (text[position_] != '"' || text[position_ + 2] != '"') return false;
  letter = text[position_ + 1];
  position_ += 3;
  return true;
}

// Reads to the ")" that closes the call being parsed, leaving it unread. Parentheses inside are
// balanced and quoted texts skipped, so "NVL(NAME,TRIM(X))" keeps "TRIM(X)" whole.
bool tIndexParser::ReadUpToClose(tString& text) {
  const char* key = keyText_.Str();
  const int32_t start = position_;
  // Counts only the parentheses opened after the start; a ")" met at depth 0 belongs to the call
  // being parsed. For "TRIM(X))" the first ")" brings the depth from 1 back to 0 and the second
  // one ends the text.
  int32_t depth = 0;
  char quote = '\0';
  for (int32_t at = start; at < keyText_.Length(); ++at) {
    const char character = key[at];
    if (quote != '\0') {
      if (character == quote) quote = '\0';
    } else if (character == '"' || character == '\'') {
      quote = character;
    } else if (character == '(') {
      ++depth;
    } else if (character == ')') {
      if (depth == 0) {
        text = tString(key + start, at - start);
        position_ = at;
        return true;
      }
      --depth;
    }
  }
  // The text ended before the call was closed; position_ has not moved.
  return false;
}

// Compares objects and not identifiers, since several attribute paths of one field share an
// identifier.
bool tIndexParser::IsUsed(const tIndexField* element) const {
  for (const tIndexField* used : used_) {
    if (used == element) return true;
  }
  return false;
}

// Classifies the next word and leaves its value in tokenValue_: the function code or the field
// identifier. Words are decoded as UTF-8, so field names may hold letters beyond ASCII. A
// character that cannot start a word is left unread.
int32_t tIndexParser::NextToken() {
  SkipBlanks();
  tokenValue_ = 0;
  const std::string_view text(keyText_.Str(), static_cast<std::size_t>(keyText_.Length()));
  const std::size_t start = static_cast<std::size_t>(position_);
  if (start >= text.size()) return tokenKind_ = kTokenEnd;

  char32_t codePoint = 0;
  std::size_t size = utf8_decode(text, start, codePoint);
  if (size == 0 || !is_char_alpha(codePoint)) return tokenKind_ = kTokenOther;  // not consumed
  std::size_t end = start + size;
  while (end < text.size()) {
    size = utf8_decode(text, end, codePoint);
    if (size == 0 || !(is_char_alnum(codePoint) || codePoint == '_')) break;
    end += size;
  }
  const std::string_view word = text.substr(start, end - start);
  position_ = static_cast<int32_t>(end);

  // The parenthesis decides, not the word: "LEFT(" is a function, while LEFT without a parenthesis
  // can still be a field of that name. Blanks before the parenthesis are allowed, and the
  // parenthesis is consumed here.
  if (Accept('(')) {
    tokenValue_ = function_code(word);
    return tokenKind_ = kTokenFunction;
  }
  const tString name(word.data(), static_cast<int32_t>(word.size()));
  for (int32_t index = 1; index <= known_.Count(); ++index) {
    tIndexField* element = static_cast<tIndexField*>(*known_.Slot(index));
    // Elements already used are passed over, so a repeated field name ends as kTokenOther unless
    // another unused element has the same name.
    if (!IsUsed(element) && element->GetName().Upper() == name) {
      tokenValue_ = element->GetFieldId();
      return tokenKind_ = kTokenField;
    }
  }
  return tokenKind_ = kTokenOther;
}

// ---- xBase expression

bool tIndexParser::ParseExpression() {
  for (;;) {
    if (!ParseElement()) return false;
    // By now ParseElement has gone through the whole nesting, and current_ is the field at its
    // core with all its conversions set.
    parsed_.Add(current_.Get());
    if (Accept('+')) continue;
    SkipBlanks();
    // Text left after the last element, such as a stray ")", makes the parse fail.
    return position_ >= keyText_.Length();
  }
}

// Calls are resolved from the inside out. In "UPPER(LEFT(NAME,5))" the recursion reaches NAME
// first, then reads ",5" for LEFT and its ")", then finds no arguments for UPPER and takes the
// last ")". Each level works on the one element in current_.
bool tIndexParser::ParseElement() {
  const int32_t kind = NextToken();
  if (kind == kTokenField) {
    tIndexField* element = known_.Find(tokenValue_, "");
    if (element == nullptr || IsUsed(element)) return false;
    used_.push_back(element);
    current_.Reset(element);
    return true;
  }
  if (kind != kTokenFunction) return false;
  const int32_t function = tokenValue_;
  if (function == kFunctionUnknown) return false;
  if (!ParseElement()) return false;
  if (!ParseArguments(function, current_.Get())) return false;
  return Accept(')');
}

// Starts just after the first argument and leaves the closing ")" to ParseElement. In the form
// "Accept(',') && !ReadNumber(...)" the argument is optional, but a comma without a number after
// it is an error.
bool tIndexParser::ParseArguments(int32_t function, tIndexField* element) {
  switch (function) {
    case kFunctionStr: {
      // A length of -1 stands for STR without a length.
      int32_t length = -1;
      int32_t decimals = tIndexField::kStrNoDecimals;
      if (Accept(',')) {
        if (!ReadNumber(length)) return false;
        if (Accept(',') && !ReadNumber(decimals)) return false;
      }
      // The field's own width needs no STR of its own.
      if (length != element->GetLength() || decimals != element->GetDecimals()) {
        element->SetStr(true, length, decimals);
      }
      return true;
    }
    case kFunctionBinToC: {
      int32_t size = 0;
      if (Accept(',') && !ReadNumber(size)) return false;
      element->SetBinToC(true, size);
      return true;
    }
    case kFunctionSubStr: {
      // The position is required; a length of 0 records that none was given.
      int32_t position = 0;
      int32_t length = 0;
      if (!Accept(',') || !ReadNumber(position)) return false;
      if (Accept(',') && !ReadNumber(length)) return false;
      element->SetSubStr(true, position, length);
      return true;
    }
    case kFunctionIf:
    case kFunctionIif: {
      if (element->GetType() != 'L') return false;
      char first = '\0';
      char second = '\0';
      if (!Accept(',') || !ReadQuotedLetter(first)) return false;
      if (!Accept(',') || !ReadQuotedLetter(second)) return false;
      // Both orders of the two letters are accepted and set the same flag, so the order is not
      // kept.
      if (!((first == 'T' && second == 'F') || (first == 'F' && second == 'T'))) return false;
      element->SetFlag(tIndexField::kFlagIif, true);
      return true;
    }
    case kFunctionLower:
      element->SetFlag(tIndexField::kFlagLower, true);
      return true;
    case kFunctionUpper:
      element->SetFlag(tIndexField::kFlagUpper, true);
      return true;
    case kFunctionDtos:
    case kFunctionDtoc:
      if (!is_date_type(element->GetType())) return false;
      element->SetFlag(function == kFunctionDtos ? tIndexField::kFlagDtos : tIndexField::kFlagDtoc, true);
      return true;
    case kFunctionTtoc: {
      if (!is_date_type(element->GetType())) return false;
      // The second argument of TTOC must be a number but is not stored; the flag is all that
      // remains of the call.
      int32_t ignored = 0;
      if (Accept(',') && !ReadNumber(ignored)) return false;
      element->SetFlag(tIndexField::kFlagTtoc, true);
      return true;
    }
    case kFunctionNvl: {
      tString expression;
      if (!Accept(',')) return false;
      SkipBlanks();
      // The replacement is kept as raw text up to the closing parenthesis, so it may contain
      // commas and calls of its own.
      if (!ReadUpToClose(expression)) return false;
      element->SetNvl(true, expression);
      return true;
    }
    case kFunctionLeft: {
      int32_t length = 0;
      if (Accept(',') && !ReadNumber(length)) return false;
      element->SetLeft(true, length);
      return true;
    }
    case kFunctionPadR: {
      int32_t length = 0;
      tString fill;
      if (!Accept(',') || !ReadNumber(length)) return false;
      if (Accept(',')) {
        SkipBlanks();
        if (!ReadUpToClose(fill)) return false;
        // SkipBlanks removed the blanks before the fill text; this removes those between it and
        // the ")". Quotes around the fill stay part of it.
        fill = tString(fill.Trim());
      }
      element->SetPadR(true, length, fill);
      return true;
    }
    default:
      return false;
  }
}

// ---- column list

bool tIndexParser::ParseList() {
  tString text(keyText_.Trim());
  if (text.IsEmpty()) return false;
  // The added comma lets the loop handle the last column like the others. A text that already ends
  // in a comma gets no second one, so "NAME," reads the same as "NAME".
  if (text.Str()[text.Length() - 1] != ',') text += ",";

  int32_t start = 0;
  for (int32_t comma = text.FindChar(',', start); comma >= 0; comma = text.FindChar(',', start)) {
    tString part(text.Mid(start, comma - start).Trim());
    start = comma + 1;

    bool descending = false;
    const tStr descMark = "[DESC]";
    if (part.Length() >= descMark.Length() && tString(part.Right(descMark.Length())) == descMark) {
      descending = true;
      // The direction is cut off before the length is looked for, because it stands last.
      // "CITY(10) [DESC]" becomes "CITY(10)", then prefix 10 and the name "CITY".
      part = tString(part.Left(part.Length() - descMark.Length()).Trim());
    }
    int32_t prefix = 0;
    const int32_t open = part.FindChar('(');
    if (open >= 0 && part.Length() > 0 && part.Str()[part.Length() - 1] == ')') {
      prefix = part.Mid(open + 1).ToLong();
      part = tString(part.Left(open).Trim());
    }
    tIndexField* element = known_.FindByName(part);
    // A column listed twice would make an index no database accepts.
    if (element == nullptr || IsUsed(element)) return false;
    used_.push_back(element);
    element->SetFlag(tIndexField::kFlagDesc, descending);
    // A length of 0 or less turns LEFT off, so "CITY(0)" is taken as the whole column.
    element->SetLeft(prefix > 0, prefix > 0 ? prefix : 0);
    parsed_.Add(element);
  }
  return true;
}

// ---- results

tTmpStr tIndexParser::BuildKeyText() {
  tString text;
  // A single member without conversions other than NVL is written through GetNameText as a name;
  // AppendKeyText is used in the other cases.
  if (parsed_.Count() == 1 && parsed_.At(1)->IsPlain()) {
    parsed_.At(1)->GetNameText(text, false);
    return text;
  }
  for (int32_t index = 1; index <= parsed_.Count(); ++index) parsed_.At(index)->AppendKeyText(text, false);
  return text;
}

// Case and outer blanks do not count as a change. keyText_ is upper-cased already, so only the
// built text needs it.
bool tIndexParser::IsUnchanged() {
  tTmpStr built = BuildKeyText();
  return tString(built.Trim()).Upper() == tString(keyText_.Trim());
}

bool tIndexParser::StoreElements() {
  if (index_ == nullptr) return false;
  // Every step's failure is the result; a lost member is never reported as stored.
  if (!index_->DeleteMembers()) return false;
  for (int32_t index = 1; index <= parsed_.Count(); ++index) {
    tIndexField* element = parsed_.At(index);
    std::unique_ptr<tIndexMemberRecord> member = index_->AppendMember(element->GetFieldId());
    if (!member) return false;
    element->SetNumber(index);
    element->SetMemberRecord(member->RecordNumber());
    if (!element->StoreTo(*member)) return false;
  }
  // The key text is written after every member row, so a failed member leaves INDEX_KEY as it was.
  // Both columns are tried even if the first write fails, which a single && expression would not
  // do.
  const bool keyWritten = index_->WriteText("INDEX_KEY", BuildKeyText());
  const bool flagWritten = index_->WriteText("EXP_BUILD", "T");
  return keyWritten && flagWritten;
}

// Parsed elements are distinct, so if all of them are key fields and their count equals the number
// of key fields, the two sets are equal. Order does not matter: for key fields A and B, "B+A"
// passes and "A" alone does not.
bool tIndexParser::IsPrimaryKey() {
  int32_t keyFields = 0;
  for (int32_t index = 1; index <= known_.Count(); ++index) {
    if (known_.At(index)->IsKey()) ++keyFields;
  }
  for (int32_t index = 1; index <= parsed_.Count(); ++index) {
    if (!parsed_.At(index)->IsKey()) return false;
  }
  // The test for at least one key field keeps an empty parse on an entity without key fields from
  // passing as its primary key.
  return keyFields >= 1 && parsed_.Count() == keyFields;
}

// Works like IsPrimaryKey, with the foreign-key fields of the one relationship as the set that has
// to be matched completely.
bool tIndexParser::IsForeignKey(int32_t relationId) {
  if (index_ == nullptr) return false;
  int32_t foreignFields = 0;
  for (int32_t index = 1; index <= known_.Count(); ++index) {
    if (index_->IsForeignKeyField(known_.At(index)->GetFieldId(), relationId)) ++foreignFields;
  }
  for (int32_t index = 1; index <= parsed_.Count(); ++index) {
    if (!index_->IsForeignKeyField(parsed_.At(index)->GetFieldId(), relationId)) return false;
  }
  return foreignFields >= 1 && parsed_.Count() == foreignFields;
}

void tIndexParser::ResetElements() {
  for (int32_t index = 1; index <= parsed_.Count(); ++index) parsed_.At(index)->Reset();
}
