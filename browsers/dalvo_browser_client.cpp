// The dictionary browser client: numbering among siblings, TITLE following NAME, value checks,
// the editor's value-list and path buttons, the temporary and predefined sort orders, the
// confirmed delete and the position handler shared by every dictionary grid.

#include "browsers/dalvo_browser_client.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "foundation/typed_number.h"
#include "graphics/resource_manager.h"
#include "gui/browser/browser_field.h"
#include "gui/brush.h"
#include "gui/button.h"
#include "gui/combo_value.h"
#include "gui/file_dialog.h"
#include "gui/main_view.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/meta_record_descr.h"
#include "platform/os/file_ops.h"
#include "platform/text/utf8.h"
#include "platform/xbase/table.h"
#include "resources/res_ids.h"

namespace {

// Program-wide: the number NewRecord computes for the row it appends and RecordAdded consumes,
// and the guard that keeps a renumbering from renumbering again through its own stores. Both
// live only within one call chain of the window thread.
int32_t pending_number = 0;
bool renumbering = false;

// The refusal texts of the value checks.
constexpr uint32_t kInvalidValue = 38900;
constexpr uint32_t kInvalidCardinal = 38902;
constexpr uint32_t kTooLong = 38903;
constexpr uint32_t kInvalidLogical = 38905;
constexpr uint32_t kInvalidNumber = 38906;
constexpr uint32_t kInvalidType = 38907;
constexpr uint32_t kNoWorkFolder = 38908;

constexpr uint32_t kDeleteLine = 30306;
constexpr uint32_t kCannotDelete = 30310;
constexpr uint32_t kSearchNotSupported = 30334;
constexpr uint32_t kSortNotSupported = 30348;
constexpr uint32_t kValuesButtonText = 30370;
constexpr uint32_t kFileButtonText = 30371;
constexpr uint32_t kDirButtonText = 30372;
constexpr uint32_t kBrowseTitle = 30295;
constexpr uint32_t kSelectFolderTitle = 30297;
constexpr uint32_t kAllFiles = 31767;

// The style-table entries of read-only cells: background, then text.
constexpr int32_t kReadOnlyBackgroundStyle = 57;
constexpr int32_t kReadOnlyTextStyle = 58;

// The size test comes first because the subtraction is unsigned: a text shorter than the tail
// would otherwise wrap round to a huge start position.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// substr stops at the end of the text, so a text shorter than the head simply compares unequal.
bool starts_with(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// The name of a file path without its folder and extension.
std::string base_name(std::string path) {
  // The folder is cut off before the dot is looked for, so a dot in a folder name does not count:
  // "/data.v2/ORDERS" gives "ORDERS" and "/data/ORDERS.DBF" gives "ORDERS" too.
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) path.erase(0, slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) path.erase(dot);
  return path;
}

// The folder of a path ("" for a bare name).
std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A stored xBase date (eight digits: year, month, day) in an xBase picture: runs of D, M and Y
// become the day, month and year (a run of four or more Y the full year, shorter runs the last
// digits); every other character is copied. The result is as long as the picture; a stored text
// that is no date shows as it is.
std::string format_xbase_date(const std::string& stored, const std::string& picture) {
  // When the whole text is digits the search returns npos, which is greater than 8, so the date is
  // accepted. A wrong character among the first eight positions, or a text shorter than that,
  // returns the stored text as it is. Characters after the eighth are ignored.
  if (stored.size() < 8 || stored.find_first_not_of("0123456789") < 8) return stored;
  const std::string year = stored.substr(0, 4);
  const std::string month = stored.substr(4, 2);
  const std::string day = stored.substr(6, 2);
  std::string result;
  for (size_t position = 0; position < picture.size();) {
    // Letters are compared in upper case, so "dd/mm/yy" works like "DD/MM/YY". The cast to
    // unsigned char is needed because toupper is undefined for negative char values.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[position])));
    size_t run = 1;
    while (position + run < picture.size() &&
           std::toupper(static_cast<unsigned char>(picture[position + run])) == letter)
      ++run;
    const std::string* source = letter == 'D'   ? &day
                                : letter == 'M' ? &month
                                : letter == 'Y' ? &year
                                                : nullptr;
    if (source == nullptr) {
      result += picture.substr(position, run);
    } else {
      std::string part = *source;
      // A run shorter than its source keeps the last digits and a longer one is filled with zeros
      // on the left. "20240307" in "DD/MM/YY" gives "07/03/24", and a run of four Y gives "2024".
      if (part.size() > run) part = part.substr(part.size() - run);
      while (part.size() < run) part.insert(0, 1, '0');
      result += part;
    }
    position += run;
  }
  return result;
}

// The colour and the success are reported apart, because 0 is itself a valid colour (black). A
// style entry may be a brush or a pen; other kinds, like a missing manager, leave found false.
COLORREF style_colour(tResourceManager* styles, int32_t index, bool& found) {
  found = false;
  if (styles == nullptr) return 0;
  tClassX* style = styles->GetResource(index);
  if (auto* brush = dynamic_cast<tBrush*>(style)) {
    found = true;
    return brush->GetColor();
  }
  if (auto* pen = dynamic_cast<tPen*>(style)) {
    found = true;
    return pen->GetColor();
  }
  return 0;
}

}  // namespace

tDalvoBrowserClient::tDalvoBrowserClient(tTableDescr* table) : tDescriptorBrowserClient(table) {}

tDalvoBrowserClient::~tDalvoBrowserClient() {
  DestroyButtons();
}

void tDalvoBrowserClient::Cleanup() {
  // The handler goes first, so the steps below cannot call a target that is itself being taken
  // down. The saved order is then put back on the table before RestoreTag closes the temporary
  // index, and both happen before the base cleanup, while the descriptor can still be reached.
  position_.Clear();
  DestroyButtons();
  if (sortField_ != -1 && savedTagSet_)
    if (tTableDescr* table = GetDescriptor()) table->SetTag(savedTag_);
  RestoreTag();
  sortField_ = -1;
  savedTagSet_ = false;
  tDescriptorBrowserClient::Cleanup();
}

// ---- new rows and numbering

