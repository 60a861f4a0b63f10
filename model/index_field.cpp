/*
 * Holds one element of an index key, a field plus the functions wrapped around it, and renders it
 * as key text. The constructor copies what it needs from the field, so later rendering works on
 * that copy. Wrapping options arrive through the setters or from a stored member record, and go
 * back to such a record on saving. Rendering appends to a key the caller builds up element by
 * element, in xBase or SQL form, and may correct the element's options on the way. The list type
 * finds elements by field or by name.
 */
#include "model/index_field.h"

#include <string>

namespace {

// Texts are composed in std::string rather than a fixed formatting buffer, so that a long name
// or NVL expression is never cut.
std::string call1(const char* function, const std::string& operand) {
  return std::string(function) + "(" + operand + ")";
}

std::string call2(const char* function, const std::string& operand, const std::string& argument) {
  return std::string(function) + "(" + operand + "," + argument + ")";
}

std::string call3(const char* function, const std::string& operand, int32_t first, int32_t second) {
  return std::string(function) + "(" + operand + "," + std::to_string(first) + "," + std::to_string(second) +
         ")";
}

bool is_numeric_type(char type) {
  return type == 'B' || type == 'F' || type == 'I' || type == 'N' || type == 'Y';
}

bool write_logical(tIndexMemberRecord& member, const char* column, bool on) {
  return member.WriteText(column, on ? "T" : "F");
}

// Only a capital "T" in first position counts as on; any other text reads as off.
bool read_logical(tIndexMemberRecord& member, const char* column) {
  tTmpStr value = member.ReadText(column);
  return value.Str()[0] == 'T';
}

}  // namespace

tIndexField::tIndexField(tIndexFieldSource* field, const tStr& attrPath, const tStr& attrPathName)
    : attrPath_(attrPath) {
  // Without a field the element still gets a name to show; the remaining members keep their
  // initial values.
  if (field == nullptr) {
    name_ = "Unknown";
    return;
  }
  fieldId_ = field->GetId();
  name_ = field->GetName();
  type_ = field->GetType();
  length_ = field->GetLen();
  decimals_ = field->GetDec();
  // These types get fixed widths in place of the field's own, and the xBase text uses them: a 'Y'
  // field AMT with no STR or BINTOC option renders as STR(AMT,15,4), and an 'I' field ID with no
  // decimals as STR(ID,10).
  if (type_ == 'Y' || type_ == 'B') length_ = 15;
  if (type_ == 'I') length_ = 10;
  if (type_ == 'Y') decimals_ = 4;
  xBase_ = field->IsEntityXBase() ? 1 : 0;
  vfp_ = field->IsEntityVfp() ? 1 : 0;
  key_ = field->IsKey() ? 1 : 0;
  typeText_ = field->GetTypeText();
  // The path name becomes part of the element's name, as in "FIELD.ATTR", so rendering and
  // FindByName both see the joined form.
  if (!attrPathName.IsEmpty()) {
    name_ += ".";
    name_ += attrPathName;
  }
  subPart_ = field->HasTypeSubPart() ? 1 : 0;
}

tIndexField::~tIndexField() = default;

// Clears the wrapping options and the record link but leaves what was taken from the field (name,
// type, length, decimals), so the element can be loaded again.
void tIndexField::Reset() {
  str_ = 0;
  strLength_ = 0;
  strDecimals_ = 0;
  flags_ = 0;
  binToC_ = 0;
  binToCSize_ = 0;
  nvl_ = 0;
  nvlExpression_ = "";
  subStr_ = 0;
  subStrPosition_ = 0;
  subStrLength_ = 0;
  left_ = 0;
  leftLength_ = 0;
  padR_ = 0;
  padRLength_ = 0;
  padRFill_ = "";
  number_ = 0;
  memberRecord_ = 0;
}

