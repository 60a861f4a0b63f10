// The meta-dictionary client: hidden rows skipped by navigation, the program's attributes and
// value lists protected, the type's consequences for length and decimals, the table's write lock
// held from the first change to the end, and DDM opened again after a change.

#include "browsers/meta_browser_client.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/db_error.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"

namespace {

constexpr uint32_t kInvalidValue = 38900;  // "This value is not valid for the column."
constexpr uint32_t kTableLocked = 39140;   // the write lock is held elsewhere: which table
constexpr uint32_t kReopenFailed = 39141;  // DDM could not be opened again: which table

// The one blank entry of DEF_VALUE's list while no row's editor is open.
constexpr char kBlankDefaultList[] = " | |";

// Codes and shown texts alternate, each closed by a bar: "NTX" is stored and "Clipper" is shown.
// The DDENT and DDGLB entries below share this one list, so a code added here reaches both.
constexpr char kIndexTypes[] =
    "NTX|Clipper|CDX|FoxPro|NDX|dBase III|MDX|dBase IV|IDX|FoxBase|IDX_C|Compressed FoxBase|";

// The program's value lists that stay as they are: codes the program reads from these columns.
struct tProtectedList {
  const char* table;
  const char* attribute;
  const char* values;
};
// The lookup upper-cases the names it is given but compares these entries as they stand, so table
// and attribute must be written here in capitals or the entry will not match.
constexpr tProtectedList kProtectedValueLists[] = {
    {"DDREL", "FRGN_INDEX", "D|Default|Y|Yes|N|No|"},
    {"DDENT", "PRIM_INDEX", "Y|Yes|N|No|D|Default|"},
    {"DDENT", "INDEX_TYPE", kIndexTypes},
    {"DDGLB", "INDEX_TYPE", kIndexTypes},
    {"DDREL", "CARDINAL", "1|1-1|2|1-0,1|3|1-n|4|1-0,n|"},
    {"DDREL", "TYPE", "2|Strong|1|Weak|3|Subcat|"},
    {"DDFLD", "TYPE", "C|Char|N|Numeric|L|Logical|D|Date|M|Memo|"},
};

// The smallest lengths of program attributes that the program writes texts of that size into.
struct tMinimumLength {
  // Table and attribute together form the key: TITLE has a minimum of 30 in DDENT but 50 in DDREL.
  const char* table;
  const char* attribute;
  int32_t length;
};
constexpr tMinimumLength kMinimumLengths[] = {
    {"DDENT", "DESCRIPT", 100},  {"DDENT", "E_PRE_DEL", 20},  {"DDENT", "E_POST_DEL", 20},
    {"DDENT", "E_PRE_ADD", 20},  {"DDENT", "E_POST_ADD", 20}, {"DDENT", "TITLE", 30},
    {"DDETP", "TITLE", 30},      {"DDETV", "VALUE", 20},      {"DDFLD", "TITLE", 30},
    {"DDFLD", "EXPRESSION", 50}, {"DDFLD", "E_PRE_UPD", 20},  {"DDFLD", "E_POST_UPD", 20},
    {"DDFLD", "E_DEFAULT", 20},  {"DDGLB", "NOTES", 100},     {"DDGLB", "LOCATION", 50},
    {"DDGLB", "DESIGNER", 30},   {"DDIDX", "TITLE", 30},      {"DDREL", "TITLE", 50},
    {"DDREL", "PHRASE", 30},     {"DDSUB", "TITLE", 30},      {"DDSUB", "DISCRIMIN", 100},
    {"DDVEL", "NAME", 30},       {"DDVEW", "NAME", 30},
};

std::string upper_word(const tStr& text) {
  return ascii_upper(trimmed_text(text).Str());
}

// Only the text is trimmed and upper-cased, so the word must be passed in capitals.
bool same_word(const tStr& text, const char* word) {
  return upper_word(text) == word;
}

bool is_decimal_type(char type) {
  return type == 'N' || type == 'F';
}

// The longest LENGTH of the type: -1 unbounded, 0 never typed (set with the type).
int32_t length_bound(char type) {
  switch (type) {
    case 'C':
      return tMetaBrowserClient::kCharLengthLimit;
    case 'F':
    case 'N':
      return tMetaBrowserClient::kNumericLengthLimit;
    case 'T':
      return tMetaBrowserClient::kTextLengthLimit;
    case 'D':
    case 'L':
    case 'M':
      return 0;
    default:
      return -1;
  }
}

// The display text that follows the key in a value list; false when the key is not there.
bool value_label(const tStr& list, const tStr& key, tString& label) {
  const tStrStr values(list);
  const tString wanted = trimmed_text(key);
  // The part + 1 bound keeps a last key that has no text after it from being matched.
  for (int32_t part = 1; part + 1 <= values.Count(); part += 2) {
    if (trimmed_text(tString(values.Field(part))).Compare(wanted) != 0) continue;
    label = tString(values.Field(part + 1));
    return true;
  }
  return false;
}

void warn_about_table(uint32_t textId, const char* tableName) {
  tMainView* view = main_view();
  if (view == nullptr) return;
  tString text;
  format_res_string(text, textId, tableName);
  view->ShowWarning(text);
}

}  // namespace

