/*
 * Gives the rows of DDM and DDMIDX as descriptors that can be read and edited. The one-to-many
 * descriptors walk the rows of one dictionary table, their record descriptors read and write a
 * row, and fixed descriptors describe the columns from the static lists below. Edits pass through
 * PutField, which refuses duplicate names and carries changes to DDFLD rows over to the rows of
 * the same name in DDDOM and DDVEL. Lookups by table and field number share a memo while a
 * tMetaLookupRun lives. With no meta dictionary open, the descriptors stand on a table that is
 * never open.
 */
#include "model/meta_record_descr.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/name_template.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "model/meta_dict.h"
#include "model/meta_report.h"

namespace {

// A property's handle is its position here counted from 1: NUMBER is 1, NAME 3, TITLE 7, VALUES
// 11. The column lists below, the two handle constants and the upper bound 11 in both GetField
// methods depend on this order. The null entry ends the search in property_handle.
const char* const kPropertyNames[] = {"NUMBER", "CATEGORY", "NAME",      "TYPE",    "LENGTH", "DEC",
                                      "TITLE",  "DESCRIPT", "DEF_VALUE", "INHERIT", "VALUES", nullptr};
constexpr int32_t kNameProperty = 3;
constexpr int32_t kTitleProperty = 7;

// The columns of DDM, property by property in the order of kPropertyNames.
const char* const kMetaAttrColumns[14][11] = {
    {"1", "X", "D_NAME", "C", "5", "0", "Scope", "Description of Scope", "", "", ""},
    {"2", "M", "NUMBER", "N", "5", "0", "#", "Attribute Number", "", "", ""},
    {"3", "I", "CATEGORY", "C", "1", "0", "Category", "Attribute Category", "U", "", kMetaCategoryValues},
    {"4", "M", "NAME", "C", "10", "0", "Name", "Attribute Name", "", "", ""},
    {"5", "M", "TYPE", "C", "1", "0", "Type", "Attribute Data Type", "C", "", kMetaTypeValues},
    {"6", "M", "LENGTH", "N", "3", "0", "Len", "Attribute Length", "10", "", ""},
    {"7", "M", "DEC", "N", "3", "0", "Dec", "Attribute Precision", "", "", ""},
    {"8", "M", "TITLE", "C", "100", "0", "Title", "Attribute Title", "", "", ""},
    {"9", "M", "DESCRIPT", "C", "200", "0", "Short Description", "Attribute Short Description", "", "", ""},
    {"10", "M", "DEF_VALUE", "C", "72", "0", "Default", "Attribute Default Value", "", "", ""},
    {"11", "M", "VALUES", "M", "10", "0", "Values", "Attribute List of Possible Values", "", "", ""},
    {"12", "M", "INHERIT", "C", "1", "0", "Inherit", "Attribute Inheritance Behavior", "S", "",
     kMetaInheritValues},
    {"13", "M", "NOTES", "M", "10", "0", "Long Description", "Attribute Long Description", "", "", ""},
    {"14", "M", "READ_ONLY", "L", "1", "0", "Read Only", "Read Only", "F", "", kMetaYesNoValues},
};

// The columns of DDMIDX.
const char* const kMetaIdxColumns[6][11] = {
    {"1", "X", "D_NAME", "C", "5", "0", "Scope", "Description of Scope", "", "N", ""},
    {"2", "M", "NUMBER", "N", "5", "0", "#", "Description of Number", "", "N", ""},
    {"3", "I", "CATEGORY", "C", "1", "0", "Category", "Description of Category", "U", "N",
     "I|Internal|U|User|"},
    {"4", "M", "NAME", "C", "8", "0", "Name", "Description of Name", "", "N", ""},
    {"5", "M", "TITLE", "C", "100", "0", "Title", "Description of Title", "", "N", ""},
    {"6", "M", "INDEX_KEY", "C", "100", "0", "Key", "Description of Index", "", "N", ""},
};

int32_t property_handle(const tStr& name) {
  for (int32_t handle = 1; kPropertyNames[handle - 1] != nullptr; ++handle) {
    if (tStr(kPropertyNames[handle - 1]) == name) return handle;
  }
  return -1;
}

// A table that is never open, for descriptors made while no meta dictionary is open.
tTableDescr* closed_table() {
  // Made on the first call and shared by all later ones. The reference taken here is not given
  // back, so the table outlives the descriptors that come and go over it.
  static tTableDescr* table = [] {
    auto* made = new tTableDescr("", false, false);
    made->AddRef();
    return made;
  }();
  return table;
}

// Never null, so the constructors below can pass the result to their base class and ask it for
// field numbers without a test.
tTableDescr* ddm_table() {
  tTableDescr* table = tMetaTable::GetDdmTable();
  return table != nullptr ? table : closed_table();
}

tTableDescr* ddmidx_table() {
  tTableDescr* table = tMetaTable::GetDdmIdxTable();
  return table != nullptr ? table : closed_table();
}

// Counts the tMetaLookupRun objects alive, so runs may nest. The generation moves on when the
// outermost run starts or ends and on Forget(); a memo that carries another generation is stale.
int32_t lookup_runs = 0;
uint64_t lookup_generation = 0;

// The DDM records found during a lookup run, by key; for the DDM table they were found in.
struct tSeekMemo {
  // Differs from the counter's starting value 0, so the first lookup of a run finds the memo stale
  // and stamps it.
  uint64_t generation = ~0ull;
  tTableDescr* ddm = nullptr;
  std::unordered_map<std::string, int32_t> records;
};

// The DDM record of field n of the table, -1 when there is none.
int32_t seek_attribute(const tStr& tableName, int32_t fieldNumber) {
  tTableDescr* ddm = tMetaTable::GetDdmTable();
  if (ddm == nullptr) return -1;
  // The DDM tag's key: the table name padded to 5, the field number right-aligned in 5 (as
  // "%-5s%5d" writes them, without the cost of a format for every field of every new record).
  std::string key = tableName.Str();
  // Table "DDM" and field 3 give "DDM", two blanks, four blanks and "3", 10 characters in all.
  // Longer names or numbers are not cut, and the name's case is taken as given.
  if (key.size() < 5) key.append(5 - key.size(), ' ');
  const std::string number = std::to_string(fieldNumber);
  if (number.size() < 5) key.append(5 - number.size(), ' ');
  key += number;
  static tSeekMemo memo;
  // The memo outlives the run, so its generation and table are compared before use. Outside a run
  // it is neither read nor filled, and each call seeks in the table.
  if (tMetaLookupRun::Active()) {
    if (memo.generation != tMetaLookupRun::Generation() || memo.ddm != ddm) {
      memo.records.clear();
      memo.generation = tMetaLookupRun::Generation();
      memo.ddm = ddm;
    }
    // A miss is remembered like a hit. A row added during a run for a key already looked up
    // therefore stays unfound until Forget() or the end of the outermost run.
    const auto found = memo.records.find(key);
    if (found != memo.records.end()) return found->second;
  }
  tRef<tTableDescr> seeker(new tTableDescr(ddm));
  if (!seeker->SelectTag("DDM")) return -1;
  const int32_t record = seeker->SeekText(tStr(key.c_str()));
  if (tMetaLookupRun::Active()) memo.records.emplace(std::move(key), record);
  return record;
}

tTmpStr read_column(tTableDescr* table, int32_t record, const char* name) {
  const int32_t field = table->FieldNumber(name);
  tString value;
  // A missing column, a record number of 0 or -1 and a failed read all give "", so callers can
  // pass on the result of an unsuccessful search.
  if (field <= 0 || record <= 0) return value;
  tRecordDescr row(table, record);
  if (!row.GetField(value, field)) value = "";
  return value;
}

// The label of a code in a value list ("C" in "C|Char|..." gives "Char"); "" when absent.
tTmpStr value_label(const tStr& list, const tStr& code) {
  // Codes stand at the odd positions, each followed by its label. With "I|Internal|U|User|" and
  // code "U", position 1 does not match, position 3 does, and position 4 gives "User". The loop
  // bound leaves out a last code that has no label.
  const tStrStr values(list);
  for (int32_t field = 1; field + 1 <= values.Count(); field += 2) {
    if (tString(values.Field(field)) == code) return tString(values.Field(field + 1));
  }
  return tString();
}

// Renumbers the visible rows of a one-to-many descriptor 1, 2, 3 ... in their order.
void renumber_rows(t1toManyDescr& rows) {
  tTableDescr* table = rows.Parent();
  const int32_t numberField = table->FieldNumber("NUMBER");
  if (numberField <= 0) return;
  // The records are collected before any write: NUMBER is part of the DDM key, so changing it
  // during the walk could move a row and make Skip() miss or repeat one.
  std::vector<int32_t> records;
  for (int32_t record = rows.First(); record != -1; record = rows.Skip(record, 1)) records.push_back(record);
  int32_t number = 1;
  for (const int32_t record : records) {
    tRecordDescr row(table, record);
    int32_t old = 0;
    // Rows that already have the right number are not written. A row whose number cannot be read
    // is written as well.
    if (!row.GetFieldLong(old, numberField) || old != number) row.PutFieldLong(number, numberField);
    ++number;
  }
}

}  // namespace