// Resets first, because an option stored as off is skipped below and would otherwise keep its
// earlier value. Parameters of an option that is off are not read.
void tIndexField::LoadFrom(tIndexMemberRecord& member) {
  Reset();
  memberRecord_ = member.RecordNumber();
  if (read_logical(member, "STR")) SetStr(true, member.ReadNumber("STRLEN"), member.ReadNumber("STRDEC"));
  if (read_logical(member, "SUB_STR"))
    SetSubStr(true, member.ReadNumber("SUBPOS"), member.ReadNumber("SUBLEN"));
  if (read_logical(member, "BINTOC")) SetBinToC(true, member.ReadNumber("BINTOC_SIZ"));
  if (read_logical(member, "NVL")) SetNvl(true, member.ReadText("NVL_EXPR"));
  if (read_logical(member, "LEFT")) SetLeft(true, member.ReadNumber("LEFT_LEN"));
  if (read_logical(member, "PADR"))
    SetPadR(true, member.ReadNumber("PADR_LEN"), member.ReadText("PADR_FILL"));
  // Unknown bits are dropped here, so IsPlain is not misled by them; StoreTo keeps them in the
  // record.
  constexpr int32_t kKnownFlags =
      kFlagDesc | kFlagUpper | kFlagLower | kFlagIif | kFlagDtos | kFlagDtoc | kFlagTtoc;
  flags_ = member.ReadNumber("FLAGS") & kKnownFlags;
  attrPath_ = member.ReadText("OBJ_ATTR");
}

bool tIndexField::StoreTo(tIndexMemberRecord& member) const {
  bool ok = true;
  // The &= operator does not short-circuit, so the remaining columns are still written after one
  // fails, and the result is true only when all writes succeeded.
  ok &= write_logical(member, "STR", str_ != 0);
  ok &= member.WriteNumber("STRLEN", strLength_);
  ok &= member.WriteNumber("STRDEC", strDecimals_);
  ok &= write_logical(member, "SUB_STR", subStr_ != 0);
  ok &= member.WriteNumber("SUBPOS", subStrPosition_);
  ok &= member.WriteNumber("SUBLEN", subStrLength_);
  ok &= write_logical(member, "BINTOC", binToC_ != 0);
  ok &= member.WriteNumber("BINTOC_SIZ", binToCSize_);
  ok &= write_logical(member, "NVL", nvl_ != 0);
  ok &= member.WriteText("NVL_EXPR", nvlExpression_);
  ok &= write_logical(member, "LEFT", left_ != 0);
  ok &= member.WriteNumber("LEFT_LEN", leftLength_);
  ok &= write_logical(member, "PADR", padR_ != 0);
  ok &= member.WriteNumber("PADR_LEN", padRLength_);
  ok &= member.WriteText("PADR_FILL", padRFill_);
  // Bits this element does not know stay as stored.
  int32_t stored = member.ReadNumber("FLAGS");
  // Each known bit is set or cleared to match this element, starting from the stored value, so a
  // flag switched off here is also cleared in the record.
  for (int32_t bit : {kFlagLower, kFlagUpper, kFlagDesc, kFlagIif, kFlagDtos, kFlagDtoc, kFlagTtoc}) {
    stored = (flags_ & bit) ? (stored | bit) : (stored & ~bit);
  }
  ok &= member.WriteNumber("FLAGS", stored);
  ok &= member.WriteNumber("NUMBER", number_);
  ok &= member.WriteText("OBJ_ATTR", attrPath_);
  return ok;
}

// The parameters are kept even when the option is switched off, as in the other setters; StoreTo
// writes them, but GetStr does not report them.
void tIndexField::SetStr(bool on, int32_t length, int32_t decimals) {
  str_ = on ? 1 : 0;
  strLength_ = length;
  strDecimals_ = decimals;
}

// When the option is off the output arguments are left untouched, so callers must test the result
// before using them. The other option getters follow the same rule.
bool tIndexField::GetStr(int32_t& length, int32_t& decimals) const {
  if (!str_) return false;
  length = strLength_;
  decimals = strDecimals_;
  return true;
}

void tIndexField::SetSubStr(bool on, int32_t position, int32_t length) {
  subStr_ = on ? 1 : 0;
  subStrPosition_ = position;
  subStrLength_ = length;
}

