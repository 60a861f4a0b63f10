#pragma once
// tRecordDescr: one record of a table descriptor, its fields read and written by number as text
// or number; tRecFieldDescr: one field's definition; the conversion of field texts between the
// table's code page and the program's UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/descriptor.h"

class tTableDescr;
class tXbField;
class tXbTable;

// One record of a table; handles are 1-based field numbers. The record number is fixed: every
// access makes the record current first, so several record descriptors over one table read their
// own values in any interleaving. Holds a reference on its table descriptor.
class tRecordDescr : public tLinearDescr {
 public:
  static constexpr int32_t kClassId = 1120005;

  tRecordDescr(tTableDescr* table, int32_t record);
  ~tRecordDescr() override;
  tRecordDescr(const tRecordDescr&) = delete;
  tRecordDescr& operator=(const tRecordDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  int32_t Count() override;
  tTmpStr ItemText(int32_t field) override;
  int32_t FindText(const tStr& name) override;
  tDescriptor* GetItem(int32_t field) override;
  bool Flush() override;
  // The whole stored text (a memo's text for a memo field), not trimmed, in UTF-8.
  bool GetField(tString& out, int32_t field) override;
  // GetField's text without its trailing blanks and tabs; the padding of a plain field is never
  // copied.
  bool GetFieldTrimmedRight(tString& out, int32_t field);
  bool GetFieldLong(int32_t& out, int32_t field) override;
  // Numeric fields take the text as a number; others store it in the table's code page (a text the
  // code page cannot hold is refused with 1120036).
  bool PutField(const tStr& text, int32_t field) override;
  bool PutFieldLong(int32_t value, int32_t field) override;
  virtual char FieldType(int32_t field);

  tTableDescr* Table() const { return table_; }
  int32_t Record() const { return record_; }
  // The engine field with this record current; null (code stored) on failure.
  tXbField* GetFieldHandle(int32_t field);

 private:
  tTableDescr* table_;  // counted reference
  int32_t record_;
};

// One field's definition seen through NAME, TYPE, LEN, DEC (handles 1..4); read only.
class tRecFieldDescr : public tFixedDescr {
 public:
  static constexpr int32_t kClassId = 1120006;

  tRecFieldDescr(tTableDescr* table, int32_t field);
  ~tRecFieldDescr() override;
  tRecFieldDescr(const tRecFieldDescr&) = delete;
  tRecFieldDescr& operator=(const tRecFieldDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool GetField(tString& out, int32_t handle) override;

 private:
  tTableDescr* table_;  // counted reference
  int32_t field_;
};

// The program-wide switch of the field text conversion (on at start).
void set_oem_conversion(bool on);
bool oem_conversion();
// True for the type letters kept in the memo file: M, B, G, O, P.
bool is_memo_type(char type);

// The code page of a table's texts: 0 for UTF-8, -1 for a mark we cannot convert.
int table_code_page(const tXbTable& table);
// Stored bytes to program text. Code page 0: UTF-8 as it is, or code page 437 for bytes that are
// not UTF-8; an unknown code page passes the bytes through.
std::string stored_to_program_text(int codePage, std::string_view stored);
// Program text to stored bytes; false when the code page cannot represent it (or the text is not
// UTF-8 for a UTF-8 table).
bool program_to_stored_text(int codePage, std::string_view text, std::string& stored);
// A seek key in stored form: as program_to_stored_text, except that in a UTF-8 table a key that
// is not UTF-8 is taken as it is (it can match the bytes of an older table); false when no key of
// the table can hold it.
bool seek_key_to_stored(int codePage, std::string_view key, std::string& stored);