// tMetaLookupRun

tMetaLookupRun::tMetaLookupRun() {
  // Only the outermost run starts a new generation; a nested run goes on using the records already
  // found.
  if (lookup_runs++ == 0) ++lookup_generation;
}

tMetaLookupRun::~tMetaLookupRun() {
  if (--lookup_runs == 0) ++lookup_generation;
}

bool tMetaLookupRun::Active() {
  return lookup_runs > 0;
}

uint64_t tMetaLookupRun::Generation() {
  return lookup_generation;
}

// To be called when DDM rows change during a run: the next lookup sees another generation and
// empties the memo.
void tMetaLookupRun::Forget() {
  ++lookup_generation;
}

// tMetaFieldDescr, tMetaIdxFieldDescr

tMetaFieldDescr::tMetaFieldDescr(int32_t row, const tStr& prefix)
    : tFixedDescr(kPropertyNames), row_(row), prefix_(prefix) {}

int32_t tMetaFieldDescr::FindText(const tStr& name) {
  return property_handle(name);
}

bool tMetaFieldDescr::GetField(tString& out, int32_t handle) {
  out = "";
  // A row or handle outside the list counts as an empty property, not as a failure.
  if (row_ < 1 || row_ > 14 || handle < 1 || handle > 11) return true;
  out = kMetaAttrColumns[row_ - 1][handle - 1];
  // Only name and title take the prefix: with prefix "A->", row 4 gives the name "A->NAME" and the
  // title "A->Name", while its type stays "C".
  if ((handle == kNameProperty || handle == kTitleProperty) && !prefix_.IsEmpty()) out = prefix_.Concat(out);
  return true;
}

