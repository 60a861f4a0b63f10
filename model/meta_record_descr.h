#pragma once
// Descriptors over the meta dictionary's rows: tMetaRecordDescr (one DDM row), tMetaTableDescr
// (the DDM rows of one dictionary table), their DDMIDX counterparts, the fixed descriptions of
// DDM's and DDMIDX's own columns (tMetaFieldDescr, tMetaIdxFieldDescr), and the help text of an
// attribute (describe_meta_attribute). All of them work on the program's open tMetaDict.

#include <cstdint>

#include "foundation/descriptor.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"

// While one is alive, the meta dictionary's rows and the model's attribute defaults are taken as
// fixed, and lookups of them (a table's attribute row, a new record's default values) are
// remembered until the last one ends or Forget is called. For long runs that add many records and
// change neither, such as reverse engineering.
class tMetaLookupRun {
 public:
  tMetaLookupRun();
  ~tMetaLookupRun();
  tMetaLookupRun(const tMetaLookupRun&) = delete;
  tMetaLookupRun& operator=(const tMetaLookupRun&) = delete;

  static bool Active();
  // Changes with every start, end and Forget: a remembered lookup of another generation is stale.
  static uint64_t Generation();
  static void Forget();  // the rows or the defaults changed
};

// The value lists of the DDM columns (codes and labels, each followed by "|").
inline constexpr char kMetaCategoryValues[] = "I|Internal|M|Mandatory|U|User|X|Dalvo-Only|";
inline constexpr char kMetaTypeValues[] =
    "C|Char|N|Numeric|L|Logical|D|Date|M|Memo|T|Text|O|Memo (One Line)|";
inline constexpr char kMetaInheritValues[] = "S|Same|A|Always|N|Never|";
inline constexpr char kMetaYesNoValues[] = "F|NO|T|YES|";

// One column of DDM described by the eleven properties NUMBER, CATEGORY, NAME, TYPE, LENGTH, DEC,
// TITLE, DESCRIPT, DEF_VALUE, INHERIT, VALUES (handles 1..11). Read only. The prefix goes in
// front of NAME and TITLE.
class tMetaFieldDescr : public tFixedDescr {
 public:
  static constexpr int32_t kClassId = 200020007;

  tMetaFieldDescr(int32_t row, const tStr& prefix);  // row 1..14
  int32_t ClassId() const override { return kClassId; }
  int32_t FindText(const tStr& name) override;
  bool GetField(tString& out, int32_t handle) override;

 private:
  int32_t row_;
  tString prefix_;
};

// The same over the six columns of DDMIDX, without prefix.
class tMetaIdxFieldDescr : public tFixedDescr {
 public:
  static constexpr int32_t kClassId = 200020026;

  explicit tMetaIdxFieldDescr(int32_t row);  // row 1..6
  int32_t ClassId() const override { return kClassId; }
  int32_t FindText(const tStr& name) override;
  bool GetField(tString& out, int32_t handle) override;

 private:
  int32_t row_;
};

// One DDM row: the description of one attribute of a dictionary table. Stands on record -1 when
// the attribute has no row. Writes check name uniqueness and mirror DDFLD attributes into DDDOM
// and DDVEL. The prefix (a composite descriptor's component label) goes in front of NAME and
// TITLE when the row was found by table and field number.
class tMetaRecordDescr : public tRecordDescr {
 public:
  static constexpr int32_t kClassId = 200020008;

  tMetaRecordDescr(const tStr& tableName, int32_t fieldNumber, const tStr& prefix);
  explicit tMetaRecordDescr(int32_t record);
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t handle) override;  // a tMetaFieldDescr for 1..14, else null
  bool GetField(tString& out, int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;

  // A column of the row by name, "" when it cannot be read (no prefix).
  tTmpStr Column(const char* name);
  const tString& Prefix() const { return prefix_; }

 private:
  tString prefix_;
  int32_t nameHandle_ = 0;   // NAME in DDM; 0 when made from a record number
  int32_t titleHandle_ = 0;  // TITLE in DDM
};

// One DDMIDX row.
class tMetaIdxRecordDescr : public tRecordDescr {
 public:
  static constexpr int32_t kClassId = 200020027;

  explicit tMetaIdxRecordDescr(int32_t record);
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t handle) override;  // a tMetaIdxFieldDescr for 1..6, else null
  bool PutField(const tStr& text, int32_t handle) override;
};

// The DDM rows of one dictionary table (the name padded to 5 characters) in NUMBER order. Only
// user rows (category "U") can be deleted.
class tMetaTableDescr : public t1toManyDescr {
 public:
  static constexpr int32_t kClassId = 200020006;

  explicit tMetaTableDescr(const tStr& tableName);
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;
  tDescriptor* GetItem(int32_t record) override;  // a tMetaRecordDescr, null for record <= 0

  // The row whose NAME, trimmed and upper-cased, equals the name so; -1 when none.
  int32_t FindName(const tStr& name);
  const tString& TableName() const { return tableName_; }

 private:
  int32_t AppendBeforeTrailing();  // a new row before the table's "X" rows

  tString tableName_;
};

// The DDMIDX rows of one dictionary table.
class tMetaIdxTableDescr : public t1toManyDescr {
 public:
  static constexpr int32_t kClassId = 200020025;

  explicit tMetaIdxTableDescr(const tStr& tableName);
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;
  tDescriptor* GetItem(int32_t record) override;
  int32_t FindName(const tStr& name);
};

// What the help text of an attribute takes from the open model: the model's own default of the
// attribute and its value list for the model's DBMS ("" when it has none).
class tMetaAttributeSource {
 public:
  virtual ~tMetaAttributeSource() = default;
  virtual tTmpStr AttributeDefault(const tStr& tableName, const tStr& attributeName) = 0;
  virtual tTmpStr AttributeValues(const tStr& tableName, const tStr& attributeName) = 0;
};

// The text that explains the attribute of the DDM row to the user; "" for DDDUM rows. The model
// may be null (the row's own default and values are shown then).
tTmpStr describe_meta_attribute(tMetaRecordDescr* record, tMetaAttributeSource* model);
