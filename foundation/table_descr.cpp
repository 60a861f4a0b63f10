/*
 * Opens a table through the engine and moves, seeks, filters and maintains it, leaving failures as
 * codes in last_error(). Descriptors can form a chain of parents: the root holds the engine table,
 * while each descriptor has its own tag, filter and span. The root's generation_ rises whenever
 * tag pointers may have gone out of date, and GetBaseHandle compares it with the descriptor's
 * boundGeneration_ to bind tag and filter again. Methods therefore fetch the table through
 * GetBaseHandle before they use tag_ or filter_. The engine table has one current record and one
 * selected tag for the whole chain, so movements put their own tag in place first.
 */
#include "foundation/table_descr.h"

#include <time.h>

#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "platform/xbase/context.h"
#include "platform/xbase/table.h"

namespace {

// Numbers start at 1. Attach uses them as the engine alias, so two descriptors that open the same
// file get different aliases.
int32_t next_table_serial() {
  static int32_t counter = 0;
  return ++counter;
}

tXbContext* engine() {
  return tCodeBase::Instance()->Context();
}

// The table's files are named in capitals; the folders keep the spelling they were given. A
// folder written in capitals would be looked up case-insensitively, level by level, every time
// one of the table's files is asked for: a listing of every folder above the table per look-up.
tTmpStr table_file_name(const tStr& fileName) {
  // For example, data/Sub/cust.dbf becomes data/Sub/CUST.DBF.
  const tFileName name(fileName);
  return tString(name.GetPath()).Concat(tString(name.GetFileName()).Upper());
}

}  // namespace

// ---- errors

void tTableDescr::StoreError(tDbErrorCode code, tDbErrorCode fallback) {
  // A kDbOk code gives way to the fallback, so a failure for which the engine has set no code is
  // still recorded as an error.
  last_error().Set(code != kDbOk ? code : fallback);
}

tDbErrorCode tTableDescr::MapCode(int32_t answer) {
  return tCodeBase::Instance()->MapCode(answer);
}

tDbErrorCode tTableDescr::LastError() {
  return tCodeBase::Instance()->LastError();
}

void tTableDescr::NotOpen() {
  last_error().Set(kDbErrBof);
}

// ---- construction

tTableDescr::tTableDescr(const tStr& fileName, bool openNow, bool withProductionIndex) {
  fileName_ = table_file_name(fileName);
  Init();
  if (openNow) Open(withProductionIndex);
}

tTableDescr::tTableDescr(const tStr& fileName, tDescriptor* fields, tDescriptor* tags) {
  fileName_ = table_file_name(fileName);
  Init();
  Create(fields, tags);
}

tTableDescr::tTableDescr(tTableDescr* parent) {
  fileName_ = parent->fileName_;
  // Has to come before parent_ is set, as Init clears it. During Init the object is its own root
  // with no table, so the filter is only noted; the SetFilter call below binds it.
  Init();
  parent_ = parent;
  parent_->AddRef();
  SetFilter(filter_);  // binds the active filter to the shared table
}

void tTableDescr::Init() {
  serial_ = next_table_serial();
  handle_ = nullptr;
  parent_ = nullptr;
  tag_ = nullptr;
  tagName_.clear();
  filter_ = nullptr;
  MarkSpanStale();
  // HideDeleted returns early when the state does not change, so the flag must be false here for
  // the call below to install ownFilter_.
  hideDeleted_ = false;
  ownFilter_ = tXbFilter{};
  ownFilter_.callback = &tTableDescr::hide_deleted_filter;
  ownFilter_.data = this;
  tTableDescr::HideDeleted(true);
  changed_ = false;
}

tTableDescr::~tTableDescr() {
  // Only a root closes the engine table. A child gives back its reference, and the table stays
  // open for the others in the chain.
  if (parent_ == nullptr) {
    if (handle_ != nullptr) Close();
  } else {
    parent_->Release();
  }
}

tTableDescr* tTableDescr::Root() {
  tTableDescr* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root;
}

const tTableDescr* tTableDescr::Root() const {
  const tTableDescr* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root;
}

