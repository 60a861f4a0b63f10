#pragma once
// tIndexParser reads an index key text back into index members (tIndexField) in one of the two
// key grammars: the xBase expression ("UPPER(NAME)+DTOS(BORN)") or the column list
// ("NAME , CITY(10) [DESC]"). tIndexSite is the seam to the index and its entity in the
// dictionary.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "model/index_field.h"

class tDataModel;

// The opening and closing brackets of names in texts ("{NAME}").
extern const char kNameBracketOpen[];
extern const char kNameBracketClose[];

// One index with its entity as the parser sees it. Implemented by the index record of the
// dictionary; the parser does not own it, its user keeps it alive while the parser holds it.
class tIndexSite {
 public:
  virtual ~tIndexSite() = default;

  // The DBMS of the index's entity is an xBase one (also when it has no DDDBMS row).
  virtual bool IsXBase() = 0;

  // The entity's fields in field order, positions from 1. GetField's answer is owned by the
  // site and valid until the next call.
  virtual int32_t GetFieldCount() = 0;
  virtual tIndexFieldSource* GetField(int32_t position) = 0;
  // For an object-typed field: the indexable attribute paths of its data object type with the
  // name of each (element names joined by "."); false when the type is not found.
  virtual bool GetAttrPaths(int32_t position, tStringList& paths, tStringList& names) = 0;

  // The field is a foreign-key field of the relationship (it has a DDFK link there).
  virtual bool IsForeignKeyField(int32_t fieldId, int32_t relationId) = 0;

  // Member rows of the index.
  virtual bool DeleteMembers() = 0;
  // A new member row for the field (I_FIELD, I_INDEX set); null when it cannot be appended.
  virtual std::unique_ptr<tIndexMemberRecord> AppendMember(int32_t fieldId) = 0;

  // Columns of the index row by name (INDEX_KEY, EXP_BUILD).
  virtual bool WriteText(const char* column, const tStr& value) = 0;
};

// Parses the key text of one index against the fields of its entity.
// Owner: its user. Holds a counted reference on the model; the index site is borrowed.
// Invariants: every parsed element is a known element; an element is parsed at most once per
// Parse; the known elements are those of the last LoadFields.
class tIndexParser : public tClassX {
 public:
  // Token kinds.
  static constexpr int32_t kTokenEnd = 0;
  static constexpr int32_t kTokenField = 1;
  static constexpr int32_t kTokenFunction = 2;
  static constexpr int32_t kTokenOther = 5;

  // Function codes of kTokenFunction.
  enum tFunction : int32_t {
    kFunctionUnknown = 0,
    kFunctionStr = 1,
    kFunctionBinToC = 2,
    kFunctionSubStr = 3,
    kFunctionIf = 4,
    kFunctionIif = 5,
    kFunctionLower = 6,
    kFunctionUpper = 7,
    kFunctionDtos = 8,
    kFunctionDtoc = 9,
    kFunctionTtoc = 10,
    kFunctionNvl = 11,
    kFunctionLeft = 12,
    kFunctionPadR = 13,
  };

  tIndexParser(tIndexSite* index, tDataModel* model);
  tIndexParser(const tIndexParser&) = delete;
  tIndexParser& operator=(const tIndexParser&) = delete;
  ~tIndexParser() override;

  void SetIndex(tIndexSite* index);
  void LoadFields();
  bool Parse(const tStr& keyText);
  tTmpStr BuildKeyText();
  bool IsUnchanged();
  bool StoreElements();
  bool IsPrimaryKey();
  bool IsForeignKey(int32_t relationId);
  void ResetElements();

  tIndexFieldList& KnownElements() { return known_; }
  tIndexFieldList& ParsedElements() { return parsed_; }
  bool IsXBase() const { return xBase_ != 0; }
  char Separator() const { return separator_; }
  // The grammar of the next Parse: xBase expressions or a column list; ResetSeparator then gives
  // the member separator of that grammar ("+" or ",") for the key text StoreElements builds.
  void SetXBase(bool on) { xBase_ = on ? 1 : 0; }
  void ResetSeparator() { separator_ = xBase_ ? '+' : ','; }

 private:
  int32_t NextToken();
  bool ParseExpression();
  bool ParseElement();
  bool ParseArguments(int32_t function, tIndexField* element);
  bool ParseList();

  void SkipBlanks();
  bool Accept(char character);      // after blanks
  bool ReadNumber(int32_t& value);  // after blanks; false when no digits or too long
  bool ReadQuotedLetter(char& letter);
  bool ReadUpToClose(tString& text);  // up to the ")" that closes the current call
  bool IsUsed(const tIndexField* element) const;

  tString keyText_;  // upper-cased
  int32_t position_ = 0;
  int32_t tokenValue_ = 0;
  int32_t tokenKind_ = kTokenEnd;
  tIndexFieldList known_;
  tIndexFieldList parsed_;
  tRef<tIndexField> current_;
  tRef<tDataModel> model_;
  tIndexSite* index_ = nullptr;  // borrowed
  char separator_ = '+';
  uint8_t xBase_ = 1;
  std::vector<const tIndexField*> used_;  // elements matched in this parse
};