tMetaIdxFieldDescr::tMetaIdxFieldDescr(int32_t row) : tFixedDescr(kPropertyNames), row_(row) {}

int32_t tMetaIdxFieldDescr::FindText(const tStr& name) {
  return property_handle(name);
}

bool tMetaIdxFieldDescr::GetField(tString& out, int32_t handle) {
  out = "";
  if (row_ < 1 || row_ > 6 || handle < 1 || handle > 11) return true;
  out = kMetaIdxColumns[row_ - 1][handle - 1];
  return true;
}

// tMetaRecordDescr

tMetaRecordDescr::tMetaRecordDescr(const tStr& tableName, int32_t fieldNumber, const tStr& prefix)
    : tRecordDescr(ddm_table(), seek_attribute(tableName, fieldNumber)), prefix_(prefix) {
  // Kept so that GetField can recognise the two prefixed columns without a search by name for each
  // read.
  nameHandle_ = Table()->FieldNumber("NAME");
  titleHandle_ = Table()->FieldNumber("TITLE");
}

// Takes the record number as it is, without a seek, and sets no prefix; the table descriptors make
// their items this way.
tMetaRecordDescr::tMetaRecordDescr(int32_t record) : tRecordDescr(ddm_table(), record) {}

tDescriptor* tMetaRecordDescr::GetItem(int32_t handle) {
  // The field number serves as the row in kMetaAttrColumns, so that list has to follow the field
  // order of DDM.
  if (handle < 1 || handle > 14) return nullptr;
  return new tMetaFieldDescr(handle, prefix_);
}

bool tMetaRecordDescr::GetField(tString& out, int32_t handle) {
  if (!tRecordDescr::GetField(out, handle)) return false;
  // The prefix exists only in the text given out and is not stored. The test for a positive handle
  // keeps a column that was not found from matching.
  if (handle > 0 && (handle == nameHandle_ || handle == titleHandle_)) out = prefix_.Concat(out);
  return true;
}