// Returns the root's table, or null when closed, after catching up with changes. Say a child was
// bound at generation 1 and the root was closed and reopened: Attach ran twice, the root is at 3,
// and the child's next call binds once and notes 3. While the table is closed the mismatch stays,
// so the binding waits for the next open.
tXbTable* tTableDescr::GetBaseHandle() {
  tTableDescr* root = Root();
  tXbTable* table = root->handle_;
  if (table != nullptr && boundGeneration_ != root->generation_) {
    // The root was (re)opened since this descriptor last used it: find the tag again by name and
    // bind the filter to the table now open.
    boundGeneration_ = root->generation_;
    tag_ = tagName_.empty() ? nullptr : table->TagByName(tagName_);
    // A tag missing from the table now open is forgotten for good: a later open that has it again
    // does not bring the selection back.
    if (tag_ == nullptr) tagName_.clear();
    if (filter_ != nullptr) filter_->SetUp(table, filter_->callback, filter_->data);
  }
  return table;
}

bool tTableDescr::IsOpen() const {
  return Root()->handle_ != nullptr;
}

// ---- opening and closing

bool tTableDescr::Open(bool withProductionIndex) {
  // A child reopens the root's table, which affects every descriptor in the chain.
  if (parent_ != nullptr) return Root()->Open(withProductionIndex);
  // Open on an open table is a reopen, as CreateIndex uses it to load the new index.
  if (handle_ != nullptr && !Close()) return false;
  tXbContext* context = engine();
  if (context == nullptr) {
    StoreError(kDbErrOpen);
    return false;
  }
  // The index is asked for only when a .CDX file of the table's name is there, so a table without
  // one opens with the option off.
  bool wantIndex = false;
  if (withProductionIndex) {
    tFileName index;
    tFileName name(fileName_);
    index.MakePath(name.GetPath(), name.GetName(), ".CDX");
    wantIndex = index.FileExists();
  }
  const bool savedOption = context->openProductionIndex;
  context->openProductionIndex = wantIndex;
  tXbTable* table = context->OpenTable(fileName_.Str());
  // The option belongs to the context and not to this table, so it is put back before the result
  // is looked at, on failure too.
  context->openProductionIndex = savedOption;
  if (table == nullptr) {
    StoreError(LastError(), kDbErrOpen);
    return false;
  }
  Attach(table);
  changed_ = false;
  return true;
}

void tTableDescr::Attach(tXbTable* handle) {
  if (parent_ != nullptr) return;
  handle_ = handle;
  tag_ = nullptr;
  // The root itself loses its tag at each attach. Children keep their tagName_ and find the tag
  // again in GetBaseHandle.
  tagName_.clear();
  // Rises on closing as well, so that a pointer from the old table is not taken for a current one
  // after the next open.
  ++generation_;
  if (handle != nullptr) {
    handle->SetAlias(tString(static_cast<long>(serial_)).Str());
    MarkSpanStale();
    GetBaseHandle();  // binds the active filter
  }
}

bool tTableDescr::Close() {
  if (parent_ != nullptr) return Root()->Close();
  if (handle_ == nullptr) return true;
  const int32_t answer = engine()->CloseTable(handle_);
  // The handle is given up even when the engine reports a failure. After a failed Close the table
  // counts as closed, and a second Close returns true.
  Attach(nullptr);
  if (answer == kXbOk) return true;
  StoreError(LastError(), kDbErrClose);
  return false;
}

tTmpStr tTableDescr::DbfName() const {
  tFileName name(fileName_);
  tFileName result;
  result.MakePath(name.GetPath(), name.GetName(), ".DBF");
  return tTmpStr(result);
}

// ---- movements

tXbTable* tTableDescr::SelectCurrentTag() {
  tXbTable* table = GetBaseHandle();
  // Another descriptor of the chain may have left its own tag selected in the shared table.
  if (table != nullptr) table->SelectTag(tag_);
  return table;
}

// This and the other Filter methods use the table without a null check, so callers must first make
// sure that it is open. A filter block does the movement itself when one is set; otherwise the
// table moves unfiltered.
int32_t tTableDescr::FilterTop() {
  tXbTable* table = SelectCurrentTag();
  return filter_ ? filter_->Top() : table->Top();
}

int32_t tTableDescr::FilterBottom() {
  tXbTable* table = SelectCurrentTag();
  return filter_ ? filter_->Bottom() : table->Bottom();
}

int32_t tTableDescr::FilterSkip(int32_t count) {
  tXbTable* table = SelectCurrentTag();
  return filter_ ? filter_->Skip(count) : table->Skip(count);
}