int32_t tDalvoBrowserClient::NewRecord() {
  // -1 tells the caller that no row was made.
  if (readOnly_) return -1;
  // Cleared at each start, so a number computed for an append that never reached RecordAdded
  // cannot end up on a later row.
  pending_number = 0;
  if (const int32_t numberField = FindField("NUMBER"); numberField > 0) {
    const int32_t last = GetLastRecord();
    if (last > 0) {
      tString text;
      GetCellValue(last, numberField, text);
      // With a last row numbered 7 the new row gets 8. In an empty set the value stays 0, which
      // RecordAdded takes as "store no number".
      pending_number = number_of(text) + 1;
    }
  }
  return tDescriptorBrowserClient::NewRecord();
}

void tDalvoBrowserClient::RecordAdded(int32_t record) {
  const int32_t numberField = FindField("NUMBER");
  const int32_t number = pending_number;
  // The number is taken and cleared before the store below, because SetCellValue leads into a
  // renumbering and redraws; whatever those trigger finds no number pending.
  pending_number = 0;
  if (numberField <= 0 || number == 0) return;
  std::string text = std::to_string(number);
  // The number is right-aligned to the column's display width: 8 in a width of 3 is handed on as "
  // 8". Going through SetCellValue makes the new row take its place by the same renumbering as a
  // typed number.
  const int32_t width = GetFieldDescription(numberField)->displayWidth;
  if (static_cast<int32_t>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  SetCellValue(record, numberField, text.c_str());
}

// The field named by SetNumberField wins; if it is not set, or the grid has no such column, NUMBER
// is used. The result is 0 or less when neither exists, and Renumber then gives up.
int32_t tDalvoBrowserClient::NumberingField() {
  if (!numberField_.IsEmpty())
    if (const int32_t field = FindField(numberField_); field > 0) return field;
  return FindField("NUMBER");
}

// Gives the set of rows that are numbered together. Without a numbering tag that is the grid's own
// table; with one it is a new descriptor limited to the rows that share the key of
// siblingsRecord_. The result may therefore be either a shared or a new object, and Renumber holds
// it in a tRef. Null means the set could not be worked out.
tTableDescr* tDalvoBrowserClient::GetSiblingsDescr() {
  tTableDescr* table = GetDescriptor();
  if (table == nullptr) return nullptr;
  if (numberingTag_.IsEmpty()) return table;
  // siblingsRecord_ is set by Renumber just around its call, so a call from elsewhere with a
  // numbering tag in place gets null.
  if (siblingsRecord_ <= 0) return nullptr;
  tDescriptor* row = GetRecordDescr(siblingsRecord_);
  const int32_t keyField = table->FieldNumber(numberingKeyField_);
  if (row == nullptr || keyField < 1) return nullptr;
  tString key;
  row->GetField(key, keyField);
  // The key's type decides which constructor narrows the set: a numeric key is passed as a number,
  // other keys as text.
  if (table->FieldType(keyField) == 'N')
    return new tDalvoTableDescr(table, numberingTag_, numberingKeyField_, number_of(key));
  // A text key as the table stores it: padded with blanks to the field's width.
  std::string stored = key.Str();
  // In a field four wide the key "AB" becomes "AB  ". Without the blanks it would not have the
  // form of the key in the table.
  const int32_t width = table->FieldLen(keyField);
  if (width > 0 && static_cast<int32_t>(stored.size()) < width)
    stored.append(static_cast<size_t>(width) - stored.size(), ' ');
  return new tDalvoTableDescr(table, numberingTag_, numberingKeyField_, tString(stored.c_str()));
}

bool tDalvoBrowserClient::Renumber(int32_t record, int32_t number, bool refresh) {
  const int32_t field = NumberingField();
  if (field <= 0) return false;
  // A computed column has no field in the table to hold the numbers, so it cannot be renumbered.
  const int32_t tableField = TableFieldOf(field);
  if (tableField == 0) return false;
  // Pending writes of the cached record go to the table first: the renumbering reads and writes
  // the rows through descriptors of its own.
  ReleaseRecord();
  siblingsRecord_ = record;
  tRef<tTableDescr> siblings(GetSiblingsDescr());
  siblingsRecord_ = 0;
  // Covers both a missing set and a table whose class has no renumbering of its own; the caller
  // gets false and nothing has been written.
  auto* set = dynamic_cast<tDalvoTableDescr*>(siblings.Get());
  if (set == nullptr) {
    ReleaseRecord();
    return false;
  }
  tTableDescr* own = GetDescriptor();
  tXbTag* remembered = nullptr;
  // While the user's temporary sort is on, the table walks its rows in that sort order. If the
  // numbering works on the same table, the saved order has to be put back for the duration, or the
  // rows would be numbered as they happen to be sorted on screen.
  const bool followTableOrder = set == own && sortField_ != -1 && savedTagSet_;
  if (followTableOrder) {
    remembered = own->GetTag();
    own->SetTag(savedTag_);
  }
  set->Renumber(tableField, record, number);
  // The temporary order returns before the browsers are repositioned, so the grid stays sorted as
  // the user left it.
  if (followTableOrder) own->SetTag(remembered);
  // The sibling descriptor is let go before the browsers read again, and the record is released a
  // second time because the rows have changed beneath it.
  siblings.Reset(nullptr);
  ReleaseRecord();
  if (refresh) {
    RepositionBrowsers(false);
    RedrawBrowsers();
  }
  RedrawCellInBrowsers(record, field);
  return true;
}

// An empty tag name means that the whole table is one numbered set; otherwise the tag and key
// field pick the siblings in GetSiblingsDescr.
void tDalvoBrowserClient::SetNumberingScope(const tStr& tagName, const tStr& keyField) {
  numberingTag_ = tString(tagName);
  numberingKeyField_ = tString(keyField);
}

void tDalvoBrowserClient::SetNumberField(const tStr& name) {
  numberField_ = tString(name);
}

// ---- storing a cell

bool tDalvoBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  // Mended: a refused value says why (the grid keeps the editor open with the typed text).
  refusal_ = 0;
  if (!IsValidValue(text, record, description->name)) {
    // A check that has already told the user sets kRefusalShown, which prevents a second message.
    // A check that just returns false, without a reason, gets the general text.
    if (refusal_ != kRefusalShown) Warn(refusal_ != 0 ? refusal_ : kInvalidValue);
    return false;
  }
  // A numbering column is not stored like other cells: the new number moves the row among its
  // siblings and changes their numbers too, so it goes through StoreNumber.
  const bool numbering = description->name == tStr("NUMBER") ||
                         (!numberField_.IsEmpty() && description->name.Compare(numberField_) == 0);
  if (numbering) return StoreNumber(record, field, text);
  if (description->name == tStr("NAME")) return StoreName(record, field, text);
  return StoreText(record, field, text);
}