tMetaBrowserClient::tMetaBrowserClient(tTableDescr* table, bool indexMode)
    : tDalvoBrowserClient(table), indexMode_(indexMode) {
  // Two steps lean on the rows standing in NUMBER order: SetCellValue takes the last row's NUMBER
  // as the highest, and RemoveRecord renumbers from the first row. Another sort order would upset
  // both.
  SetSortOrdersAllowed(false);
}

tMetaBrowserClient::~tMetaBrowserClient() {
  // Pending row changes go out while the write lock is still held; the lock is given back only
  // further down.
  Flush();
  tTableDescr* table = GetDescriptor();
  bool kept = true;
  tMetaDict* dict = lockedDict_ != nullptr ? lockedDict_ : tMetaDict::Current();
  // A count of its own keeps the dictionary alive past the Release of lockedDict_ below, as
  // ReopenDdm is still to be called on it.
  if (dict != nullptr) dict->AddRef();
  if (tableLocked_) {
    tableLocked_ = false;
    kept = lockedDict_->ReleaseWriteLock(table);
    lockedDict_->Release();
    lockedDict_ = nullptr;
  }
  // ReopenDdm stands left of && so that it runs even when giving back the lock has already failed;
  // the other way round a false kept would skip the reopen.
  if (dict != nullptr && table != nullptr && table->IsOpen() && table->IsChanged())
    kept = dict->ReopenDdm() && kept;
  // Mended: a DDM that could not be opened again is said; it stays closed, so nothing reads a
  // layout from a half-open meta dictionary.
  if (!kept) warn_about_table(kReopenFailed, "DDM");
  clear_db_error();
  if (dict != nullptr) dict->Release();
}

// Inherit mode is set after construction, so it has to be handed over separately. The write lock
// and a refused client's read-only state are not: the copy asks for the lock itself at its first
// change.
tDalvoBrowserClient* tMetaBrowserClient::Clone() {
  auto* copy = new tMetaBrowserClient(GetDescriptor(), indexMode_);
  copy->SetInheritMode(inheritMode_);
  return copy;
}

// ---- the write lock

bool tMetaBrowserClient::LockTable() {
  // Tested first, so a client refused once neither asks for the lock again nor repeats the warning
  // at each attempted edit.
  if (readOnly_) return false;
  if (tableLocked_) return true;
  tMetaDict* dict = tMetaDict::Current();
  if (dict == nullptr || !dict->IsOpen()) {
    // No meta dictionary to edit (its failure was said when it happened).
    readOnly_ = true;
    return false;
  }
  if (dict->AcquireWriteLock(GetDescriptor())) {
    // The dictionary is remembered with a count of its own because the destructor must release the
    // lock on this very object, even if tMetaDict::Current() gives another one by then.
    dict->AddRef();
    lockedDict_ = dict;
    tableLocked_ = true;
    return true;
  }
  clear_db_error();
  // Set before the warning is shown, so a call that arrives meanwhile ends at the first test of
  // this method.
  readOnly_ = true;
  // Mended: the refusal says which table another copy of the program holds.
  warn_about_table(kTableLocked, indexMode_ ? "DDMIDX" : "DDM");
  RedrawBrowsers();
  return false;
}