int32_t tTableDescr::FilterSeek(const std::string& key) {
  tXbTable* table = SelectCurrentTag();
  return filter_ ? filter_->SeekText(key) : table->SeekText(key);
}

int32_t tTableDescr::FilterSeekNumber(double key) {
  tXbTable* table = SelectCurrentTag();
  return filter_ ? filter_->SeekNumber(key) : table->SeekNumber(key);
}

int32_t tTableDescr::Go(int32_t record) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return kXbBof;
  // A record that is already current needs no engine call. A deleted one does not take this
  // shortcut, so that the active filter gets to judge it.
  if (record > 0 && table->RecordNumber() == record && !table->IsAppending() && !table->IsEof() &&
      !table->IsDeleted()) {
    return kXbOk;
  }
  return filter_ ? filter_->Go(record) : table->Go(record);
}

int32_t tTableDescr::Count() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  // Asked of the table and not of the filter, so the number can be higher than the count of
  // records a walk with First and Skip visits.
  const int32_t count = table->RecordCount();
  if (count < 0) {
    StoreError(LastError());
    return -1;
  }
  return count;
}

int32_t tTableDescr::First() {
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return -1;
  }
  const int32_t answer = FilterTop();
  if (answer == kXbOk) return GetBaseHandle()->RecordNumber();
  // Reaching the end just means there is no record to show: -1 without an error. Callers tell an
  // empty table from a failure by last_error(), as Restructure does after its walk.
  if (answer != kXbEof) StoreError(MapCode(answer));
  return -1;
}

int32_t tTableDescr::Last() {
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return -1;
  }
  const int32_t answer = FilterBottom();
  if (answer == kXbOk) return GetBaseHandle()->RecordNumber();
  if (answer != kXbEof) StoreError(MapCode(answer));
  return -1;
}

int32_t tTableDescr::Skip(int32_t record, int32_t count) {
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return -1;
  }
  // The shared table may stand on any record, so each step starts by going back to the one given.
  const int32_t went = Go(record);
  if (went != kXbOk) {
    StoreError(MapCode(went));
    return -1;
  }
  // A count of 0 only checks that the record can be reached.
  if (count == 0) return record;
  const int32_t answer = FilterSkip(count);
  if (answer == kXbOk) return GetBaseHandle()->RecordNumber();
  // Running off either end is the normal end of a walk and stores no error.
  if (answer != kXbEof && answer != kXbBof) StoreError(MapCode(answer));
  return -1;
}

int32_t tTableDescr::SkipBack(int32_t record, int32_t count) {
  return Skip(record, -count);
}

tTmpStr tTableDescr::ItemText(int32_t) {
  return tTmpStr();
}

// Items here are records and handles are record numbers, so finding a text means seeking it as a
// key in the current tag.
int32_t tTableDescr::FindText(const tStr& text) {
  return SeekText(text);
}

tDescriptor* tTableDescr::GetItem(int32_t record) {
  // -1 is the "no record" answer of First, Last, Skip and the seeks, so their result can be passed
  // straight in. Other numbers are not checked here.
  if (record == -1) return nullptr;
  return new tRecordDescr(this, record);
}

bool tTableDescr::DeleteAt(int32_t record) {
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return false;
  }
  if (record < 0) {
    StoreError(kDbErrParameter);
    return false;
  }
  const int32_t went = Go(record);
  if (went != kXbOk) {
    StoreError(MapCode(went));
    return false;
  }
  // Hiding the first or last record shifts the ends of the span.
  MarkSpanStale();
  // The record is only marked and stays in the file until Pack; the hide-deleted filter skips it
  // meanwhile.
  const int32_t answer = GetBaseHandle()->MarkDeleted();
  if (answer != kXbOk) {
    StoreError(MapCode(answer));
    return false;
  }
  SetChanged();
  return true;
}

int32_t tTableDescr::Append() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  MarkSpanStale();
  const int32_t answer = table->AppendBlank();
  // Set before the answer is checked, so a failed append counts as a change too.
  SetChanged();
  if (answer == kXbOk) return table->RecordNumber();
  StoreError(MapCode(answer));
  return -1;
}

bool tTableDescr::Flush() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return true;
  const int32_t answer = table->Flush();
  if (answer == kXbOk) return true;
  StoreError(MapCode(answer));
  return false;
}

// ---- positions as fractions

