// The descriptor grid source: records and cells of a table descriptor, field descriptions from
// the table and its descriptive records, and the type-ahead search.

#include "gui/browser/descriptor_browser_client.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/app_view.h"
#include "gui/browser/browser_field.h"
#include "gui/clock.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/win32/message.h"
#include "platform/xbase/table.h"

namespace {

// A byte that utf8_decode cannot read gives length 0 and is stepped over as one character, so the
// loop moves on in malformed text too. first_chars steps the same way, so a count taken here can
// serve as its limit.
int32_t char_count(std::string_view text) {
  int32_t count = 0;
  for (size_t position = 0; position < text.size();) {
    char32_t ignored = 0;
    const size_t length = utf8_decode(text, position, ignored);
    position += length == 0 ? 1 : length;
    ++count;
  }
  return count;
}

// The first characters of the text (bytes that are not UTF-8 count as one character each).
std::string_view first_chars(std::string_view text, int32_t characters) {
  size_t position = 0;
  for (int32_t count = 0; count < characters && position < text.size(); ++count) {
    char32_t ignored = 0;
    const size_t length = utf8_decode(text, position, ignored);
    position += length == 0 ? 1 : length;
  }
  return text.substr(0, position);
}

// A descriptive item's text by name; false when the description has no such item.
bool item_text(tDescriptor* description, const char* name, tString& text) {
  // Without the item the caller's text keeps its former content. MakeField uses one string for
  // many lookups, so it must test the result before it reads the text.
  const int32_t handle = description->FindText(name);
  if (handle == -1) return false;
  text = "";
  return description->GetField(text, handle);
}

char first_char(const tString& text) {
  return text.IsEmpty() ? '\0' : text.Str()[0];
}

// Keeps the application's wait cursor for a scope, when there is an application view.
class tWaitCursor {
 public:
  tWaitCursor() : view_(app_view()) {
    if (view_) view_->BeginWaitCursor(1);
  }
  ~tWaitCursor() {
    if (view_) view_->EndWaitCursor(false);
  }
  tWaitCursor(const tWaitCursor&) = delete;
  tWaitCursor& operator=(const tWaitCursor&) = delete;

 private:
  tAppView* view_;
};

}  // namespace

tDescriptorBrowserClient::tDescriptorBrowserClient(tTableDescr* table) : table_(table) {
  if (table_) table_->AddRef();
}

tDescriptorBrowserClient::~tDescriptorBrowserClient() {
  // Cleanup sets flushed_, so an object that was cleaned up is not flushed twice. Inside a
  // destructor the virtual call runs this class's Flush; an override in a derived class is reached
  // through Cleanup, while the object is still whole.
  if (!flushed_) Flush();
  DropRecordDescr();
  if (table_) table_->Release();
}

void tDescriptorBrowserClient::Cleanup() {
  Flush();
  flushed_ = true;
  DropRecordDescr();
  tXbaseBrowserClient::Cleanup();
}

void tDescriptorBrowserClient::DropRecordDescr() {
  cachedRecord_ = -1;
  if (!recordDescr_) return;
  tDescriptor* old = recordDescr_;
  recordDescr_ = nullptr;
  old->Release();
}

// The result belongs to the cache: it stays valid until another record is asked for or the cache
// is dropped, so a caller that needs it longer takes its own reference, as BuildFields does.
tDescriptor* tDescriptorBrowserClient::GetRecordDescr(int32_t record) {
  if (!table_) return nullptr;
  // -1 is also the mark of an empty cache, so a request for it is always fetched anew. When
  // GetItem fails the cache stays empty and the next call tries again.
  if (record != cachedRecord_ || record == -1 || !recordDescr_) {
    DropRecordDescr();
    recordDescr_ = table_->GetItem(record);
    if (recordDescr_) {
      recordDescr_->AddRef();
      cachedRecord_ = record;
    }
  }
  return recordDescr_;
}

