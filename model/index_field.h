#pragma once
// Index members in memory: tIndexField (one field of an index with its conversions) and
// tIndexFieldList, plus the two seams through which they meet the dictionary: the field a
// member is made from (tIndexFieldSource) and the member row it is loaded from and stored into
// (tIndexMemberRecord).

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

// One field of an entity as an index member sees it. Implemented by the field record of the
// dictionary; the answers are read when a member is made and not kept.
class tIndexFieldSource {
 public:
  virtual ~tIndexFieldSource() = default;
  virtual int32_t GetId() = 0;        // IDENTIFIER
  virtual tTmpStr GetName() = 0;      // NAME trimmed
  virtual char GetType() = 0;         // TYPE letter
  virtual int32_t GetLen() = 0;       // LEN
  virtual int32_t GetDec() = 0;       // DEC
  virtual bool IsKey() = 0;           // P_KEY "T"
  virtual bool IsObject() = 0;        // IS_OBJECT "T"
  virtual bool IsEntityXBase() = 0;   // the entity's DBMS is an xBase one (or has no row)
  virtual bool IsEntityVfp() = 0;     // the entity's DBMS is "VFP"
  virtual tTmpStr GetTypeText() = 0;  // NAME, ":" and the base type's display text
  virtual bool HasTypeSubPart() = 0;  // the base type allows a prefix length in an index
};

// One index member row (DDIBR), read and written by column name. Logical columns hold "T" or
// "F". Implemented by the member record of the dictionary.
class tIndexMemberRecord {
 public:
  virtual ~tIndexMemberRecord() = default;
  virtual int32_t RecordNumber() = 0;
  virtual tTmpStr ReadText(const char* column) = 0;    // trimmed; "" when unreadable
  virtual int32_t ReadNumber(const char* column) = 0;  // 0 when unreadable
  virtual bool WriteText(const char* column, const tStr& value) = 0;
  virtual bool WriteNumber(const char* column, int32_t value) = 0;
};

// One member of an index: the field with its type, length and decimals and the conversions
// applied to it in the key text.
// Owner: a tIndexFieldList (or whoever made it); counted.
// Invariants: a conversion's values mean something only while its "set" byte is on; the name
// is never empty ("Unknown" for the element without a field).
class tIndexField : public tClassX {
 public:
  // FLAGS bits of the member row.
  static constexpr int32_t kFlagDesc = 1;
  static constexpr int32_t kFlagUpper = 4;
  static constexpr int32_t kFlagLower = 8;
  static constexpr int32_t kFlagIif = 16;
  static constexpr int32_t kFlagDtos = 32;
  static constexpr int32_t kFlagDtoc = 64;
  static constexpr int32_t kFlagTtoc = 128;
  static constexpr int32_t kStrNoDecimals = 99;  // STR gets no decimals argument

  // With no field: the unknown element (id -1, "Unknown", "C", 10, 0).
  tIndexField(tIndexFieldSource* field, const tStr& attrPath, const tStr& attrPathName);
  ~tIndexField() override;

  void Reset();
  void LoadFrom(tIndexMemberRecord& member);
  // False when a column could not be written.
  bool StoreTo(tIndexMemberRecord& member) const;

  void SetStr(bool on, int32_t length, int32_t decimals);
  bool GetStr(int32_t& length, int32_t& decimals) const;
  void SetSubStr(bool on, int32_t position, int32_t length);
  bool GetSubStr(int32_t& position, int32_t& length) const;
  void SetBinToC(bool on, int32_t size);
  bool GetBinToC(int32_t& size) const;
  void SetNvl(bool on, const tStr& expression);
  bool GetNvl(tString& expression) const;
  void SetLeft(bool on, int32_t length);
  bool GetLeft(int32_t& length) const;
  void SetPadR(bool on, int32_t length, const tStr& fill);
  bool GetPadR(int32_t& length, tString& fill) const;

  // The case and date flags (kFlag... bits).
  bool HasFlag(int32_t flag) const;
  void SetFlag(int32_t flag, bool on);

  // No conversion but NVL.
  bool IsPlain() const;
  void GetNameText(tString& text, bool secondName) const;
  void AppendKeyText(tString& key, bool secondName);

  int32_t GetFieldId() const { return fieldId_; }
  const tString& GetName() const { return name_; }
  const tString& GetSecondName() const { return secondName_; }
  void SetSecondName(const tStr& name) { secondName_ = name; }
  char GetType() const { return type_; }
  int32_t GetLength() const { return length_; }
  int32_t GetDecimals() const { return decimals_; }
  bool IsXBase() const { return xBase_ != 0; }
  bool IsVfp() const { return vfp_ != 0; }
  const tString& GetTypeText() const { return typeText_; }
  int32_t GetNumber() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }
  int32_t GetMemberRecord() const { return memberRecord_; }
  void SetMemberRecord(int32_t record) { memberRecord_ = record; }
  bool IsKey() const { return key_ != 0; }
  const tString& GetAttrPath() const { return attrPath_; }
  bool HasSubPart() const { return subPart_ != 0; }

 private:
  void AppendSqlText(tString& key, const tString& name);
  void AppendXBaseText(tString& key, const tString& name);

  int32_t fieldId_ = -1;
  tString name_;
  tString secondName_;  // a further spelling set by the user (the related parent field)
  char type_ = 'C';
  int32_t length_ = 10;
  int32_t decimals_ = 0;
  uint8_t xBase_ = 1;
  uint8_t vfp_ = 0;
  tString typeText_;
  uint8_t str_ = 0;
  int32_t strLength_ = 0;
  int32_t strDecimals_ = 0;
  int32_t flags_ = 0;  // case and date flags, bits as in FLAGS
  uint8_t binToC_ = 0;
  int32_t binToCSize_ = 0;
  uint8_t nvl_ = 0;
  tString nvlExpression_;
  uint8_t subStr_ = 0;
  int32_t subStrPosition_ = 0;
  int32_t subStrLength_ = 0;
  int32_t number_ = 0;        // position in the index, from 1
  int32_t memberRecord_ = 0;  // DDIBR record loaded from, 0 when none
  uint8_t key_ = 0;
  uint8_t left_ = 0;
  int32_t leftLength_ = 0;
  uint8_t padR_ = 0;
  int32_t padRLength_ = 0;
  tString padRFill_;
  tString attrPath_;  // element IDENTIFIERs each followed by "|"; "" for a plain field
  uint8_t subPart_ = 0;
};

// The members of one index in key order, positions from 1.
// Owner: its user; holds a reference on every element.
class tIndexFieldList : public tCollectOf<tIndexField> {
 public:
  ~tIndexFieldList() override;

  tIndexField* Find(int32_t fieldId, const tStr& attrPath);
  tIndexField* FindByName(const tStr& name);
};