void tTableDescr::ComputeSpan() {
  // A negative width asks for this computation. Starting from 0 means that an empty table, which
  // returns early, is not walked again on every call. The walk leaves the table on another record.
  spanStart_ = 0.0f;
  spanWidth_ = 0.0f;
  const int32_t first = First();
  if (first == -1) return;
  spanStart_ = static_cast<float>(GetBaseHandle()->Position());
  const int32_t last = Last();
  if (last == -1) return;
  // With the first visible record at 0.2 and the last at 0.8, the start is 0.2 and the width 0.6.
  spanWidth_ = static_cast<float>(GetBaseHandle()->Position()) - spanStart_;
}

float tTableDescr::RatioFromPos(int32_t record) {
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return -1.0f;
  }
  if (record < 0) return -1.0f;
  const int32_t went = Go(record);
  if (went != kXbOk) {
    StoreError(MapCode(went));
    return -1.0f;
  }
  const double position = SelectCurrentTag()->Position();
  if (position < 0.0) {
    StoreError(LastError());
    return -1.0f;
  }
  // Without a filter the engine's fraction of the whole table is already the answer.
  if (filter_ == nullptr) return static_cast<float>(position);
  if (spanWidth_ < 0.0f) {
    ComputeSpan();
    // The span walk moved the table; the position was taken before it.
  }
  // The first and last visible records share one position, so there is nothing to divide by; the
  // middle is reported.
  if (spanWidth_ == 0.0f) return 0.5f;
  // Rescales to the visible part: position 0.35 with start 0.2 and width 0.6 gives 0.15 / 0.6 =
  // 0.25.
  return (static_cast<float>(position) - spanStart_) / spanWidth_;
}

int32_t tTableDescr::PosFromRatio(float ratio) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  double fraction = ratio;
  if (filter_ != nullptr) {
    if (spanWidth_ < 0.0f) ComputeSpan();
    // The reverse of RatioFromPos: 0.25 * 0.6 + 0.2 = 0.35.
    fraction = static_cast<double>(ratio) * spanWidth_ + spanStart_;
  }
  const int32_t answer = SelectCurrentTag()->SetPosition(fraction);
  if (answer == kXbOk) return table->RecordNumber();
  if (answer != kXbEof) StoreError(MapCode(answer));
  return -1;
}

// ---- tags, seeks, filters

bool tTableDescr::SelectTag(const tStr& tagName) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return false;
  }
  tXbTag* tag = nullptr;
  // An empty name is valid and deselects the tag. An unknown name fails and leaves the earlier
  // selection in place.
  if (!tagName.IsEmpty()) {
    tag = table->TagByName(tagName.Str());
    if (tag == nullptr) {
      // The engine finds no tag without setting its error word: unknown tag name then.
      StoreError(LastError(), kDbErrTagName);
      return false;
    }
  }
  SetTag(tag);
  // The span was measured in the order of the previous tag.
  MarkSpanStale();
  return true;
}

int32_t tTableDescr::SeekText(const tStr& key) {
  tXbTable* table = GetBaseHandle();
  // Converted whatever the conversion switch says, as keys are built from program texts.
  std::string stored = key.Str();
  // A closed table passes through here with the key unchanged, and SeekTextEx then records the
  // error. A false answer from the conversion ends the search without a seek.
  if (table != nullptr && !seek_key_to_stored(table_code_page(*table), key.Str(), stored)) return -1;
  bool found = false;
  const int32_t record = SeekTextEx(tString(stored.c_str(), static_cast<int32_t>(stored.size())), found);
  return found ? record : -1;
}

int32_t tTableDescr::SeekNumber(double key) {
  bool found = false;
  const int32_t record = SeekNumberEx(key, found);
  return found ? record : -1;
}

int32_t tTableDescr::SeekTextEx(const tStr& key, bool& found) {
  found = false;
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return -1;
  }
  const int32_t answer = FilterSeek(key.Str());
  if (answer != kXbOk && answer != kXbAfter) return -1;
  found = answer == kXbOk;
  return GetBaseHandle()->RecordNumber();
}

int32_t tTableDescr::SeekNumberEx(double key, bool& found) {
  found = false;
  if (GetBaseHandle() == nullptr) {
    NotOpen();
    return -1;
  }
  const int32_t answer = FilterSeekNumber(key);
  // kXbAfter means the seek stopped on the next higher key. With keys 10, 20 and 30 in an
  // ascending tag, seeking 25 returns the record of 30 with found false, while SeekNumber turns
  // that into -1.
  if (answer != kXbOk && answer != kXbAfter) return -1;
  found = answer == kXbOk;
  return GetBaseHandle()->RecordNumber();
}