void tDescriptorBrowserClient::SetDescriptor(tTableDescr* table) {
  // Pending changes go to the old table before it is let go. The new table is counted before the
  // old one is released, so passing the table already held cannot bring its count to zero.
  Flush();
  DropRecordDescr();
  if (table) table->AddRef();
  if (table_) table_->Release();
  table_ = table;
}

void tDescriptorBrowserClient::Flush() {
  // The record comes before the table, so that values it still holds can reach the table before
  // the table is flushed. Pointers got from GetRecordDescr are void afterwards.
  if (recordDescr_) recordDescr_->Flush();
  DropRecordDescr();
  if (table_) table_->Flush();
}

// ---- fields

void tDescriptorBrowserClient::BuildFields() {
  RemoveAllFields();
  if (!table_) return;
  // The fields are read from the table's structure (a record descriptor of no record): listing
  // them never writes a record, so read-only and empty tables show their columns unchanged.
  tDescriptor* record = GetRecordDescr(0);
  if (!record) {
    const int32_t first = table_->First();
    if (first < 1) return;
    record = GetRecordDescr(first);
    if (!record) return;
  }
  // MakeField is virtual and works with the cached descriptor, so the walk holds its own reference
  // and survives a change of the cache.
  tRef<tDescriptor> fields(record);
  for (int32_t field = fields->First(); field >= 0; field = fields->Skip(field, 1)) {
    tRef<tDescriptor> item(fields->GetItem(field));
    if (tXbaseBrowserField* description = MakeField(field, item.Get())) AddField(description);
  }
  DropRecordDescr();
}

tXbaseBrowserField* tDescriptorBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  auto* field = new tXbaseBrowserField();  // count 0: the field list takes the first reference
  field->fieldNumber = static_cast<uint16_t>(fieldNumber);
  field->typeAhead = true;
  field->readOnly = false;
  tString fieldName;
  // Within BuildFields the cache already holds the structure; a call from elsewhere loads record
  // 0. The name found here stands in where the description lacks NAME or TITLE.
  if (tDescriptor* fields = recordDescr_ ? recordDescr_ : GetRecordDescr(0))
    fieldName = fields->ItemText(fieldNumber);
  if (description) {
    tString text;
    if (item_text(description, "CATEGORY", text) && first_char(text) == 'X') {
      // The count starts at 0, so a reference has to be taken before Release can bring it down and
      // free the field.
      field->AddRef();
      field->Release();  // not shown at all
      return nullptr;
    }
    if (item_text(description, "INC_SEARCH", text) && first_char(text) == 'F') field->typeAhead = false;
    field->type = item_text(description, "TYPE", text) && !text.IsEmpty() ? first_char(text) : 'C';
    field->width = item_text(description, "LENGTH", text) ? text.Trim().ToLong() : 20;
    if (is_memo_type(field->type)) field->width = std::max<int32_t>(field->width, 80);
    field->decimals = item_text(description, "DEC", text) ? text.Trim().ToLong() : 0;
    field->name = item_text(description, "NAME", text) ? tString(text.Trim()) : fieldName;
    field->title = item_text(description, "TITLE", text) ? text : fieldName;
    if (item_text(description, "VALUES", text)) {
      field->values = tString(text.Trim());
      if (!field->values.IsEmpty() && field->values.Str()[field->values.Length() - 1] != '|')
        field->values += "|";
    }
    // Just the exact text T switches this on; blanks or further letters leave it off, unlike the
    // first-letter tests above.
    field->freeValue = item_text(description, "FREE_VALUE", text) && std::string(text.Str()) == "T";
    field->description = item_text(description, "DESCRIPT", text) ? text : field->title;
  } else {
    field->type = 'C';
    field->name = fieldName;
    field->title = fieldName;
    field->width = 20;
    field->decimals = 0;
    field->description = field->title;
  }
  const int32_t titleLength = char_count(tString(field->title.Trim()).Str());
  // The wider of field and title, but at most 30: width 3 under a title of 8 characters gives 8,
  // width 50 gives 30. The branches below may go past this limit or replace it.
  field->displayWidth = std::min(std::max(field->width, titleLength), 30);
  if (!field->values.IsEmpty()) {
    const int32_t pairs = field->values.Count() / 2;
    for (int32_t pair = 1; pair <= pairs; ++pair) {
      // The second part of each pair is the text shown. With A|Active|B|Blocked| the longest is
      // Blocked, so a column of width 1 and a short title grows to 7 + 1 = 8.
      const tSubStr shown = field->values.Field(2 * pair);
      field->displayWidth =
          std::max(field->displayWidth, char_count(std::string_view(shown.Ptr(), shown.Length())) + 1);
    }
  } else if (field->type == 'M') {
    field->displayWidth = 40;
  } else if (field->type == 'L') {
    field->displayWidth = 5;
  }
  return field;
}

