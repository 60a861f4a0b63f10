/*
 * Reads and writes one field directly in its table's record buffer. Reads take a view at the
 * field's offset and convert it by type; assignments first build the complete bytes, refuse what
 * does not fit, and then pass through Store, which needs a current record and marks it changed.
 * Memo text takes another path: it waits in the table as pending text, and MemoText looks there
 * before reading the memo. Errors go to the table's context, and their code is returned where the
 * method returns one.
 */
#include "platform/xbase/field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text/utf8.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/expression_value.h"
#include "platform/xbase/table.h"

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
    text.remove_suffix(1);
  }
  return text;
}

// A decimal number: optional sign, digits, optional point and digits (at least one digit).
bool is_decimal(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    ++pos;
  }
  bool digits = false;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    ++pos;
    digits = true;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      ++pos;
      digits = true;
    }
  }
  // The whole text must be used up, so "12a" and "1e5" fail, and so do "-" and "." for want of a
  // digit.
  return digits && pos == text.size();
}

// The copy gives strtod the terminating zero that a view lacks. It reads the longest numeric
// start, so "12 kg" gives 12 and a text without a number gives 0.
double leading_number(std::string_view text) {
  std::string copy(trim(text));
  return copy.empty() ? 0.0 : std::strtod(copy.c_str(), nullptr);
}

}  // namespace

// Refuses where format_number would print stars, and leaves out untouched then, so a caller can
// give up before anything is stored.
bool xb_format_number(double value, int32_t width, int32_t decimals, std::string& out) {
  if (!std::isfinite(value) || width < 1 || decimals < 0 || decimals > 15) {
    return false;
  }
  // Large enough for any finite double: 309 digits, sign, point and at most 15 decimals.
  char text[400];
  const int written = std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), value);
  if (written < 0 || written >= static_cast<int>(sizeof text)) {
    return false;
  }
  std::string digits(text, static_cast<std::size_t>(written));
  // "-0.00" is zero.
  if (digits[0] == '-' && digits.find_first_not_of("-0.") == std::string::npos) {
    // Happens when a small negative number rounds away, as -0.001 with 2 decimals. It comes before
    // the width test, so the dropped sign takes up no room.
    digits.erase(0, 1);
  }
  if (static_cast<int32_t>(digits.size()) > width) {
    return false;
  }
  out.assign(static_cast<std::size_t>(width) - digits.size(), ' ');
  out += digits;
  return true;
}

std::string_view tXbField::Stored() const {
  return std::string_view(table_->RecordBuffer() + layout_.offset, static_cast<std::size_t>(layout_.length));
}

int32_t tXbField::Fail(int32_t code) const {
  return table_->Context().Fail(code);
}

// The one place here that writes to the record buffer. Without a current record nothing is touched
// and kXbErrEntry is returned.
int32_t tXbField::Store(std::string_view bytes) {
  if (!table_->HasCurrentRecord()) {
    return Fail(kXbErrEntry);
  }
  // Fields of foreign files may be wider than their type's usual width (an "L" of 5, a "D" of 10):
  // never copy more than was given, and blank the rest.
  const auto width = static_cast<std::size_t>(layout_.length);
  const std::size_t count = std::min(bytes.size(), width);
  char* target = table_->RecordBuffer() + layout_.offset;
  // memcpy must not overlap its target. The assignments pass bytes they have built themselves, so
  // a View of this same record may be given to AssignText.
  std::memcpy(target, bytes.data(), count);
  std::memset(target + count, ' ', width - count);
  table_->SetRecordChanged();
  return kXbOk;
}

std::string tXbField::Text() const {
  return std::string(Stored());
}

std::string tXbField::MemoText() const {
  if (!HasMemo()) {
    return Text();
  }
  // A text assigned but not yet written exists just here; reading the memo first would return the
  // old one.
  if (const std::string* pending = table_->PendingMemo(index_)) {
    return *pending;
  }
  std::string text;
  const int32_t result = table_->ReadMemo(index_, table_->RecordBuffer(), text);
  // A failed read looks like an empty memo to the caller; the difference shows in the context's
  // error.
  if (result < 0) {
    Fail(result);
    return std::string();
  }
  return text;
}

char tXbField::Character() const {
  if (HasMemo()) {
    const std::string text = MemoText();
    return text.empty() ? '\0' : text[0];
  }
  return layout_.length > 0 ? Stored()[0] : '\0';
}