void tTableDescr::HideDeleted(bool on) {
  // Without a change nothing is touched, so a filter set through SetFilter stays. A real change
  // replaces whatever filter is active.
  if (hideDeleted_ == on) return;
  hideDeleted_ = on;
  SetFilter(on ? &ownFilter_ : nullptr);
}

int32_t tTableDescr::hide_deleted_filter(void* data) {
  auto* self = static_cast<tTableDescr*>(data);
  // Reads the handle directly: GetBaseHandle could set the filter up again while the filter is
  // running.
  tXbTable* table = self->Root()->handle_;
  return table != nullptr && table->IsDeleted() ? kXbFilterSkip : kXbFilterKeep;
}

// Returns the previous block so that a caller can restore it. The descriptor keeps only the
// pointer, so the block must live for as long as it is set. On a closed table the binding is left
// to GetBaseHandle.
tXbFilter* tTableDescr::SetFilter(tXbFilter* block) {
  tXbFilter* previous = filter_;
  // Stored before GetBaseHandle runs, so that a pending rebind sets up the new block and not the
  // old one.
  filter_ = block;
  tXbTable* table = GetBaseHandle();
  if (table != nullptr && block != nullptr) block->SetUp(table, block->callback, block->data);
  MarkSpanStale();
  return previous;
}

void tTableDescr::UseBaseFilter() {
  if (hideDeleted_) {
    // HideDeleted(true) alone would return early because the flag is already on. Going off and on
    // puts ownFilter_ back in place of another block. Naming the class keeps an override from
    // being called.
    tTableDescr::HideDeleted(false);
    tTableDescr::HideDeleted(true);
  } else {
    SetFilter(nullptr);
  }
}

tTmpStr tTableDescr::TagName() const {
  return tag_ != nullptr ? tTmpStr(tagName_.c_str()) : tTmpStr();
}

tXbTag* tTableDescr::GetTag() {
  // Called for its rebinding, so that the pointer returned belongs to the table now open.
  GetBaseHandle();
  return tag_;
}

void tTableDescr::SetTag(tXbTag* tag) {
  // Must run before tag_ is set: a pending rebind would replace the new tag with the one found by
  // the old name.
  tXbTable* table = GetBaseHandle();
  tag_ = tag;
  tagName_ = tag != nullptr ? tag->Name() : std::string();
  if (table != nullptr) table->SelectTag(tag_);
}

// ---- maintenance and changed flags

bool tTableDescr::Pack() {
  if (!IsOpen() && !Open(true)) return false;
  MarkSpanStale();
  tXbTable* table = GetBaseHandle();
  int32_t answer = table->Pack();
  // The memo file is compressed only after the records were packed.
  if (answer == kXbOk) answer = table->CompressMemo();
  // Raised on failure too, since the tags may already have been rebuilt. Packing also renumbers
  // records, so record numbers from before no longer hold.
  Root()->generation_++;  // tags are found again by name
  if (answer != kXbOk) {
    StoreError(MapCode(answer));
    return false;
  }
  SetChanged();
  return true;
}

bool tTableDescr::Reindex() {
  if (!IsOpen() && !Open(true)) return false;
  MarkSpanStale();
  const int32_t answer = GetBaseHandle()->Reindex();
  Root()->generation_++;
  if (answer != kXbOk) {
    StoreError(MapCode(answer));
    return false;
  }
  SetChanged();
  return true;
}

bool tTableDescr::IsChanged() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return false;
  if (table->DataWritten() || table->RecordChanged() || changed_) return true;
  // A change made through a sibling marks the sibling and their common parent, so it is seen by
  // asking upwards.
  return parent_ != nullptr ? parent_->IsChanged() : false;
}

void tTableDescr::SetChanged() {
  for (tTableDescr* descr = this; descr != nullptr; descr = descr->parent_) {
    if (descr->IsOpen()) descr->changed_ = true;
  }
}

// ---- field facts

int32_t tTableDescr::FieldNumber(const tStr& name) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return -1;
  const int32_t number = table->FieldNumber(name.Str());
  // An unknown name gives -1 without an error; Restructure relies on this to leave fields new to
  // the table blank.
  return number > 0 ? number : -1;
}