// ---- records

int32_t tDescriptorBrowserClient::GetRecordCount() {
  if (!table_) return 0;
  const int32_t count = table_->Count();
  if (count >= 0) return count;
  int32_t counted = 0;
  for (int32_t record = table_->First(); record > 0; record = table_->Skip(record, 1)) ++counted;
  return counted;
}

int32_t tDescriptorBrowserClient::GetFirstRecord() {
  return table_ ? table_->First() : -1;
}

int32_t tDescriptorBrowserClient::GetLastRecord() {
  return table_ ? table_->Last() : -1;
}

int32_t tDescriptorBrowserClient::GetNextRecord(int32_t record, int32_t steps) {
  if (record <= 0 || !table_) return -1;
  const int32_t next = table_->Skip(record, steps);
  // 0 and negative answers become -1, the one end mark that tTableBrowser tests for.
  return next <= 0 ? -1 : next;
}

int32_t tDescriptorBrowserClient::GetPreviousRecord(int32_t record, int32_t steps) {
  if (record <= 0 || !table_) return -1;
  const int32_t previous = table_->SkipBack(record, steps);
  return previous <= 0 ? -1 : previous;
}

bool tDescriptorBrowserClient::IsValidRecord(int32_t record) {
  return record > 0 && table_ && table_->Skip(record, 0) != -1;
}

int32_t tDescriptorBrowserClient::NewRecord() {
  if (!table_) return -1;
  const int32_t record = table_->Append();
  if (record < 1) return -1;
  RecordAdded(record);
  RepositionBrowsers(false);
  return record;
}

bool tDescriptorBrowserClient::RemoveRecord(int32_t record) {
  if (!table_) return false;
  // The cached descriptor may be that of the record about to go, so it is dropped before the
  // deletion, and stays dropped when the deletion fails.
  DropRecordDescr();
  if (!table_->DeleteAt(record)) return false;
  RepositionBrowsers(false);
  return true;
}

int32_t tDescriptorBrowserClient::GetScrollPosition(int32_t record) {
  return ScrollPositionIn(table_, record);
}

int32_t tDescriptorBrowserClient::GetRecordAtScroll(int32_t position) {
  return RecordAtScrollIn(table_, position);
}

// ---- cells

void tDescriptorBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  tDescriptor* values = description ? GetRecordDescr(record) : nullptr;
  if (!values) return;
  values->GetField(text, description->fieldNumber);
  if (description->type == 'N' && text.Trim().IsEmpty()) text = "0";
}

bool tDescriptorBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  tDescriptor* values = description ? GetRecordDescr(record) : nullptr;
  if (!values) return false;
  if (auto* row = dynamic_cast<tRecordDescr*>(values); row && row->Table()->GetBaseHandle()) {
    // The table layer cuts a text to the field's width (bytes): a longer one is refused instead.
    const char type = row->FieldType(description->fieldNumber);
    const int32_t width = row->Table()->FieldLen(description->fieldNumber);
    if (type != 'N' && type != 'F' && !is_memo_type(type) && width >= 0) {
      std::string stored = text.Str();
      // The limit counts bytes as stored. With conversion on, a text such as Größe takes 7 bytes
      // in UTF-8 but 5 in a single-byte code page that has its letters, so it fits a width of 5. A
      // text that cannot be converted is refused too.
      if (oem_conversion() &&
          !program_to_stored_text(table_code_page(*row->Table()->GetBaseHandle()), text.Str(), stored))
        return false;
      if (static_cast<int32_t>(stored.size()) > width) return false;
    }
  }
  if (!values->PutField(text, description->fieldNumber)) return false;
  RepositionBrowsers(false);
  return true;
}