tTmpStr tMetaRecordDescr::Column(const char* name) {
  // Reads through a plain tRecordDescr, which bypasses the prefix. PutField relies on this when it
  // compares and searches the stored names.
  return read_column(Table(), Record(), name);
}

bool tMetaRecordDescr::PutField(const tStr& text, int32_t handle) {
  const tString tableName = upper_trimmed(Column("D_NAME"));
  const tString oldName(tString(Column("NAME")).Trim());
  const tString column = ItemText(handle);
  // A change of case or outer blanks alone is no rename. Without this test FindName would find the
  // row itself and report a duplicate.
  if (column == tStr("NAME") && !(upper_trimmed(text) == oldName.Upper())) {
    bool duplicate = tMetaTableDescr(tableName).FindName(text) != -1;
    // A field's name must also be free in DDDOM and DDVEL, because its rows there are renamed
    // along with it and are later found by that name alone.
    if (!duplicate && tableName == tStr("DDFLD")) {
      duplicate =
          tMetaTableDescr("DDDOM").FindName(text) != -1 || tMetaTableDescr("DDVEL").FindName(text) != -1;
    }
    if (!duplicate && tableName == tStr("DDVEL")) duplicate = tMetaTableDescr("DDFLD").FindName(text) != -1;
    if (duplicate) {
      show_warning_box("Duplicate Attribute Name");
      return false;
    }
  }
  // The mirror rows are written before this one. Renaming A to B makes the DDVEL row check DDFLD
  // for B; if this row were stored first, B would be found and the DDVEL row would refuse the
  // name. NUMBER is left out because each table numbers its own rows.
  if (tableName == tStr("DDFLD") && !(column == tStr("NUMBER"))) {
    for (const char* mirror : {"DDDOM", "DDVEL"}) {
      tRef<tMetaTableDescr> rows(new tMetaTableDescr(mirror));
      const int32_t record = rows->FindName(oldName);
      if (record <= 0) continue;
      tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
      // The column is looked up again by name in the mirror row. The call goes one level deep,
      // since neither mirror is DDFLD.
      row->PutField(text, row->FindText(column));
    }
  }
  return tRecordDescr::PutField(text, handle);
}

bool tMetaRecordDescr::PutFieldLong(int32_t value, int32_t handle) {
  // Numbers take the text path too, so a new LENGTH of a DDFLD row also reaches DDDOM and DDVEL.
  return PutField(tString(tString(static_cast<long>(value), 15).Trim()), handle);
}

// tMetaIdxRecordDescr

tMetaIdxRecordDescr::tMetaIdxRecordDescr(int32_t record) : tRecordDescr(ddmidx_table(), record) {}

tDescriptor* tMetaIdxRecordDescr::GetItem(int32_t handle) {
  if (handle < 1 || handle > 6) return nullptr;
  return new tMetaIdxFieldDescr(handle);
}

bool tMetaIdxRecordDescr::PutField(const tStr& text, int32_t handle) {
  if (ItemText(handle) == tStr("NAME")) {
    const tString oldName = upper_trimmed(read_column(Table(), Record(), "NAME"));
    // As for attributes, only a real rename is checked, but here only against the index names of
    // the same table.
    if (!(upper_trimmed(text) == oldName)) {
      tMetaIdxTableDescr rows(read_column(Table(), Record(), "D_NAME"));
      if (rows.FindName(text) != -1) {
        show_warning_box("Duplicate Index Name");
        return false;
      }
    }
  }
  return tRecordDescr::PutField(text, handle);
}

// tMetaTableDescr

tMetaTableDescr::tMetaTableDescr(const tStr& tableName)
    : t1toManyDescr(ddm_table(), "DDM", "D_NAME", tString(tableName).PadRight(5)),
      tableName_(tString(tableName).PadRight(5)) {
  HideDeleted(true);
}

tDescriptor* tMetaTableDescr::GetItem(int32_t record) {
  if (record <= 0) return nullptr;
  return new tMetaRecordDescr(record);
}