bool tIndexField::GetSubStr(int32_t& position, int32_t& length) const {
  if (!subStr_) return false;
  position = subStrPosition_;
  length = subStrLength_;
  return true;
}

void tIndexField::SetBinToC(bool on, int32_t size) {
  binToC_ = on ? 1 : 0;
  binToCSize_ = size;
}

bool tIndexField::GetBinToC(int32_t& size) const {
  if (!binToC_) return false;
  size = binToCSize_;
  return true;
}

void tIndexField::SetNvl(bool on, const tStr& expression) {
  nvl_ = on ? 1 : 0;
  nvlExpression_ = expression;
}

bool tIndexField::GetNvl(tString& expression) const {
  if (!nvl_) return false;
  expression = nvlExpression_;
  return true;
}

void tIndexField::SetLeft(bool on, int32_t length) {
  left_ = on ? 1 : 0;
  leftLength_ = length;
}

bool tIndexField::GetLeft(int32_t& length) const {
  if (!left_) return false;
  length = leftLength_;
  return true;
}

void tIndexField::SetPadR(bool on, int32_t length, const tStr& fill) {
  padR_ = on ? 1 : 0;
  padRLength_ = length;
  padRFill_ = fill;
}

bool tIndexField::GetPadR(int32_t& length, tString& fill) const {
  if (!padR_) return false;
  length = padRLength_;
  fill = padRFill_;
  return true;
}

bool tIndexField::HasFlag(int32_t flag) const {
  return (flags_ & flag) != 0;
}

void tIndexField::SetFlag(int32_t flag, bool on) {
  flags_ = on ? (flags_ | flag) : (flags_ & ~flag);
}

// An NVL wrapper does not count here: an element with only NVL still passes as plain.
bool tIndexField::IsPlain() const {
  return !str_ && !subStr_ && !binToC_ && !left_ && !padR_ && flags_ == 0;
}

void tIndexField::GetNameText(tString& text, bool secondName) const {
  const tString& name = secondName ? secondName_ : name_;
  if (nvl_) {
    text = call2("NVL", name.Str(), nvlExpression_.Str()).c_str();
  } else {
    text = name;
  }
}

// Not const, because rendering can drop or adjust options that do not suit the field; storing the
// element afterwards saves the adjusted values.
void tIndexField::AppendKeyText(tString& key, bool secondName) {
  const tString& name = secondName ? secondName_ : name_;
  if (xBase_) {
    AppendXBaseText(key, name);
  } else {
    AppendSqlText(key, name);
  }
}

void tIndexField::AppendSqlText(tString& key, const tString& name) {
  if (!key.IsEmpty()) key += " , ";
  key += name;
  if (left_) {
    if (subPart_) {
      // A prefix must be shorter than the field: with length 20, a requested 30 or 20 becomes 19.
      // The corrected value stays in the element.
      if (leftLength_ >= length_ && length_ > 1) leftLength_ = length_ - 1;
      key += "(";
      key += tString(static_cast<long>(leftLength_));
      key += ")";
    } else {
      // The type takes no sub-part, so the prefix option is switched off for good rather than just
      // left out of this text.
      left_ = 0;
    }
  }
  if (HasFlag(kFlagDesc)) key += " [DESC]";
}