// ---- reading the rows

bool tMetaBrowserClient::RowText(int32_t record, const char* column, tString& text) {
  // Cleared first, so callers that ignore the result, such as BeginCellEdit, work with an empty
  // text instead of an old one when the row or column is missing.
  text = "";
  if (record <= 0) return false;
  tDescriptor* row = GetRecord(record);
  if (row == nullptr) return false;
  const int32_t handle = row->FindText(column);
  return handle > 0 && row->GetField(text, handle);
}

std::string tMetaBrowserClient::RowWord(int32_t record, const char* column) {
  tString text;
  return RowText(record, column, text) ? upper_word(text) : std::string();
}

char tMetaBrowserClient::RowType(int32_t record) {
  const std::string type = RowWord(record, "TYPE");
  return type.empty() ? '\0' : type[0];
}

// Goes past SetCellValue and so past its lock and length checks; callers must have had LockTable
// succeed first. A missing row or column is passed over silently.
void tMetaBrowserClient::PutRowText(int32_t record, const char* column, const tStr& text) {
  tDescriptor* row = GetRecord(record);
  if (row == nullptr) return;
  const int32_t handle = row->FindText(column);
  if (handle > 0) row->PutField(text, handle);
}

int32_t tMetaBrowserClient::GetMinimumLength(const tStr& tableName, const tStr& attributeName) {
  const std::string table = upper_word(tableName);
  const std::string attribute = upper_word(attributeName);
  for (const tMinimumLength& entry : kMinimumLengths)
    if (table == entry.table && attribute == entry.attribute) return entry.length;
  return 0;
}

const char* tMetaBrowserClient::GetProtectedValueList(const tStr& tableName, const tStr& attributeName) {
  const std::string table = upper_word(tableName);
  const std::string attribute = upper_word(attributeName);
  for (const tProtectedList& entry : kProtectedValueLists)
    if (table == entry.table && attribute == entry.attribute) return entry.values;
  return nullptr;
}

// ---- columns and hidden rows

void tMetaBrowserClient::BuildFields() {
  tDalvoBrowserClient::BuildFields();
  categoryColumn_ = FindField("CATEGORY");
  // Rebuilt from nothing, since record numbers from an earlier build may no longer fit. Cell edits
  // cannot make the list stale in between, because CanEditCell refuses the CATEGORY column.
  hiddenRows_.Clear();
  tTableDescr* table = GetDescriptor();
  if (table == nullptr) return;
  // Walks the table descriptor itself: this client's own navigation leaves out hidden rows, the
  // very ones looked for here.
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tString category;
    // The CATEGORY column may have been left out of the grid; the value is then read from the
    // stored row.
    if (categoryColumn_ > 0)
      tDalvoBrowserClient::GetCellValue(record, categoryColumn_, category);
    else
      RowText(record, "CATEGORY", category);
    if (category.Str()[0] == 'X') hiddenRows_.Push(record);
  }
  Flush();
}