// ---- type-ahead

void tDescriptorBrowserClient::ResetTypeAhead() {
  // A search moves the grid, and a reset set off by that move would wipe the text being searched
  // for.
  if (!searching_) searchText_ = "";
}

void tDescriptorBrowserClient::SearchByTyping(uint32_t character, int32_t record, int32_t field,
                                              tBrowser* browser) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (!description || !table_) return;
  if (!description->typeAhead) {
    SearchOtherField(record, field);
    return;
  }
  const uint32_t now = gui_clock_now();
  // The unsigned difference stays right when the clock wraps: a last key at 0xFFFFFFF0 and now at
  // 100 give 116.
  if (now - lastKeyTime_ > kSearchPause) searchText_ = "";
  tWaitCursor wait;
  std::string typed;
  utf8_encode(char_upper(static_cast<char32_t>(character)), typed);
  if (description->type == 'L') typed.assign(1, typed == "Y" ? 'T' : 'F');
  searching_ = true;
  const tString before = searchText_;
  searchText_ += typed.c_str();
  bool stopped = false;
  const bool found = SearchFrom(record, description->fieldNumber, browser, stopped);
  if (found || stopped) {
    lastKeyTime_ = now;
  } else {
    searchText_ = before;
    // After A, a second A first looks for AA. On a miss the text is A again and equals the typed
    // letter, so the search goes on from the next record instead of finding the present one.
    if (std::string(searchText_.Str()) == typed) {
      // The same letter again: on to the next record that starts with it.
      int32_t next = table_->Skip(record, 1);
      if (next <= 0) next = table_->First();
      SearchFrom(next, description->fieldNumber, browser, stopped);
    }
    lastKeyTime_ = now - kFailedShift;
  }
  searching_ = false;
}

bool tDescriptorBrowserClient::SearchFrom(int32_t record, int32_t fieldNumber, tBrowser* browser,
                                          bool& stopped) {
  stopped = false;
  if (record == -1 || record == 0 || searchText_.IsEmpty()) return false;
  const std::string wanted = searchText_.Str();
  const int32_t characters = char_count(wanted);
  const HWND window = browser ? browser->GetHandle() : nullptr;
  int32_t current = record;
  int32_t compared = 0;
  tString value;
  while (true) {
    // Each row is fetched apart from the cache, so a long search leaves the cached record
    // descriptor alone.
    tRef<tDescriptor> row(table_->GetItem(current));
    value = "";
    if (row) row->GetField(value, fieldNumber);
    std::string_view text(value.Str(), static_cast<size_t>(value.Length()));
    const size_t start = text.find_first_not_of(' ');
    text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    // Leading blanks are ignored and case does not matter: with AB wanted, a value of two blanks
    // and abc is cut to ab and raised to AB. The wanted text is already in upper case.
    if (text_upper(first_chars(text, characters)) == wanted) {
      if (browser) browser->GoToRecord(current);
      return true;
    }
    if (++compared % kRecordsPerPoll == 0) {
      // Only a key press waiting for the grid stops the search; it stays queued for the grid,
      // and every other message (paint, timers, quit) stays where it is.
      MSG message{};
      // A pending quit is answered whatever the filter: only a real key press counts.
      if (window && PeekMessageA(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
          message.message == WM_KEYDOWN) {
        stopped = true;
        return false;
      }
    }
    int32_t next = table_->Skip(current, 1);
    if (next <= 0) next = table_->First();
    // Coming back to the starting record ends the search after one full round; a table without
    // records ends it as well.
    if (next <= 0 || next == record) return false;
    current = next;
  }
}