bool tDalvoBrowserClient::StoreNumber(int32_t record, int32_t field, const tStr& text) {
  // Reached when the renumbering or the position handler stores a number itself. It answers true
  // without writing anything, since the outer call is already setting the numbers.
  if (renumbering) return true;
  renumbering = true;
  const bool renumbered = Renumber(record, number_of(text), true);
  // Still inside the guard, so a handler that stores a number in response cannot start another
  // renumbering.
  PositionChanged(record, field, nullptr);
  renumbering = false;
  return renumbered;
}

bool tDalvoBrowserClient::StoreName(int32_t record, int32_t field, const tStr& text) {
  tString title;
  tString oldName;
  const int32_t titleField = FindField("TITLE");
  bool follows = false;
  if (titleField > 0) {
    // Both old texts have to be read before the name is stored; afterwards there would be no old
    // name to compare the title with.
    GetCellValue(record, titleField, title);
    GetCellValue(record, field, oldName);
    const tString shownTitle = trimmed_text(title);
    // The title follows the name while it is empty or still equal to it. With NAME and TITLE both
    // "CITY", renaming to "TOWN" changes both; a title "City of birth" stays as the user wrote it.
    follows = shownTitle.IsEmpty() || shownTitle.Compare(trimmed_text(oldName)) == 0;
  }
  // If the name is refused the title is left alone, so the two cannot drift apart through a failed
  // store.
  if (!StoreText(record, field, text)) return false;
  if (follows) {
    // A title column narrower than the name takes as much of the name as it holds, cut between
    // whole characters, rather than refusing it after the name was stored.
    tString followed(text);
    tXbaseBrowserField* titleColumn = GetFieldDescription(titleField);
    tTableDescr* table = GetDescriptor();
    // A computed title column has no field length in the table, so no cut is made for it.
    if (titleColumn != nullptr && table != nullptr &&
        titleColumn->fieldNumber < tXbaseBrowserField::kComputedFields) {
      const int32_t width = table->FieldLen(titleColumn->fieldNumber);
      const std::string_view whole(text.Str(), static_cast<std::size_t>(text.Length()));
      if (width > 0 && text.Length() > width)
        followed =
            tString(text.Str(), static_cast<int32_t>(utf8_cut(whole, static_cast<std::size_t>(width))));
    }
    // The title goes through the full SetCellValue with its checks. Its result is not passed on:
    // the name is already stored and the method reports success for that.
    SetCellValue(record, titleField, followed);
    RedrawRecordInBrowsers(record);
  }
  return true;
}

bool tDalvoBrowserClient::StoreText(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  tTableDescr* table = GetDescriptor();
  // Mended: a text longer than its column is refused with a reason; the descriptor source
  // refuses it without one.
  if (description != nullptr && table != nullptr &&
      description->fieldNumber < tXbaseBrowserField::kComputedFields) {
    const char type = table->FieldType(description->fieldNumber);
    const int32_t width = table->FieldLen(description->fieldNumber);
    // Numbers are not tested here, because IsValidValue has already compared their whole part with
    // the width. The length counts the characters as given, blanks at the ends included.
    if ((type == 'C' || type == 'D' || type == 'L') && width > 0 && text.Length() > width) {
      Warn(kTooLong);
      return false;
    }
  }
  return tDescriptorBrowserClient::SetCellValue(record, field, text);
}

void tDalvoBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDescriptorBrowserClient::GetCellValue(record, field, text);
  tXbaseBrowserField* description = GetFieldDescription(field);
  // An open editor works on the stored date: only the cell shows the "date_format" picture.
  if (description == nullptr || openingEditor_) return;
  const tString picture =
      main_view() != nullptr ? main_view()->ReadIniString("date_format", "DD/MM/YY") : tString("DD/MM/YY");
  if (description->type == 'D') {
    // Without a main view there are no settings to read, and the cell keeps the stored eight
    // digits.
    if (main_view() == nullptr) return;
    text = tString(format_xbase_date(trimmed_text(text).Str(), picture.Str()).c_str());
    return;
  }
  // The moment an object was made is kept as seconds since 1970; it shows as its local date in
  // the same picture and the time.
  if (description->type == 'N' && description->name == tStr("CREATE_D")) {
    const long seconds = std::atol(trimmed_text(text).Str());
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Zero, a negative value or text that is no number leaves the cell as stored, as does a moment
    // the library cannot convert.
    if (seconds <= 0 || localtime_r(&moment, &local) == nullptr) return;
    char stamp[16];
    char clock[8];
    // The date is first written as the eight digits that format_xbase_date expects, so both kinds
    // of date share one picture. With "DD/MM/YY" a cell reads like "07/03/24 14:05".
    std::strftime(stamp, sizeof stamp, "%Y%m%d", &local);
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    text = tString((format_xbase_date(stamp, picture.Str()) + " " + clock).c_str());
  }
}

// ---- value checks

bool tDalvoBrowserClient::IsValidValue(const tStr& text, int32_t record, const tStr& fieldName) {
  if (fieldName == tStr("CARDINAL")) {
    tString type;
    GetCellValueByName(record, "TYPE", type);
    // The limit applies just to rows whose TYPE begins with '3'; rows of other types leave here.
    if (trimmed_text(type).Str()[0] != '3') return true;
    // Mended: a sub-category's cardinality is exactly none, 1 or 2 (a text comparison with "2"
    // lets "10" through).
    const std::string value = trimmed_text(text).Str();
    if (value.empty() || value == "1" || value == "2") return true;
    return Refuse(kInvalidCardinal);
  }
  // Mended: a typed number was read up to its first wrong character, so "abc" stored 0 and
  // "-5x" -5 without a word; a number or logical column now takes only what it can hold.
  const int32_t column = FindField(fieldName);
  tXbaseBrowserField* description = column > 0 ? GetFieldDescription(column) : nullptr;
  tTableDescr* table = GetDescriptor();
  if (description == nullptr || table == nullptr ||
      description->fieldNumber >= tXbaseBrowserField::kComputedFields)
    return true;
  const char type = table->FieldType(description->fieldNumber);
  if (type != 'N' && type != 'L') return true;
  const tString typed = trimmed_text(text);
  // The test works on the trimmed text and lets an empty one through, so a number or logical cell
  // can be emptied. The reason for a refusal is already in refusal_ when false comes back.
  if (!IsValidTypedValue(type, typed, true)) return false;
  if (type == 'N' && !typed.IsEmpty()) {
    // The whole part of the number, with its sign, must fit the column's width.
    double value = 0;
    read_typed_number(std::string_view(typed.Str(), static_cast<size_t>(typed.Length())), value);
    const int32_t width = table->FieldLen(description->fieldNumber);
    // Large enough for the longest double: about 309 digits before the point, a sign and the
    // closing zero.
    char written[400];
    // Decimals do not count towards the width. In a column 3 wide "-12.7" is measured as "-12" and
    // fits, while "-123.4" is measured as "-123", four characters, and is refused.
    const int length = std::snprintf(written, sizeof written, "%.0f", std::trunc(value));
    if (width > 0 && length > width) return Refuse(kTooLong);
  }
  return true;
}