tXbaseBrowserField* tMetaBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDescriptorBrowserClient::MakeField(fieldNumber, description);
  if (field == nullptr) return nullptr;
  tString category;
  if (description != nullptr) {
    const int32_t handle = description->FindText("CATEGORY");
    if (handle > 0) description->GetField(category, handle);
  }
  const char letter = upper_word(category).c_str()[0];
  // Fields are counted: taking one count and giving it back disposes of a field nobody holds yet.
  // The null result tells the caller that there is no column.
  const auto drop = [field]() -> tXbaseBrowserField* {
    field->AddRef();
    field->Release();
    return nullptr;
  };
  if (letter == 'X') return drop();
  if (letter == 'I') field->readOnly = true;
  // INHERIT has a meaning only for tables whose attributes foreign keys inherit, so elsewhere the
  // column is left out, unless it is a user's own (category "U").
  if (!inheritMode_ && same_word(field->name, "INHERIT") && letter != 'U') return drop();
  if (same_word(field->name, "DEF_VALUE")) {
    field->values = kBlankDefaultList;
    field->freeValue = true;
  }
  return field;
}

// With records 4 and 5 hidden, a step forwards from 3 lands on 4 and goes on to 6. The steps call
// the base class by name; the overrides would call back into this method.
int32_t tMetaBrowserClient::SkipHidden(int32_t record, bool forwards) {
  while (record > 0 && IsHidden(record))
    record = forwards ? tDalvoBrowserClient::GetNextRecord(record, 1)
                      : tDalvoBrowserClient::GetPreviousRecord(record, 1);
  return record > 0 ? record : -1;
}

int32_t tMetaBrowserClient::GetFirstRecord() {
  // When every row is hidden the result is -1, the same as for an empty table, so callers test for
  // a value above 0.
  return SkipHidden(tDalvoBrowserClient::GetFirstRecord(), true);
}

int32_t tMetaBrowserClient::GetLastRecord() {
  return SkipHidden(tDalvoBrowserClient::GetLastRecord(), false);
}

int32_t tMetaBrowserClient::GetNextRecord(int32_t record, int32_t steps) {
  return SkipHidden(tDalvoBrowserClient::GetNextRecord(record, steps), true);
}

int32_t tMetaBrowserClient::GetPreviousRecord(int32_t record, int32_t steps) {
  return SkipHidden(tDalvoBrowserClient::GetPreviousRecord(record, steps), false);
}

// The caller receives a new descriptor over the same parent and key as this client's rows. Without
// a one-to-many descriptor or a parent there is no key to select by, and the result is null.
tTableDescr* tMetaBrowserClient::GetSiblingsDescr() {
  auto* rows = dynamic_cast<t1toManyDescr*>(GetDescriptor());
  if (rows == nullptr || rows->Parent() == nullptr) return nullptr;
  auto* set = new tDalvoTableDescr(rows->Parent(), indexMode_ ? "DDMIDX" : "DDM", "D_NAME",
                                   tString(rows->KeyText().c_str()));
  set->HideDeleted(true);
  return set;
}

// ---- new and removed rows

int32_t tMetaBrowserClient::NewRecord() {
  if (!LockTable()) return -1;
  return tDalvoBrowserClient::NewRecord();
}

// Gives the new row a provisional name from its NUMBER: 7 becomes "Field7". An unreadable NUMBER
// counts as 0 and gives "Field0". Without a NAME column the row stays unnamed.
void tMetaBrowserClient::RecordAdded(int32_t record) {
  tDalvoBrowserClient::RecordAdded(record);
  const int32_t nameField = FindField("NAME");
  if (nameField <= 0) return;
  tString number;
  RowText(record, "NUMBER", number);
  SetCellValue(record, nameField, format_string("Field%d", static_cast<int>(std::atoi(number.Str()))));
}

bool tMetaBrowserClient::RemoveRecord(int32_t record) {
  if (!LockTable()) return false;
  tString category;
  // The program's attributes stay; the grid's delete of one does nothing.
  if (RowText(record, "CATEGORY", category) && !same_word(category, "U")) return false;
  if (!tDalvoBrowserClient::RemoveRecord(record)) return false;
  // Asked for again after the removal, because the removed row may have been the first; with no
  // visible row left there is nothing to renumber.
  const int32_t first = GetFirstRecord();
  if (first > 0) Renumber(first, 1, true);
  return true;
}

// ---- which cells may be edited