// Walks the rows in tag order and returns the first match, ignoring case and outer blanks. An
// empty name finds the first row that has none, which Append needs to reach the new mirror rows.
int32_t tMetaTableDescr::FindName(const tStr& name) {
  const tString wanted = upper_trimmed(name);
  tTableDescr* table = Parent();
  for (int32_t record = First(); record != -1; record = Skip(record, 1)) {
    if (upper_trimmed(read_column(table, record, "NAME")) == wanted) return record;
  }
  return -1;
}

int32_t tMetaTableDescr::AppendBeforeTrailing() {
  tTableDescr* table = Parent();
  const int32_t numberField = table->FieldNumber("NUMBER");
  std::vector<int32_t> records;
  for (int32_t record = First(); record != -1; record = Skip(record, 1)) records.push_back(record);
  int32_t number = 1;
  std::vector<int32_t> trailing;
  // Goes back from the last row over the "X" rows to the first other one. With rows 1, 2, 3 and an
  // "X" row 4, number becomes 4 and row 4 is set aside. With no rows, or only "X" rows, number
  // stays 1.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (upper_trimmed(read_column(table, *it, "CATEGORY")) == tStr("X")) {
      trailing.push_back(*it);
      continue;
    }
    number = tSubStr(read_column(table, *it, "NUMBER")).ToLong() + 1;
    break;
  }
  // The highest number moves first: 5 becomes 6 before 4 becomes 5, so no two rows share a number
  // in between.
  for (const int32_t record : trailing) {
    tRecordDescr row(table, record);
    int32_t old = 0;
    if (row.GetFieldLong(old, numberField)) row.PutFieldLong(old + 1, numberField);
  }
  const int32_t record = t1toManyDescr::Append();
  if (record > 0) {
    tRecordDescr row(table, record);
    row.PutFieldLong(number, numberField);
  }
  return record;
}

int32_t tMetaTableDescr::Append() {
  const bool fields = upper_trimmed(tableName_) == tStr("DDFLD");
  const int32_t record = t1toManyDescr::Append();
  if (record <= 0) return -1;
  // The rows of domains and view fields come first, so that the first writes below reach them too
  // (they are found by their empty name) and they are user rows like this one.
  if (fields) {
    tMetaTableDescr("DDDOM").AppendBeforeTrailing();
    tMetaTableDescr("DDVEL").AppendBeforeTrailing();
  }
  tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
  // These starting values match the defaults in kMetaAttrColumns. They are written through
  // tMetaRecordDescr, so for DDFLD they reach the unnamed mirror rows as well. Category "U" is
  // also what lets DeleteAt remove the row later.
  row->PutField("U", row->FindText("CATEGORY"));
  row->PutField("C", row->FindText("TYPE"));
  row->PutFieldLong(10, row->FindText("LENGTH"));
  row->PutField("S", row->FindText("INHERIT"));
  return record;
}

bool tMetaTableDescr::DeleteAt(int32_t record) {
  tTableDescr* table = Parent();
  // Only user rows can be deleted. A row whose category cannot be read counts as not deletable,
  // because read_column then gives "".
  if (record <= 0 || !(upper_trimmed(read_column(table, record, "CATEGORY")) == tStr("U"))) return false;
  if (upper_trimmed(tableName_) == tStr("DDFLD")) {
    const tString name(tString(read_column(table, record, "NAME")).Trim());
    for (const char* mirror : {"DDDOM", "DDVEL"}) {
      tRef<tMetaTableDescr> rows(new tMetaTableDescr(mirror));
      const int32_t found = rows->FindName(name);
      if (found <= 0) continue;
      // The mirror's own DeleteAt applies the same category rule, so a mirror row that is not a
      // user row stays.
      rows->DeleteAt(found);
      // Closes the gap in the mirror: of rows 1, 2, 3 without the second, the third gets number 2.
      renumber_rows(*rows);
    }
  }
  return t1toManyDescr::DeleteAt(record);
}

// tMetaIdxTableDescr

tMetaIdxTableDescr::tMetaIdxTableDescr(const tStr& tableName)
    : t1toManyDescr(ddmidx_table(), "DDMIDX", "D_NAME", tString(tableName).PadRight(5)) {
  HideDeleted(true);
}

tDescriptor* tMetaIdxTableDescr::GetItem(int32_t record) {
  if (record <= 0) return nullptr;
  return new tMetaIdxRecordDescr(record);
}