// The type is a table field type, or 't' for a text that must itself name a field type. Types
// without a rule here are accepted. Each refusal goes through Refuse, so the caller has both the
// answer and the reason.
bool tDalvoBrowserClient::IsValidTypedValue(char type, const tStr& text, bool emptyAllowed) {
  if (emptyAllowed && text.IsEmpty()) return true;
  const char first = text.IsEmpty() ? '\0' : text.Str()[0];
  switch (type) {
    case 'L':
      // The first character decides, in either case, so "true" is taken as well as "T".
      return first == 'T' || first == 'F' || first == 't' || first == 'f' ? true : Refuse(kInvalidLogical);
    case 'N': {
      double value = 0;
      return read_typed_number(std::string_view(text.Str(), static_cast<size_t>(text.Length())), value)
                 ? true
                 : Refuse(kInvalidNumber);
    }
    case 't':
      // The test for '\0' keeps an empty text out when emptyAllowed is false.
      return first != '\0' && std::string_view("CDLMNcdlmn").find(first) != std::string_view::npos
                 ? true
                 : Refuse(kInvalidType);
    default:
      return true;
  }
}

// Returns false so that a check can end with "return Refuse(...)". The text is kept, not shown:
// SetCellValue issues the warning once the check has come back.
bool tDalvoBrowserClient::Refuse(uint32_t textId) {
  refusal_ = textId;
  return false;
}

// ---- editing

int32_t number_of(const tStr& text) {
  double value = 0;
  // Text that is no number counts as 0, so callers cannot tell it from a typed 0; those that care
  // check the text first.
  if (!read_typed_number(std::string_view(text.Str(), static_cast<size_t>(text.Length())), value)) return 0;
  // The value is limited before the cast, because converting a double outside the int32 range is
  // undefined. -2.9 becomes -2 and 3000000000 becomes 2147483647. The lower limit is one above the
  // smallest int32, so the result can be negated without overflow.
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483647.0, 2147483647.0));
}

tString trimmed_text(const tStr& text) {
  return tString(tString(text).Trim());
}

// Changes a to z alone, whatever the locale is. The bytes of multi-byte UTF-8 characters lie
// outside that range and pass through intact.
std::string ascii_upper(std::string text) {
  for (char& character : text)
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  return text;
}

bool tDalvoBrowserClient::IsJoinedColumn(const tXbaseBrowserField* field) {
  return field != nullptr && std::string_view(field->name.Str()).find("->") != std::string_view::npos;
}

int32_t tDalvoBrowserClient::AddComputedColumn(const tComputedColumn& column, const tStr& values) {
  auto* field = new tXbaseBrowserField();  // count 0: the field list takes the first reference
  field->fieldNumber = column.number;
  field->type = column.type;
  field->name = column.name;
  field->title = tResStr(tResID(column.title));
  // A description identifier of 0 means that the column has none.
  if (column.description != 0) field->description = tResStr(tResID(column.description));
  field->width = column.width;
  field->displayWidth = column.displayWidth;
  field->readOnly = column.readOnly;
  field->typeAhead = false;  // computed columns are never searched by typing
  field->values = values;
  tDescriptorBrowserClient::AddField(field);
  // The count after the add is returned, which includes the new column.
  return GetFieldCount();
}

// The test that RemoveRecord makes before it asks the user anything.
bool tDalvoBrowserClient::CanModifyRecord(int32_t record) {
  return IsValidRecord(record);
}

bool tDalvoBrowserClient::IsNumberedField(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  // The same condition picks StoreNumber in SetCellValue; the two must be changed together, or a
  // column would be reported as numbered and yet stored as plain text.
  return description->name == tStr("NUMBER") ||
         (!numberField_.IsEmpty() && description->name.Compare(numberField_) == 0);
}

bool tDalvoBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (readOnly_ || !tDescriptorBrowserClient::CanEditCell(record, field)) return false;
  // A column whose name contains "->" is not open to typing, whatever the base class says.
  return std::string_view(GetFieldName(field).Str()).find("->") == std::string_view::npos;
}