bool tMetaBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (readOnly_ || !tDalvoBrowserClient::CanEditCell(record, field)) return false;
  const std::string column = ascii_upper(GetFieldName(field).Str());
  const std::string category = RowWord(record, "CATEGORY");
  const char letter = category.empty() ? '\0' : category[0];
  if (column == "CATEGORY") return false;
  if (column == "READ_ONLY") return letter == 'U';
  if (letter == 'U') {
    if (column != "LENGTH" && column != "DEC") return true;
    const char type = RowType(record);
    if (type == '\0') return true;
    // Type C opens LENGTH but not DEC, N and F open both, and D, L and memo types open neither,
    // since SetCellValue fills in their LENGTH when the type is chosen.
    if (column == "LENGTH") return type != 'L' && type != 'D' && !is_memo_type(type);
    return is_decimal_type(type);
  }
  // An attribute of the program.
  tString tableName;
  tString attributeName;
  // Must come before the general refusal below, which opens LENGTH only for type T. DDFLD's TITLE,
  // for example, may be lengthened here, while IsValidValue keeps it from going under 30.
  if (column == "LENGTH" && RowText(record, "D_NAME", tableName) && RowText(record, "NAME", attributeName) &&
      GetMinimumLength(tableName, attributeName) > 0)
    return true;
  const std::string name = RowWord(record, "NAME");
  if (!indexMode_) {
    if (column == "NAME" || column == "DEC" || column == "TYPE") return false;
    if (column == "LENGTH") return RowType(record) == 'T';
    if ((column == "VALUES" || column == "DEF_VALUE") && (letter == 'I' || (inheritMode_ && name == "NAME")))
      return false;
  } else if (column == "NAME" || column == "INDEX_KEY" || column == "TAG") {
    return false;
  }
  if (!inheritMode_ || column != "INHERIT") return true;
  // In inherit mode the INHERIT setting of the rows named TYPE, LENGTH and DEC is fixed; other
  // program rows may change theirs.
  return name != "TYPE" && name != "LENGTH" && name != "DEC";
}

bool tMetaBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                       COLORREF background, int32_t alignment) {
  // One edit at a time: the code below may replace the column's editor object, which must not
  // happen while that editor is open.
  if (GetEditedField() != 0) return false;
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  const std::string column = ascii_upper(description->name.Str());
  if (column == "DEF_VALUE") {
    tString values;
    tString defaultValue;
    RowText(record, "VALUES", values);
    RowText(record, "DEF_VALUE", defaultValue);
    tString list = trimmed_text(values);
    bool freeTyping = true;
    if (!list.IsEmpty()) {
      tString freeValue;
      // A row that offers values takes other text only when FREE_VALUE is "T"; an unreadable flag
      // counts as no.
      freeTyping = RowText(record, "FREE_VALUE", freeValue) && same_word(freeValue, "T");
    } else if (!trimmed_text(defaultValue).IsEmpty()) {
      const tString shown = trimmed_text(defaultValue);
      // With no values offered, the present default becomes the only entry, as its own key and
      // text: "5" gives "5|5|". Free typing stays on.
      list = tString(shown).Concat("|").ConcatStr(shown).Concat("|");
    }
    // The combo editor takes its free typing when it is made: a new one for this row's rule.
    auto* combo = dynamic_cast<tComboField*>(description->kind);
    if (combo == nullptr || combo->IsFreeText() != freeTyping) {
      description->freeValue = freeTyping;
      auto* kind =
          new tComboField(list.IsEmpty() ? tString(kBlankDefaultList) : list, description->width, freeTyping);
      // The column holds one count on its editor kind, so the new kind gets its count before it
      // takes the old one's place.
      kind->AddRef();
      if (description->kind != nullptr) description->kind->Release();
      description->kind = kind;
    }
    if (!list.IsEmpty()) SetValueList(field, list);
  }
  // The lock is taken as the editor opens, so a user learns of a locked table before typing and
  // not when the cell is stored.
  if (!LockTable()) return false;
  if (!tDalvoBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment)) return false;
  if (column == "VALUES") {
    tString values;
    RowText(record, "VALUES", values);
    // Done after the base call because the edit control exists only once the editor is open. A
    // protected list can then be read and scrolled but not typed into; CanEditValueList also mends
    // the stored list on the way.
    if (!CanEditValueList(record, values))
      if (auto* edit = dynamic_cast<tEdit*>(description->kind->GetEditControl())) edit->SetReadOnly(true);
  }
  return true;
}