tTmpStr tTableDescr::FieldName(int32_t number) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return tTmpStr();
  }
  // Field numbers start at 1. For a number the engine does not know, this gives an empty text,
  // FieldType a space and FieldLen -1, each with an error stored.
  const tXbField* field = table->FieldByNumber(number);
  if (field == nullptr) {
    StoreError(LastError(), kDbErrFieldName);
    return tTmpStr();
  }
  return tTmpStr(field->Name().c_str());
}

char tTableDescr::FieldType(int32_t number) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return ' ';
  }
  const tXbField* field = table->FieldByNumber(number);
  if (field == nullptr) {
    StoreError(LastError(), kDbErrFieldName);
    return ' ';
  }
  return field->Type();
}

int32_t tTableDescr::FieldLen(int32_t number) {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  const tXbField* field = table->FieldByNumber(number);
  if (field == nullptr) {
    StoreError(LastError(), kDbErrFieldName);
    return -1;
  }
  return field->Length();
}

int32_t tTableDescr::FieldCount() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  return table->FieldCount();
}

tTmpStr tTableDescr::GetLastFieldValue(const tStr& tagName, const tStr& fieldName, bool hideDeleted) {
  tXbTag* savedTag = GetTag();
  const bool savedHide = hideDeleted_;
  // Hiding and tag are changed for this one look-up and put back below; the current record is not.
  HideDeleted(hideDeleted);
  tString value;
  if (SelectTag(tagName)) {
    const int32_t last = Last();
    if (last != -1) {
      tRef<tDescriptor> record(GetItem(last));
      // An unknown tag, a table with no visible record and an unreadable field all end in an empty
      // text.
      if (!record->GetField(value, record->FindText(fieldName))) value = "";
    }
  }
  HideDeleted(savedHide);
  SetTag(savedTag);
  return tTmpStr(value);
}

// ---- locks

bool tTableDescr::Lock() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return false;
  }
  tXbContext& context = table->Context();
  const int32_t savedAttempts = context.lockAttempts;
  // One attempt only, so that Lock answers at once and LockWait decides about waiting. The setting
  // belongs to the context, so it is restored right after the call.
  context.lockAttempts = 1;
  const int32_t answer = table->Lock();
  context.lockAttempts = savedAttempts;
  if (answer == kXbOk) return true;
  StoreError(MapCode(answer));
  return false;
}

bool tTableDescr::Unlock() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) return false;
  const int32_t answer = table->Unlock();
  if (answer == kXbOk) return true;
  StoreError(MapCode(answer));
  return false;
}

// The first try comes before retries is looked at: LockWait(0.25, 3) tries up to four times with
// three pauses of 250 ms, and 0 retries means a single try.
bool tTableDescr::LockWait(float seconds, int32_t retries) {
  const long milliseconds = static_cast<long>(seconds * 1000.0f);
  while (!Lock()) {
    if (retries <= 0) return false;
    --retries;
    // The nanosecond part must stay below one second, hence the split: 1500 ms becomes 1 s and
    // 500000000 ns.
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
  }
  return true;
}

// ---- structure

tFieldsDescr* tTableDescr::GetFieldsDescr() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return nullptr;
  }
  // The list is a copy of the structure: edits to it leave the table alone until it is passed to
  // Create or Restructure. No reference is taken here, so the caller has to hold the result.
  auto* fields = new tFieldsDescr;
  for (int32_t number = 1; number <= table->FieldCount(); ++number) {
    const tXbField* field = table->FieldByNumber(number);
    fields->AddField(field->Name().c_str(), field->Type(), field->Length(), field->Decimals());
  }
  return fields;
}

tIndexesDescr* tTableDescr::GetIndexesDescr() {
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return nullptr;
  }
  auto* tags = new tIndexesDescr;
  // The walk starts from null and hands over each tag to get the next. A table without tags gives
  // an empty list; null is returned only when the table is not open.
  for (const tXbTag* tag = table->NextTag(nullptr); tag != nullptr; tag = table->NextTag(tag)) {
    tags->AddTag(tag->Name().c_str(), tag->Expression().c_str(), tag->Filter().c_str(), tag->IsUnique(),
                 tag->IsDescending());
  }
  return tags;
}