bool tDalvoBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                        COLORREF background, int32_t alignment) {
  // Stays set until the editor is open, so that GetCellValue hands over the stored text instead of
  // the formatted date. It has to be cleared on each way out, so an early return must not be added
  // between here and the end of the method.
  openingEditor_ = true;
  pickFile_ = false;
  if (!valuesFieldKnown_) {
    // The field with the value list is looked up once and remembered until BuildFields runs.
    // VALUES is preferred and ENUMTYPE stands in for it; 0 means that the grid has neither.
    valuesField_ = FindField("VALUES");
    if (valuesField_ == 0) valuesField_ = FindField("ENUMTYPE");
    valuesFieldKnown_ = true;
  }
  tRect editorArea = area;
  tRect buttonArea;
  bool values = false;
  bool picker = false;
  // The second test matters when the grid has no such column: valuesField_ is 0 then, and must not
  // match a field number of 0.
  if (field == valuesField_ && field != 0) {
    values = true;
    // The button is cut from the right end of the cell and the editor gets what is left. In a cell
    // narrower than the button, the button takes the full width and the editor has none.
    const int32_t width = std::min(kValuesButtonWidth, editorArea.width);
    buttonArea = {editorArea.x + editorArea.width - width, editorArea.y, width, editorArea.height};
    editorArea.width -= width;
  } else {
    const std::string name = ascii_upper(GetFieldName(field).Str());
    // The column's name decides the picker, in any case of letters. LOCATION is tested first, so
    // LOCATIONFILE would choose a folder; names that begin or end with FILE choose a file.
    if (starts_with(name, "LOCATION") || name == "PHLOCATION") {
      picker = true;
    } else if (ends_with(name, "FILE") || starts_with(name, "FILE")) {
      picker = true;
      pickFile_ = true;
    }
    if (picker) {
      const int32_t width = std::min(kPickButtonWidth, editorArea.width);
      buttonArea = {editorArea.x + editorArea.width - width, editorArea.y, width, editorArea.height};
      editorArea.width -= width;
    }
  }
  const bool opened =
      tDescriptorBrowserClient::BeginCellEdit(record, field, editorArea, browser, background, alignment);
  // An editor can be open on a cell the user may not change; such a cell gets no button, as the
  // button would be a way to change it.
  if (opened && browser != nullptr && CanEditCell(record, field)) {
    if (values) {
      // A button left from an earlier edit is removed first; overwriting the pointer would lose
      // its counted reference and leave its window on the grid.
      DestroyButton(valuesButton_);
      valuesButton_ = MakeEditorButton(buttonArea, browser, kValuesButtonText,
                                       make_handler(&tDalvoBrowserClient::OnValuesButton), 0);
      valuesButton_->Show();
    } else if (picker) {
      DestroyButton(pickButton_);
      pickButton_ = MakeEditorButton(buttonArea, browser, pickFile_ ? kFileButtonText : kDirButtonText,
                                     make_handler(&tDalvoBrowserClient::OnPickPathButton), 0);
      pickButton_->Show();
    }
  }
  openingEditor_ = false;
  return opened;
}

bool tDalvoBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  // Mended: a key, an index or a check without a name or without its columns was kept, and the
  // generator later wrote a statement no server takes (or none). Leaving such a row is refused
  // with the reason, the editor staying open.
  if (!discard && leavingRecord && GetEditedField() != 0) {
    std::vector<const char*> required;
    // The derived client supplies the column names and the text of the warning. If it leaves the
    // list empty the loop has nothing to test.
    const uint32_t refusal = GetRequiredColumns(required);
    const int32_t record = GetEditedRecord();
    for (const char* column : required) {
      tString text;
      const int32_t field = FindField(column);
      // A required column that this grid does not have cannot be filled in here, so it does not
      // hold the user back.
      if (field <= 0) continue;
      tXbaseBrowserField* description = GetFieldDescription(field);
      // The cell being edited is read from its open editor, since its new text is not stored yet;
      // the other cells are read from the record.
      if (field == GetEditedField() && description != nullptr && description->kind != nullptr)
        description->kind->GetEditorValue(text);
      else
        GetCellValue(record, field, text);
      const tString kept = trimmed_text(text);
      // "0" counts as empty because a column that holds an identifier uses 0 for "nothing chosen".
      if (kept.IsEmpty() || kept == tStr("0")) {
        Warn(refusal);
        return false;
      }
    }
  }
  // If the base refuses to close the editor, the buttons and the file filter are kept, since the
  // edit goes on.
  if (!tDescriptorBrowserClient::EndCellEdit(discard, leavingRecord)) return false;
  fileFilter_ = "";
  DestroyButtons();
  return true;
}

void tDalvoBrowserClient::MoveCellEditor(const tRect& area) {
  // Each visible button takes its share from the right end of what is left, and the editor
  // receives the rest. The width is one and a half times the cell's height here, up to the limit
  // in SplitButtonArea.
  tRect remaining = area;
  for (tPushButton* button : {valuesButton_, pickButton_})
    if (button != nullptr && !button->IsHidden()) PlaceButton(remaining, button, 3, 2);
  tDescriptorBrowserClient::MoveCellEditor(remaining);
}

void tDalvoBrowserClient::SplitButtonArea(tRect& cell, tRect& button, int32_t numerator,
                                          int32_t denominator) {
  // A cell 20 high with the ratio 3 to 2 gives a button 30 wide. A denominator of 0 gives no
  // button at all, instead of a division by zero.
  int32_t width = denominator != 0 ? numerator * cell.height / denominator : 0;
  // The inner max keeps the upper bound at 0 or more, which clamp requires, even when the cell's
  // width has become negative.
  width = std::clamp(width, 0, std::min(kMaxButtonWidth, std::max(cell.width, 0)));
  button = {cell.x + cell.width - width, cell.y, width, cell.height};
  cell.width -= width;
}

void tDalvoBrowserClient::PlaceButton(tRect& cell, tPushButton* button, int32_t numerator,
                                      int32_t denominator) {
  tRect buttonArea;
  // The cell is reduced even without a button, so the caller's remaining area comes out the same
  // either way.
  SplitButtonArea(cell, buttonArea, numerator, denominator);
  if (button == nullptr) return;
  button->Hide();
  button->SetArea(buttonArea);
  button->Show();
}

tPushButton* tDalvoBrowserClient::MakeEditorButton(const tRect& area, tBrowser* browser, uint32_t caption,
                                                   tHandler handler, int32_t value) {
  auto* button = new tPushButton(area, browser);
  // This is the client's own counted reference; DestroyButton gives it back.
  button->AddRef();
  button->SetText(tResStr(tResID(caption)));
  button->SetHandler(this, handler, value);
  return button;
}

void tDalvoBrowserClient::DestroyButton(tPushButton*& button) {
  if (button == nullptr) return;
  tPushButton* old = button;
  // The caller's pointer is emptied before the window is taken down, so code that runs during Kill
  // finds no button. The handler is removed first as well, since it points at this client. Release
  // comes last, because it may free the object.
  button = nullptr;
  old->SetHandler(nullptr, nullptr, 0);
  old->Kill();
  old->Release();
}

// Can be called repeatedly: the destructor, Cleanup and EndCellEdit all do so, and a button
// already gone is null and skipped.
void tDalvoBrowserClient::DestroyButtons() {
  DestroyButton(valuesButton_);
  DestroyButton(pickButton_);
}