bool tMetaBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  // Read before the base call, which ends the edit and with it the answer to which field was open.
  const int32_t field = GetEditedField();
  if (!tDalvoBrowserClient::EndCellEdit(discard, leavingRecord)) return false;
  // The row's list goes with its editor: other rows show their own labels.
  if (tXbaseBrowserField* description = field != 0 ? GetFieldDescription(field) : nullptr;
      description != nullptr && same_word(description->name, "DEF_VALUE"))
    SetValueList(field, kBlankDefaultList);
  return true;
}

// ---- showing and storing cells

void tMetaBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDalvoBrowserClient::GetCellValue(record, field, text);
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr || record <= 0) return;
  const std::string column = ascii_upper(description->name.Str());
  // An editor being opened needs the stored key to find its entry in the list; the grid shows the
  // label instead. With "1|1-1|2|1-0,1|" a stored "2" is drawn as "1-0,1". A key that is not in
  // the list is shown as stored.
  if (column == "DEF_VALUE" && !IsOpeningEditor()) {
    tString values;
    tString label;
    if (RowText(record, "VALUES", values) && !trimmed_text(values).IsEmpty() &&
        value_label(values, text, label))
      text = label;
  } else if (column == "DEC") {
    const char type = RowType(record);
    // Only the display is blanked: the row still stores the "0" that a change of type wrote there.
    if (type != '\0' && !is_decimal_type(type)) text = "";
  }
  // The engine's reads take no lock, so there is none to give back here; giving back the table's
  // lock would take it from another tab that holds it.
}

bool tMetaBrowserClient::StoreLength(int32_t record, int32_t field, const tStr& text) {
  const tString typed = trimmed_text(text);
  if (typed.IsEmpty() || std::atol(typed.Str()) <= 0) return false;
  const char type = RowType(record);
  if (type == '\0') return true;
  const int32_t bound = length_bound(type);
  // For type C 1024 passes and 1025 is refused; for N the limit is 19. Types D, L and M refuse any
  // typed length, and a type without a bound takes any positive one.
  if (bound == 0 || (bound > 0 && std::atol(typed.Str()) > bound)) return false;
  return tDalvoBrowserClient::SetCellValue(record, field, text);
}

bool tMetaBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  // Nothing is written into the program-wide tables without their write lock.
  if (!LockTable()) return false;
  const std::string column = ascii_upper(description->name.Str());
  if (column == "NUMBER") {
    const int32_t last = GetLastRecord();
    tString lastNumber;
    // A number may go at most one past the last row's. With 7 as the last number, 8 is stored as
    // typed, while 12 is replaced by 7.
    if (last > 0 && RowText(last, "NUMBER", lastNumber) &&
        std::atol(trimmed_text(text).Str()) > std::atol(trimmed_text(lastNumber).Str()) + 1)
      return tDalvoBrowserClient::SetCellValue(record, field, trimmed_text(lastNumber));
    return tDalvoBrowserClient::SetCellValue(record, field, text);
  }
  if (column == "TYPE" && !trimmed_text(text).IsEmpty()) {
    const char type = upper_word(text)[0];
    // The dependent columns are written straight into the row, as StoreLength would refuse a
    // length for D, L and M. Going from N to D sets DEC to 0 and LENGTH to 8; going from N to C
    // resets DEC and keeps LENGTH.
    if (!is_decimal_type(type)) PutRowText(record, "DEC", "0");
    if (type == 'D') PutRowText(record, "LENGTH", "8");
    if (type == 'L') PutRowText(record, "LENGTH", "1");
    if (is_memo_type(type)) PutRowText(record, "LENGTH", "10");
    const bool stored = tDalvoBrowserClient::SetCellValue(record, field, text);
    // The direct writes to DEC and LENGTH do not pass through the grid's cells, so the whole row
    // is drawn again.
    if (stored) RedrawRecordInBrowsers(record);
    return stored;
  }
  if (column == "LENGTH") return StoreLength(record, field, text);
  if (column == "VALUES") {
    // A protected list keeps every code of the program's list, however it is edited.
    tString tableName;
    tString attributeName;
    const char* fixed = RowText(record, "D_NAME", tableName) && RowText(record, "NAME", attributeName)
                            ? GetProtectedValueList(tableName, attributeName)
                            : nullptr;
    if (fixed != nullptr) {
      tString list(text);
      // Works on a copy because SameValueCodes may change the list it is given; the adjusted list
      // is what gets stored.
      SameValueCodes(fixed, list);
      return tDalvoBrowserClient::SetCellValue(record, field, list);
    }
  }
  return tDalvoBrowserClient::SetCellValue(record, field, text);
}