// Builds the expression from the inside out: NVL, conversion to text, letter case, then SUBSTR,
// LEFT and PADR. A 'C' field NAME with upper case, SUBSTR 1,10 and PADR 12 without fill gives
// PADR(SUBSTR(UPPER(NAME),1,10),12). Changing the order changes the key values.
void tIndexField::AppendXBaseText(tString& key, const tString& name) {
  std::string operand = name.Str();
  if (nvl_) operand = call2("NVL", operand, nvlExpression_.Str());

  std::string text;
  if (is_numeric_type(type_)) {
    if (binToC_) {
      text =
          binToCSize_ != 0 ? call2("BINTOC", operand, std::to_string(binToCSize_)) : call1("BINTOC", operand);
    } else {
      int32_t length = length_;
      int32_t decimals = decimals_;
      // A STR option with length 0 is ignored as a whole, decimals included. Only the field's own
      // zero decimals turn into the short form, so length 8 gives STR(QTY,8), while 8 with 2
      // decimals gives STR(QTY,8,2).
      if (str_ && strLength_ != 0) {
        length = strLength_;
        decimals = strDecimals_;
      } else if (decimals == 0) {
        decimals = kStrNoDecimals;
      }
      // A negative length asks for STR without any size arguments.
      if (length < 0) {
        text = call1("STR", operand);
      } else if (decimals == kStrNoDecimals) {
        text = call2("STR", operand, std::to_string(length));
      } else {
        text = call3("STR", operand, length, decimals);
      }
    }
  } else if (type_ == 'D') {
    if (HasFlag(kFlagTtoc)) {
      text = call2("TTOC", operand, "1");
    } else if (HasFlag(kFlagDtoc)) {
      text = call1("DTOC", operand);
    } else {
      // DTOS is the default for dates because its year-first text sorts in date order; DTOC
      // applies only when asked for, and TTOC wins over both.
      text = call1("DTOS", operand);
    }
  } else if (type_ == 'T') {
    if (HasFlag(kFlagDtos)) {
      text = call1("DTOS", operand);
    } else if (HasFlag(kFlagDtoc)) {
      text = call1("DTOC", operand);
    } else {
      // The argument 1 makes TTOC return year-first digits, which sort in time order. For this
      // type DTOS takes precedence over DTOC.
      text = call2("TTOC", operand, "1");
    }
  } else if (type_ == 'L') {
    // Logical fields always take this form, whether or not kFlagIif is set, and the substring,
    // left and padding steps below are skipped for them.
    text = "IIF(" + operand + ",\"T\",\"F\")";
  } else {
    text = operand;
  }

  const bool isText = type_ == 'C' || type_ == 'M';
  if (HasFlag(kFlagUpper)) {
    if (isText) {
      text = call1("UPPER", text);
    } else {
      // Letter case has no meaning for a converted value, so the flag is removed from the element
      // itself.
      SetFlag(kFlagUpper, false);
    }
  }
  if (HasFlag(kFlagLower)) {
    if (isText) {
      text = call1("LOWER", text);
    } else {
      SetFlag(kFlagLower, false);
    }
  }
  if (type_ != 'L') {
    if (subStr_) {
      // Without a length SUBSTR runs to the end; "SUBSTR(x,p,0)" would be an empty text.
      text = subStrLength_ > 0 ? call3("SUBSTR", text, subStrPosition_, subStrLength_)
                               : call2("SUBSTR", text, std::to_string(subStrPosition_));
    }
    if (left_) text = call2("LEFT", text, std::to_string(leftLength_));
    if (padR_) {
      std::string padded = text + "," + std::to_string(padRLength_);
      if (!padRFill_.IsEmpty()) padded += std::string(",") + padRFill_.Str();
      text = call1("PADR", padded);
    }
  }
  // Elements are joined by "+" into a single character expression, which is why non-text types
  // were converted above.
  if (!key.IsEmpty()) key += "+";
  key += text.c_str();
}

tIndexFieldList::~tIndexFieldList() = default;

// Positions run from 1 to Count(). Both the field and the attribute path must match, since one
// field can appear with several paths; null when none does.
tIndexField* tIndexFieldList::Find(int32_t fieldId, const tStr& attrPath) {
  for (int32_t position = 1; position <= Count(); ++position) {
    tIndexField* element = static_cast<tIndexField*>(*Slot(position));
    if (element->GetFieldId() == fieldId && element->GetAttrPath() == attrPath) return element;
  }
  return nullptr;
}

// Compares without regard to case and returns the first match. The name includes any attribute
// path name added by the constructor, so a bare field name does not find such an element.
tIndexField* tIndexFieldList::FindByName(const tStr& name) {
  tTmpStr wanted = tString(name).Upper();
  for (int32_t position = 1; position <= Count(); ++position) {
    tIndexField* element = static_cast<tIndexField*>(*Slot(position));
    if (element->GetName().Upper() == wanted) return element;
  }
  return nullptr;
}