void tDalvoBrowserClient::SetValueList(int32_t field, const tStr& valueList) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return;
  description->values = tString(valueList);
  auto* combo = dynamic_cast<tComboField*>(description->kind);
  if (combo == nullptr) return;
  tString current;
  // The list can be replaced while its editor is open. The chosen value is read before the new
  // list goes in and shown again afterwards, so that the user's choice is not lost with the old
  // list.
  const bool open = GetEditedField() == field && combo->GetEditor() != nullptr;
  if (open) combo->GetEditorValue(current);
  combo->SetValues(description->values);
  if (open) combo->ShowValue(current);
}

// Gives null when no cell is being edited, which the button handlers test before they touch the
// editor.
tBrowserField* tDalvoBrowserClient::EditedKind() {
  if (GetEditedField() == 0) return nullptr;
  tXbaseBrowserField* description = GetFieldDescription(GetEditedField());
  return description != nullptr ? description->kind : nullptr;
}

bool tDalvoBrowserClient::OnValuesButton(tClassX*, int32_t) {
  tBrowserField* kind = EditedKind();
  if (valuesButton_ == nullptr || kind == nullptr) return true;
  // Record and field are noted before the dialog opens, so the result goes to the cell the button
  // was pressed for.
  const int32_t record = GetEditedRecord();
  const int32_t field = GetEditedField();
  tString typed;
  kind->GetEditorText(typed);
  std::string list = trimmed_text(typed).Str();
  // A list typed with commas is put into the stored form: "A,B" becomes "A|B|". Text that already
  // ends with '|' is taken as it is, so commas inside its descriptions survive.
  if (!list.empty() && list.back() != '|') {
    std::replace(list.begin(), list.end(), ',', '|');
    list += '|';
    // The editor is changed after the store has been accepted, so it does not show a list that was
    // refused.
    if (SetCellValue(record, field, list.c_str())) kind->SetEditorText(list.c_str());
  }
  const bool fixed = !CanEditValueList(record, list.c_str());
  if (list.empty()) list = "|";
  tString result;
  tWindow* owner = GetEditingBrowser();
  // The main view's help answers for the dialog while it runs.
  tView* frame = main_view() != nullptr ? main_view()->AsView() : nullptr;
  const uint16_t previousTopic = frame != nullptr ? frame->GetHelpContext() : 0;
  if (frame != nullptr) frame->SetHelpTopic(kValuesHelpContext);
  const bool accepted = edit_code_description_list(owner, "Set Values", list.c_str(), result, fixed);
  // The help topic is put back before the answer is looked at, so a cancelled dialog restores it
  // too.
  if (frame != nullptr) frame->SetHelpTopic(previousTopic);
  if (!accepted) return true;
  if (SetCellValue(record, field, result)) kind->SetEditorText(result);
  return true;
}

bool tDalvoBrowserClient::OnPickPathButton(tClassX*, int32_t) {
  tBrowserField* kind = EditedKind();
  if (pickButton_ == nullptr || kind == nullptr) return true;
  tString current;
  kind->GetEditorText(current);
  const std::string folder = folder_of(trimmed_text(current).Str());
  tWindow* owner = main_view() != nullptr ? main_view()->AsView() : nullptr;
  tRef<tFileDialog> dialog(
      new tFileDialog(owner, tResStr(tResID(pickFile_ ? kBrowseTitle : kSelectFolderTitle)), folder.c_str()));
  dialog->SetOption(kShowHelpOption, true);
  bool chosen = false;
  if (pickFile_) {
    // An empty filter falls back to all files. EndCellEdit empties it again, so a filter set for
    // one edit does not carry over to the next.
    if (fileFilter_.IsEmpty()) fileFilter_ = tResStr(tResID(kAllFiles));
    dialog->SetFilter(fileFilter_, 1);
    chosen = dialog->ChooseOpenFile();
  } else {
    // A folder dialog that was confirmed without a name counts as cancelled; otherwise the editor
    // would be emptied.
    chosen = dialog->ChooseFolder() && !dialog->GetFileName().IsEmpty();
  }
  // The path goes into the open editor and not into the record; it is checked and stored when the
  // edit ends, like typed text.
  if (chosen) kind->SetEditorText(dialog->GetFileName());
  return true;
}

bool tDalvoBrowserClient::SameValueCodes(const tStr& storedList, tString& editedList) {
  const tStrStr stored(storedList);
  const tStrStr edited(editedList);
  // An empty edited list, or one with a different number of parts, differs without further
  // comparison.
  bool same = !editedList.IsEmpty() && stored.Count() == edited.Count();
  // Codes stand at the odd parts and their descriptions at the even ones, hence the step of 2.
  // Order and descriptions are ignored: "1|One|2|Two|" and "2|Second|1|First|" have the same
  // codes.
  for (int32_t part = 1; same && part <= stored.Count(); part += 2) {
    const tString code = trimmed_text(tString(stored.Field(part)));
    bool found = false;
    for (int32_t other = 1; !found && other <= edited.Count(); other += 2)
      found = trimmed_text(tString(edited.Field(other))).Compare(code) == 0;
    same = found;
  }
  // A list with other codes is thrown away and the caller's text is set back to the stored one.
  if (!same) editedList = tString(storedList);
  return same;
}

// ---- delete

bool tDalvoBrowserClient::RemoveRecord(int32_t record) {
  // The record is tested first, so the user is not asked about a row that cannot be deleted.
  if (!CanModifyRecord(record) || !ConfirmRemove(record)) return false;
  return tDescriptorBrowserClient::RemoveRecord(record);
}

tWindow* tDalvoBrowserClient::DialogOwner() {
  tWindow* window = GetEditingBrowser();
  while (window != nullptr && !window->IsTopLevel()) window = window->GetParent();
  // Climbing from the editing browser may end without a top-level window, or there may be no edit
  // at all; the main view is then the owner, and null if there is none.
  if (window != nullptr) return window;
  return main_view() != nullptr ? main_view()->AsView() : nullptr;
}

bool tDalvoBrowserClient::IsValidRecord(int32_t record) {
  if (!tDescriptorBrowserClient::IsValidRecord(record)) return false;
  // Mended: the table still reaches a deleted record, so a grid that asked whether its current
  // row was still valid kept showing the row just deleted (the last one of its set).
  tTableDescr* table = GetDescriptor();
  tXbTable* base = table != nullptr ? table->GetBaseHandle() : nullptr;
  // The deleted mark is that of the row the table stands on, so this has to come after the base
  // class has checked the record. A table without a base handle has no mark to read, and the base
  // answer stands.
  return base == nullptr || !base->IsDeleted();
}