double tXbField::Double() const {
  switch (layout_.type) {
    case 'D': {
      const tXbValue value = xb_expr::date_value_of_text(Stored());
      return value.number;
    }
    case 'L': {
      const char ch = Stored()[0];
      return (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') ? 1.0 : 0.0;
    }
    case 'M':
      return leading_number(MemoText());
    default:
      return leading_number(Stored());
  }
}

int32_t tXbField::Long() const {
  const double value = std::trunc(Double());
  // Written as a negation so that NaN, which fails every comparison, is caught here too and never
  // reaches the cast.
  if (!(value >= -2147483648.0)) {
    return INT32_MIN;
  }
  if (value > 2147483647.0) {
    return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

int32_t tXbField::AssignText(std::string_view text) {
  const auto width = static_cast<std::size_t>(layout_.length);
  switch (layout_.type) {
    case 'M':
      if (!table_->HasCurrentRecord()) {
        return Fail(kXbErrEntry);
      }
      if (table_->MemoFile() == nullptr) {
        return Fail(kXbErrWrite);
      }
      // The record's block reference stays as it is at this point; the record is marked changed
      // even though its own bytes are not.
      table_->SetPendingMemo(index_, std::string(text));
      table_->SetRecordChanged();
      return kXbOk;
    case 'N':
    case 'F': {
      const std::string_view number = trim(text);
      if (number.empty()) {
        // Blank text clears the field to blanks rather than storing a zero; Double reads both as
        // 0.
        return Store(std::string(width, ' '));
      }
      if (!is_decimal(number)) {
        return Fail(kXbErrParameter);
      }
      const std::size_t point = number.find('.');
      const std::size_t given = point == std::string_view::npos ? 0 : number.size() - point - 1;
      // With matching decimals the digits are stored as given, without passing through a double,
      // so numbers longer than a double's precision keep every digit.
      if (given != static_cast<std::size_t>(layout_.decimals)) {
        // Other decimals than the field's: stored as the field would hold the number, so that
        // other readers see the field's own layout ("12.5" in N(8,2) is "   12.50").
        return AssignDouble(std::strtod(std::string(number).c_str(), nullptr));
      }
      if (number.size() > width) {
        return Fail(kXbErrParameter);
      }
      std::string stored(width - number.size(), ' ');
      stored += number;
      return Store(stored);
    }
    case 'L': {
      const std::string_view value = trim(text);
      // Takes the first character that is not blank, so " T" stores "T", and blank text stores a
      // blank rather than "F".
      return Store(std::string(1, value.empty() ? ' ' : value[0]));
    }
    default: {
      // C, D and any other type: the bytes, cut or blank-padded.
      std::size_t keep = std::min(text.size(), width);
      // Only an overlong C text in a table with mark 0 is cut at a character boundary, which may
      // keep fewer than width bytes; the resize below fills the rest. Other tables are cut at the
      // byte.
      if (keep < text.size() && table_->CodePageMark() == 0 && layout_.type == 'C') {
        keep = utf8_cut(text, width);
      }
      std::string stored(text.substr(0, keep));
      stored.resize(width, ' ');
      return Store(stored);
    }
  }
}

int32_t tXbField::AssignDouble(double value) {
  std::string stored;
  switch (layout_.type) {
    case 'N':
    case 'F':
      if (!xb_format_number(value, layout_.length, layout_.decimals, stored)) {
        return Fail(kXbErrParameter);
      }
      return Store(stored);
    case 'D': {
      // Zero and negative days clear the date, matching Double, which reads a blank date as 0. In
      // a field wider than 8 bytes, Store blanks the remainder. NaN passes this test and is
      // refused below.
      if (value <= 0) {
        return Store(std::string(8, ' '));
      }
      int32_t year = 0;
      int32_t month = 0;
      int32_t day = 0;
      // The range check keeps the conversion to an integer defined.
      if (!std::isfinite(value) || value > 1e12 ||
          !xb_expr::date_of_julian(static_cast<int64_t>(value), year, month, day)) {
        return Fail(kXbErrParameter);
      }
      char text[16];
      std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(year), static_cast<int>(month),
                    static_cast<int>(day));
      return Store(std::string_view(text, 8));
    }
    case 'L':
      return Store(value != 0 ? "T" : "F");
    case 'M': {
      std::string text;
      // A memo gets the number rounded to whole digits, 12.7 as "13". The width of 40 is just a
      // working limit: the padding is trimmed off again, and a longer number is refused.
      if (!xb_format_number(value, 40, 0, text)) {
        return Fail(kXbErrParameter);
      }
      return AssignText(trim(text));
    }
    default: {
      // The number's shortest plain text, right-aligned.
      std::string text;
      // Whole numbers get no decimals and others two: 12 is stored as "12", 12.5 as "12.50".
      if (!xb_format_number(value, layout_.length, std::floor(value) == value ? 0 : 2, text)) {
        return Fail(kXbErrParameter);
      }
      return Store(text);
    }
  }
}

int32_t tXbField::AssignLong(int32_t value) {
  // Loses nothing, as a double holds every 32-bit integer exactly.
  return AssignDouble(static_cast<double>(value));
}

int32_t tXbField::AssignCharacter(char value) {
  // A memo's whole text becomes this one character. Other fields take the byte as given, without
  // the checks AssignText makes for their type.
  if (HasMemo()) {
    return AssignText(std::string_view(&value, 1));
  }
  std::string stored(static_cast<std::size_t>(layout_.length), ' ');
  stored[0] = value;
  return Store(stored);
}
