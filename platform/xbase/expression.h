#pragma once
// xBase key and filter expressions: compiled once against a table's fields, evaluated per record.
//
// The engine hands an expression the fields it may name (tXbExprField) when compiling, and the
// current record (tXbExprRecord) when evaluating. Tags use the result as their key: a character
// result gives the key bytes, a numeric or date result a 64-bit float.
//
// The language: field names (any case, "ALIAS->FIELD" taken as FIELD), literals ("..", '..',
// [..], numbers, .T. .F.), + - * / % ^ **, the comparisons = == <> # != < <= > >= $, .AND. .OR.
// .NOT. ! and parentheses; the functions UPPER LOWER STR SUBSTR LEFT RIGHT PADR PADL TRIM RTRIM
// LTRIM ALLTRIM DTOS DTOC TTOC CTOD DATE IIF VAL DELETED RECNO BINTOC NVL.
//
// Values as stored: a numeric field's text is parsed (blank: 0); I, B, Y and T fields are read as
// their binary images; a date is "YYYYMMDD" (T: with the time of day in the Julian fraction); a
// logical field is true for T t Y y. Texts are bytes: positions and widths count bytes, and no
// cut splits a UTF-8 character. "=" compares texts over the right side's length, "==" exactly,
// < > and the like blank-padded by unsigned bytes.
//
// Character results have a fixed length known after compiling (a field's width, STR's width, the
// sum for "+", the argument's for UPPER and the TRIMs, the larger branch for IIF); Evaluate pads
// or cuts the result to it. UPPER and LOWER keep their argument's byte length. An argument
// that decides a length (STR's width and decimals, PADR's and PADL's length, BINTOC's size) must
// be a constant; SUBSTR's, LEFT's and RIGHT's may vary, and the argument's length counts then.
// A memo counts kXbExprMemoLength, but functions and comparisons see its whole text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/error_code.h"

// Expression error codes (compile and run time), within kXbErrExprFirst .. kXbErrExprLast:
//   -400 kXbErrExprSyntax    syntax error (also an empty expression)
//   -410 kXbErrExprFunction  unknown function
//   -420 kXbErrExprArgCount  wrong number of arguments
//   -430 kXbErrExprType      operand or argument of the wrong type
//   -440 kXbErrExprField     unknown field name
//   -450 kXbErrExprComplex   too long, nested too deep, too many parts, or numeric overflow
//   -460 kXbErrExprParen     unbalanced parentheses
//   -470 kXbErrExprLength    a character value longer than kXbExprMaxLength
//   -480 kXbErrExprValue     bad argument value: division by zero, a width or position that is
//                            out of range or not a constant where the result length needs one
//   -490 kXbErrExprString    unterminated string literal
//   -500 kXbErrExprOther     anything else (a field of a type expressions cannot read)
constexpr int32_t kXbErrExprFunction = -410;
constexpr int32_t kXbErrExprArgCount = -420;
constexpr int32_t kXbErrExprType = -430;
constexpr int32_t kXbErrExprField = -440;
constexpr int32_t kXbErrExprComplex = -450;
constexpr int32_t kXbErrExprParen = -460;
constexpr int32_t kXbErrExprLength = -470;
constexpr int32_t kXbErrExprValue = -480;
constexpr int32_t kXbErrExprString = -490;
constexpr int32_t kXbErrExprOther = -500;

// Limits that keep hostile expressions harmless.
constexpr int32_t kXbExprMaxSource = 65536;    // bytes of source text
constexpr int32_t kXbExprMaxDepth = 256;       // nesting of parentheses, calls, unary operators and "^"
constexpr int32_t kXbExprMaxTreeDepth = 1000;  // height of the operator tree (a+b+c+... chains)
constexpr int32_t kXbExprMaxNodes = 10000;     // operands, operators and calls together
constexpr int32_t kXbExprMaxLength = 65535;    // bytes of any character value's fixed length
// The fixed length a memo field counts with (its text itself is read whole).
constexpr int32_t kXbExprMemoLength = 256;

// A field as an expression sees it.
struct tXbExprField {
  std::string name;  // upper case, as stored in the table header
  char type = 'C';   // C N F D L M (I B Y T where supported)
  int32_t width = 0;
  int32_t decimals = 0;
};

// The record an expression is evaluated on.
class tXbExprRecord {
 public:
  virtual ~tXbExprRecord() = default;
  // The raw stored bytes of field fieldIndex (0-based, as in the field list given to Compile).
  // A memo field gives its memo text.
  virtual std::string_view FieldBytes(int32_t fieldIndex) const = 0;
  virtual bool IsDeleted() const = 0;
  // The physical record number (1-based), for RECNO(); 0 when not known.
  virtual int32_t RecordNumber() const { return 0; }
};

enum class tXbValueType : uint8_t { kCharacter, kNumeric, kDate, kLogical };

struct tXbValue {
  tXbValueType type = tXbValueType::kCharacter;
  std::string text;      // kCharacter; kDate as "YYYYMMDD" (blank date: 8 blanks)
  double number = 0.0;   // kNumeric; kDate as its Julian day number (0 for a blank date)
  bool logical = false;  // kLogical
};

class tXbExpr {
 public:
  // Compiles source against the fields. On failure returns null and sets error to one of the
  // engine's expression codes (kXbErrExprFirst .. kXbErrExprLast). codePage is the code page the
  // table's texts are stored in (0: UTF-8, the DBF header's mark read by code_page_of_dbf_mark);
  // UPPER and LOWER map letters in it, so keys agree with texts the program upper-cases.
  static std::unique_ptr<tXbExpr> Compile(std::string_view source, const std::vector<tXbExprField>& fields,
                                          int32_t& error, int codePage = 0);

  virtual ~tXbExpr() = default;

  virtual const std::string& Source() const = 0;
  // The type of every result, known after compiling.
  virtual tXbValueType ResultType() const = 0;
  // For a character result: its fixed length in bytes (keys are padded or cut to it).
  virtual int32_t ResultLength() const = 0;

  // Evaluates on a record. On a run-time failure returns false and sets error (expression codes).
  virtual bool Evaluate(const tXbExprRecord& record, tXbValue& result, int32_t& error) const = 0;
};