bool tDalvoBrowserClient::ConfirmRemove(int32_t record) {
  tMainView* view = main_view();
  // No delete without the user's word: without a main view there is nobody to ask.
  if (view == nullptr) return false;
  // With "confirm_line" switched off the delete goes ahead without a question.
  if (!view->ReadIniBool("confirm_line", true)) return true;
  tString question;
  GetRemoveQuestion(record, question);
  return view->AskOkCancel(question, 1);
}

void tDalvoBrowserClient::GetRemoveQuestion(int32_t, tString& text) {
  text = tResStr(tResID(kDeleteLine));
}

void tDalvoBrowserClient::GetRemoveRefusal(int32_t, tString& text) {
  text = tResStr(tResID(kCannotDelete));
}

// ---- position, search, colours

void tDalvoBrowserClient::PositionChanged(int32_t record, int32_t field, tBrowser* browser) {
  tDescriptorBrowserClient::PositionChanged(record, field, browser);
  // The handler is called after the base class has dealt with the move, and is given this client
  // as the sender.
  if (position_.IsBound()) position_.Call(this);
}

void tDalvoBrowserClient::SetPositionHandler(tClassX* target, tHandler handler, int32_t value) {
  // A null target is the way to unregister.
  if (target == nullptr)
    position_.Clear();
  else
    position_.Set(target, handler, value);
}

void tDalvoBrowserClient::SearchOtherField(int32_t, int32_t) {
  Inform(kSearchNotSupported);
}

COLORREF tDalvoBrowserClient::GetReadOnlyColors(COLORREF& background) {
  tResourceManager* styles = main_view() != nullptr ? main_view()->GetStyles() : nullptr;
  bool backgroundFound = false;
  bool textFound = false;
  const COLORREF shade = style_colour(styles, kReadOnlyBackgroundStyle, backgroundFound);
  const COLORREF text = style_colour(styles, kReadOnlyTextStyle, textFound);
  // Both styles must be present. Mixing one style colour with one default could give text that
  // cannot be read on its background.
  if (!backgroundFound || !textFound) return tDescriptorBrowserClient::GetReadOnlyColors(background);
  background = shade;
  return text;
}

void tDalvoBrowserClient::BuildFields() {
  tDescriptorBrowserClient::BuildFields();
  // New columns may have other numbers, so the remembered VALUES field is looked up afresh at the
  // next edit.
  valuesFieldKnown_ = false;
}

// ---- the temporary sort

void tDalvoBrowserClient::SortOnField(int32_t field, tBrowser* browser) {
  SortColumn(field, browser);
}

bool tDalvoBrowserClient::SortColumn(int32_t field, tBrowser* browser) {
  tTableDescr* table = GetDescriptor();
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (model_ == nullptr || table == nullptr || description == nullptr) return false;
  const int32_t tableField = description->fieldNumber;
  const int32_t fieldCount = table->FieldCount();
  // A computed column has no field in the table to index; it gets the type ' ' and is turned down
  // below with the other types that cannot be sorted.
  const char type = tableField >= 1 && tableField <= fieldCount ? table->FieldType(tableField) : ' ';
  if (std::string_view("NCLD").find(type) == std::string_view::npos || type == ' ' ||
      std::string_view(description->name.Str()).find("->") != std::string_view::npos) {
    Inform(kSortNotSupported);
    return false;
  }
  const std::string name = table->FieldName(tableField).Str();
  const int32_t length = table->FieldLen(tableField);
  // The key is built as text for each type, because it may be joined to a parent key with "+".
  // DTOS gives eight digits that sort by date, IIF puts false before true, and STR pads a number
  // to the field's length so that 9 comes before 10.
  std::string key;
  int32_t keyLength = 0;
  switch (type) {
    case 'C':
      key = name;
      keyLength = length;
      break;
    case 'D':
      key = "DTOS(" + name + ")";
      keyLength = 8;
      break;
    case 'L':
      key = "IIF(" + name + ",\"1\",\"0\")";
      keyLength = 1;
      break;
    default:
      key = "STR(" + name + "," + std::to_string(length) + ")";
      keyLength = length;
  }
  std::string indexName = "_" + base_name(table->FileName().Str());
  std::string tagName = "_USER";
  auto* children = dynamic_cast<t1toManyDescr*>(table);
  // A table that shows the rows of one parent needs the parent's key in front, so that those rows
  // stay together in the index. With a numeric key PARENT of length 5 and a text column NAME of
  // length 30 the key is "STR(PARENT,5)+NAME", 35 long, under the tag "_USER1".
  if (children != nullptr && children->InKeyMode() && children->KeyField() >= 1) {
    const std::string keyName = table->FieldName(children->KeyField()).Str();
    indexName = "_" + keyName + indexName;
    // Sorting on the parent key itself needs no prefix; the plain key and the tag "_USER" are
    // kept.
    if (keyName != name) {
      const int32_t parentLength = table->FieldLen(children->KeyField());
      key = (table->FieldType(children->KeyField()) == 'N'
                 ? "STR(" + keyName + "," + std::to_string(parentLength) + ")"
                 : keyName) +
            "+" + key;
      keyLength += parentLength;
      tagName += "1";
    }
  }
  // Mended: every refusal comes before the sort state changes (the descending flag and the
  // saved order stay as they were when the key is too long for the engine).
  if (length > kLongestSortKey || keyLength > kLongestSortKey) {
    Inform(kSortNotSupported);
    return false;
  }
  // The temporary index goes into the model's work folder and nowhere else.
  const std::string workFolder = model_->GetWorkFolder().Str();
  if (workFolder.empty()) {
    Warn(kNoWorkFolder);
    return false;
  }

  tXbTag* current = table->GetTag();
  // The table's own order is saved at the first sort only. Going from one sorted column to another
  // must not replace it with the tag of the temporary index.
  if (sortField_ == -1) {
    savedTag_ = current;
    savedTagSet_ = true;
  }
  // Sorting the same column again reverses it; another column starts ascending.
  sortDescending_ = field == sortField_ ? !sortDescending_ : false;
  const int32_t previous = sortField_;
  sortField_ = field;
  // The table is taken off its current order first, which may be the tag of the temporary index
  // that is closed and deleted next.
  table->SetTag(nullptr);

  const bool separated = workFolder.back() == '/' || workFolder.back() == '\\';
  const std::string path = workFolder + (separated ? "" : "/") + indexName;
  // An index of the same name may still be open from the last sort. It is closed and its file
  // deleted, so the new tag is built in a fresh file and not beside the old key.
  if (table->FindIndex(path.c_str()) != nullptr) table->CloseIndex(path.c_str());
  delete_file(path + ".CDX");
  sortIndexFile_ = tString(path.c_str());
  tRef<tIndexInfoDescr> tag(new tIndexInfoDescr(tagName.c_str(), key.c_str(), "", false, sortDescending_));
  const bool built = table->AddTag(tag.Get(), sortIndexFile_) && table->SelectTag(tagName.c_str());
  if (built) {
    RepositionBrowsers(true);
  } else {
    // If the index cannot be built, the table returns to its saved order, the database error is
    // cleared and the state reads "not sorted", so that the next attempt saves the order afresh.
    table->SetTag(savedTag_);
    clear_db_error();
    sortField_ = -1;
    savedTagSet_ = false;
    sortIndexFile_ = "";
  }
  // The previous column is passed along so that its heading can lose the sort mark, also when the
  // new sort failed.
  if (browser != nullptr) browser->RedrawSortTitles(previous);
  return built;
}