// ---- value checks and lists

bool tMetaBrowserClient::IsValidValue(const tStr& text, int32_t record, const tStr& fieldName) {
  const std::string column = upper_word(fieldName);
  tString attributeName;
  if (column == "DEF_VALUE") {
    if (RowText(record, "NAME", attributeName))
      return tDalvoBrowserClient::IsValidValue(text, 0, trimmed_text(attributeName));
    return true;
  }
  if (column == "LENGTH") {
    tString tableName;
    if (RowText(record, "NAME", attributeName) && RowText(record, "D_NAME", tableName)) {
      const int32_t minimum = GetMinimumLength(tableName, attributeName);
      // For DDENT's TITLE 29 is refused and 30 accepted. The upper limit is not looked at here;
      // StoreLength applies it.
      if (minimum > 0 && std::atol(trimmed_text(text).Str()) < minimum) return Refuse(kInvalidValue);
    }
    return true;
  }
  return tDalvoBrowserClient::IsValidValue(text, record, fieldName);
}

bool tMetaBrowserClient::CanEditValueList(int32_t record, const tStr& valueList) {
  tString tableName;
  tString attributeName;
  if (!RowText(record, "D_NAME", tableName) || !RowText(record, "NAME", attributeName)) return true;
  const char* fixed = GetProtectedValueList(tableName, attributeName);
  if (fixed == nullptr) return true;
  tString list(valueList);
  // A false result means that the list differed from the program's codes and was adjusted, so it
  // is written back, provided the lock can be had. Whether or not this happens, a protected list
  // is reported as not editable.
  if (!SameValueCodes(fixed, list) && LockTable()) PutRowText(record, "VALUES", list);
  return false;
}

// The text depends on the column alone, so the record is not used. An empty TITLE falls back to
// NAME, and empty NOTES to DESCRIPT.
void tMetaBrowserClient::ShowDescription(int32_t, int32_t field) {
  tMainView* view = main_view();
  if (view == nullptr) return;
  tRef<tMetaTableDescr> columns(new tMetaTableDescr("DDDUM"));
  const int32_t found = columns->FindName(GetFieldName(field));
  // Looking up a name that is not there may leave an error behind; it is cleared so that later
  // database calls do not take it for their own.
  clear_db_error();
  if (found <= 0) return;
  tRef<tMetaRecordDescr> row(new tMetaRecordDescr(found));
  tString title = trimmed_text(row->Column("TITLE"));
  if (title.IsEmpty()) title = trimmed_text(row->Column("NAME"));
  tString notes = trimmed_text(row->Column("NOTES"));
  if (notes.IsEmpty()) notes = trimmed_text(row->Column("DESCRIPT"));
  view->ShowTextWindow(title, notes, true, 0, true, nullptr);
}