int32_t tMetaIdxTableDescr::FindName(const tStr& name) {
  const tString wanted = upper_trimmed(name);
  tTableDescr* table = Parent();
  for (int32_t record = First(); record != -1; record = Skip(record, 1)) {
    if (upper_trimmed(read_column(table, record, "NAME")) == wanted) return record;
  }
  return -1;
}

int32_t tMetaIdxTableDescr::Append() {
  const int32_t record = t1toManyDescr::Append();
  if (record <= 0) return -1;
  tRecordDescr row(Parent(), record);
  // A plain record descriptor is enough here, as index rows have no mirrors and the name check
  // does not concern CATEGORY.
  row.PutField("U", row.FindText("CATEGORY"));
  return record;
}

bool tMetaIdxTableDescr::DeleteAt(int32_t record) {
  if (record <= 0 || !(upper_trimmed(read_column(Parent(), record, "CATEGORY")) == tStr("U"))) return false;
  return t1toManyDescr::DeleteAt(record);
}

// The help text

tTmpStr describe_meta_attribute(tMetaRecordDescr* record, tMetaAttributeSource* model) {
  if (record == nullptr) return tString();
  const tString tableName = upper_trimmed(record->Column("D_NAME"));
  if (tableName == tStr("DDDUM")) return tString();
  tString name(tString(record->Column("NAME")).Trim());
  const int32_t arrow = name.Find("->");
  // Keeps what follows the arrow: in "A->B" it is found at 1, and the text from position 3 is "B".
  // The model is asked for this short name below.
  if (arrow >= 0) name = tString(name.Mid(arrow + 2));

  const tString typeCode(tString(record->Column("TYPE")).Trim());
  tString typeText = value_label(kMetaTypeValues, record->Column("TYPE"));
  typeText += " : ";
  typeText += tString(tString(record->Column("LENGTH")).Trim());
  // Only numeric types show decimals: length 8 with 2 decimals ends in "8.2", while a character
  // field of length 10 reads "Char : 10".
  if (typeCode.Upper() == tStr("N")) {
    typeText += ".";
    typeText += tString(tString(record->Column("DEC")).Trim());
  }

  const tString category(record->Column("CATEGORY"));
  tString categoryText = category;
  // An empty category yields the terminating zero here and, like an unknown letter, falls to the
  // default, which leaves the stored text as it is.
  switch (category.Str()[0]) {
    case 'I':
      categoryText = "Internal";
      break;
    case 'M':
      categoryText = "Mandatory";
      break;
    case 'U':
      categoryText = "User";
      break;
    case 'X':
      categoryText = "Dalvo";
      break;
    default:
      break;
  }

  // The model's answer comes first; the dictionary's column fills in when there is no model or it
  // gives an empty text. The value list below follows the same rule.
  tString defaultValue = model != nullptr ? tString(model->AttributeDefault(tableName, name)) : tString();
  if (defaultValue.IsEmpty()) defaultValue = record->Column("DEF_VALUE");
  defaultValue = tString(defaultValue.Trim());
  tString values = model != nullptr ? tString(model->AttributeValues(tableName, name)) : tString();
  if (values.IsEmpty()) values = record->Column("VALUES");

  tString inheritance;
  // Shown for DDFLD rows only; a code other than A, N or S appears as stored.
  if (tableName == tStr("DDFLD")) {
    const tString inherit(tString(record->Column("INHERIT")).Trim());
    tString inheritText = inherit;
    if (inherit == tStr("A")) inheritText = "Always";
    if (inherit == tStr("N")) inheritText = "Never";
    if (inherit == tStr("S")) inheritText = "Same";
    inheritance = format_string("\r\nInheritance\t: %s", inheritText.Str());
  }
  // Built piece by piece: a value list or default may be longer than the formatting buffer.
  tString text("\r\n\r\nPROPERTIES IN DATA DICTIONARY\r\n\r\n");
  text += "Name\t: ";
  text += tableName;
  text += ".";
  text += name;
  text += " \r\nType\t: ";
  text += typeText;
  text += " \r\nCategory\t: ";
  text += categoryText;
  text += " \r\nValues\t: ";
  text += values;
  text += " \r\nDefault\t: ";
  text += defaultValue;
  text += " ";
  text += inheritance;
  return text;
}