// Closes the temporary index and forgets its file and direction, but selects no other order.
// Callers must have moved the table to another order beforehand, as Cleanup and SelectSortOrder
// do.
void tDalvoBrowserClient::RestoreTag() {
  if (!sortIndexFile_.IsEmpty()) {
    if (tTableDescr* table = GetDescriptor(); table != nullptr && table->FindIndex(sortIndexFile_) != nullptr)
      table->CloseIndex(sortIndexFile_);
    sortIndexFile_ = "";
  }
  sortDescending_ = false;
}

// ---- predefined sort orders

tString tDalvoBrowserClient::GetSortIndexFile() {
  tTableDescr* table = GetDescriptor();
  if (!hasSortOrders_ || table == nullptr) return tString();
  auto* children = dynamic_cast<t1toManyDescr*>(table);
  // Rows shown under one parent get no predefined orders; the empty name makes ListSortOrders
  // return empty lists.
  if (children != nullptr && children->InKeyMode()) return tString();
  return tString(base_name(table->FileName().Str()).c_str());
}

void tDalvoBrowserClient::ListSortOrders(tStringList* names, tStringList* titles) {
  // Both lists are emptied before the first possible return, so the caller does not see entries
  // from an earlier call. Either pointer may be null.
  if (names != nullptr) names->RemoveAll();
  if (titles != nullptr) titles->RemoveAll();
  const tString tableName = GetSortIndexFile();
  if (tableName.IsEmpty()) return;
  tRef<tMetaIdxTableDescr> orders(new tMetaIdxTableDescr(tableName));
  const int32_t nameField = orders->FieldNumber("NAME");
  const int32_t titleField = orders->FieldNumber("TITLE");
  const int32_t keyField = orders->FieldNumber("INDEX_KEY");
  // The title column is optional, but without a name or a key there is nothing to offer.
  if (nameField < 1 || keyField < 1) return;
  for (int32_t record = orders->First(); record > 0; record = orders->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(orders.Get(), record));
    tString key;
    tString name;
    tString title;
    row->GetField(key, keyField);
    // Just the indexes whose key joins several parts with "+" are offered as sort orders; a key on
    // a single column is passed over.
    if (std::string_view(key.Str()).find('+') == std::string_view::npos) continue;
    row->GetField(name, nameField);
    if (titleField >= 1) row->GetField(title, titleField);
    name = trimmed_text(name);
    title = trimmed_text(title);
    if (names != nullptr) names->Add(name);
    // A missing title is replaced by the name, so both lists have the same length and an entry's
    // title stands at the same position as its name.
    if (titles != nullptr) titles->Add(title.IsEmpty() ? name : title);
  }
}

bool tDalvoBrowserClient::HasSortOrders() {
  if (!hasSortOrders_) return false;
  tRef<tStringList> names(new tStringList);
  tRef<tStringList> titles(new tStringList);
  ListSortOrders(names.Get(), titles.Get());
  return names->Count() > 0;
}

bool tDalvoBrowserClient::SelectSortOrder(const tStr& tagName, tBrowser* browser) {
  tTableDescr* table = GetDescriptor();
  if (!hasSortOrders_ || table == nullptr) return false;
  // Copied before the selection, as the comparison below needs the old name to see whether the
  // order really changed.
  const tString before = table->TagName();
  const bool selected = table->SelectTag(tagName);
  const bool changed = tString(table->TagName()).Compare(before) != 0;
  if (selected && changed) RepositionBrowsers(true);
  // The user's temporary sort ends when a tag without a leading '_' is selected, even if it was
  // already the current one, or when the order has changed. The table is on its new order by then,
  // so RestoreTag can close the temporary index.
  if ((selected && tagName.Str()[0] != '_') || changed) {
    const int32_t previous = sortField_;
    sortField_ = -1;
    savedTagSet_ = false;
    RestoreTag();
    if (browser != nullptr) browser->RedrawSortTitles(previous);
  }
  return selected;
}

tString tDalvoBrowserClient::GetSortOrder() {
  tTableDescr* table = GetDescriptor();
  if (!hasSortOrders_ || table == nullptr) return tString();
  return tString(table->TagName());
}

// ---- helpers

tString tDalvoBrowserClient::CellText(int32_t record, const tStr& fieldName) {
  tString text;
  GetCellValueByName(record, fieldName, text);
  return trimmed_text(text);
}

int32_t tDalvoBrowserClient::TableFieldOf(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  // Returns 0 for "no table field", which Renumber treats as a reason to stop.
  if (description == nullptr || description->fieldNumber == 0xFFFF ||
      description->fieldNumber > tXbaseBrowserField::kComputedFields)
    return 0;
  return description->fieldNumber;
}

void tDalvoBrowserClient::Warn(uint32_t textId) {
  // Without a main view the message is dropped; the caller still returns its refusal.
  if (tMainView* view = main_view()) view->ShowWarning(tResStr(tResID(textId)));
}

void tDalvoBrowserClient::Inform(uint32_t textId) {
  if (tMainView* view = main_view()) view->ShowInfo(tResStr(tResID(textId)));
}
