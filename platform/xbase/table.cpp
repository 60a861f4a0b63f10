/*
 * Keeps a table's data file, memo file and index files in step behind one current record. Movement
 * loads a record into buffer_ with an untouched copy in stored_; edits change buffer_ and
 * pendingMemos_, and the next movement, flush or lock sends them through WriteRecord, which
 * updates keys first, then memos, then the record itself. With a tag selected, movement goes
 * through cursor_, and cursorSynced_ tells whether that cursor stands at the current record. A new
 * record takes StartAppend, the edits, then Append. Pack and CompressMemo build new files beside
 * the old ones and exchange them under a journal, which OpenFiles completes if a crash cut it
 * short.
 */
#include "platform/xbase/table.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/os/file_swap.h"
#include "platform/text/code_page.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/expression_value.h"

namespace {

// Trailing blanks and letter case do not count, so "CUST  " matches "cust". The sizes are compared
// first because strncasecmp is given one length for both.
bool same_name(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') {
    a.remove_suffix(1);
  }
  while (!b.empty() && b.back() == ' ') {
    b.remove_suffix(1);
  }
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A field name as the table's name map keys it: without trailing blanks, letters folded as
// same_name compares them.
std::string_view without_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') {
    name.remove_suffix(1);
  }
  return name;
}

// Field names are ASCII: A to Z taken as a to z, every other byte as it is.
unsigned char folded(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// What identifies a file's content on disk: device, inode, size and modification time.
std::string file_stamp(const std::string& path) {
  struct stat info {};
  // A file that cannot be examined gives an empty stamp, which differs from the stamp of any file
  // that can, since those contain colons.
  if (::stat(path.c_str(), &info) != 0) {
    return std::string();
  }
  char text[128];
  // The longest values take 104 characters with their separators, so 128 bytes hold them. The
  // nanoseconds let two writes within one second still give different stamps.
  std::snprintf(text, sizeof text, "%llu:%llu:%lld:%lld.%09ld", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
  return text;
}

// A dot counts only after the last separator: "data.d/cust" has no extension, "data.d/cust.idx"
// has one.
bool has_extension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// The slash stays on the result so that a file name can be appended directly. A bare file name
// gives an empty folder, which leaves the joined path relative.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The records of a table, read one at a time from the data file, for tag builds.
class tXbRecordSourceOfTable : public tXbRecordSource {
 public:
  explicit tXbRecordSourceOfTable(tXbTable& table)
      : table_(&table), image_(table.dbf_->RecordLength(), ' ') {}

  uint32_t RecordCount() override { return static_cast<uint32_t>(table_->RecordCount()); }

  // The record returned is a view over image_, and the next call overwrites both, so it must be
  // used before then. Rebuilding the view also drops the memo texts cached for the record before.
  // The null pending memos make the keys come from the files, not from unsaved edits.
  const tXbExprRecord* ReadRecord(uint32_t recordNumber, int32_t& error) override {
    error = table_->dbf_->ReadRecord(static_cast<int32_t>(recordNumber), image_.data());
    if (error != kXbOk) {
      return nullptr;
    }
    view_.emplace(*table_, image_.data(), nullptr, static_cast<int32_t>(recordNumber));
    return &*view_;
  }

 private:
  tXbTable* table_;
  std::vector<char> image_;
  std::optional<tXbRecordView> view_;
};

// A plain field is a slice of the record image. A memo's text is looked for in the pending edits,
// then in this view's cache, then in the memo file, so a key computed before a memo is written
// already sees its new text.
std::string_view tXbRecordView::FieldBytes(int32_t fieldIndex) const {
  const tXbField* field = table_->FieldAt(fieldIndex);
  if (field == nullptr) {
    return std::string_view();
  }
  if (!field->HasMemo()) {
    return std::string_view(image_ + field->Offset(), static_cast<std::size_t>(field->Length()));
  }
  if (pendingMemos_ != nullptr) {
    const auto pending = pendingMemos_->find(fieldIndex);
    if (pending != pendingMemos_->end()) {
      return pending->second;
    }
  }
  auto cached = memoCache_.find(fieldIndex);
  if (cached == memoCache_.end()) {
    std::string text;
    // A memo that cannot be read counts as empty here instead of failing the caller. The empty
    // text is cached as well, so one view asks the memo file once per field.
    if (table_->ReadMemo(fieldIndex, image_, text) != kXbOk) {
      text.clear();
    }
    cached = memoCache_.emplace(fieldIndex, std::move(text)).first;
  }
  return cached->second;
}

// dbf_ is made at once, open or not, so the methods ask File().IsOpen() instead of testing the
// pointer.
tXbTable::tXbTable(tXbContext& context) : context_(&context), dbf_(std::make_unique<tXbDbfFile>()) {}

// The code CloseFiles returns is lost here, so a caller who must know whether the last record
// reached the disk closes the files itself beforehand.
tXbTable::~tXbTable() {
  CloseFiles();
}

int32_t tXbTable::Fail(int32_t code) const {
  return context_->Fail(code);
}

std::string tXbTable::MemoFileName() const {
  return memo_ ? memo_->Path() : std::string();
}

std::string tXbTable::ProductionIndexPath() const {
  return xb_sibling_path(dbf_->Path(), ".CDX");
}

// fields_ counts from 0 and fieldNumbers_ from 1, which leaves 0 free for FieldNumber to mean "not
// found". The earlier field objects are destroyed, so a field pointer handed out before does not
// survive a reopen.
void tXbTable::BuildFields() {
  fields_.clear();
  fieldNumbers_.clear();
  const std::vector<tXbFieldLayout>& layout = dbf_->Header().fields;
  for (std::size_t index = 0; index < layout.size(); ++index) {
    fields_.push_back(std::make_unique<tXbField>(*this, static_cast<int32_t>(index), layout[index]));
    // The first of two fields of one name is the one found.
    fieldNumbers_.emplace(fields_.back()->Name(), static_cast<int32_t>(index + 1));
  }
  ResetRecordState();
}

// Record number 0 with eof_ and bof_ both false is the state before any movement, and SkipInTag
// and Position treat it apart from the end of the table. The buffer takes its length from dbf_, so
// this must run after dbf_ has its final header.
void tXbTable::ResetRecordState() {
  buffer_.assign(dbf_->RecordLength(), ' ');
  stored_ = buffer_;
  pendingMemos_.clear();
  recordNumber_ = 0;
  eof_ = bof_ = false;
  recordChanged_ = false;
  appending_ = false;
}

int tXbTable::IndexCodePage() const {
  return code_page_of_dbf_mark(CodePageMark());
}

std::vector<tXbExprField> tXbTable::ExprFields() const {
  std::vector<tXbExprField> result;
  for (const auto& field : fields_) {
    result.push_back(tXbExprField{field->Name(), field->Type(), field->Length(), field->Decimals()});
  }
  return result;
}

int32_t tXbTable::OpenFiles(const std::string& dataPath, bool withProductionIndex) {
  // A swap of the table's files that a crash cut short is completed before anything is read; a
  // table whose swap cannot be completed is not opened, so no file is read through another's.
  if (recover_file_swap(xb_swap_journal_path(dataPath)) == tFileSwapRecovery::kFailed) {
    return kXbErrOpen;
  }
  // A data file already open under that name (Restructure hands in the new one, locked) is kept.
  int32_t result = dbf_->File().IsOpen() && dbf_->Path() == dataPath ? kXbOk : dbf_->Open(dataPath);
  if (result != kXbOk) {
    return result;
  }
  // The fields must stand before an index file is opened, because ExprFields lists them from
  // fields_.
  BuildFields();
  if (dbf_->Header().HasMemoField()) {
    const std::string memoPath = xb_sibling_path(dataPath, ".FPT");
    memo_ = std::make_unique<tXbMemoFile>();
    result = memo_->Open(memoPath);
    // A table with memo fields does not open without its memo file: the data file is closed again
    // and the memo file's code returned.
    if (result != kXbOk) {
      memo_.reset();
      dbf_->Close();
      return result;
    }
  }
  if (withProductionIndex) {
    const std::string indexPath = ProductionIndexPath();
    if (xb_file_exists(indexPath)) {
      int32_t error = kXbOk;
      std::unique_ptr<tXbIndexFile> file =
          tXbIndexFile::Open(indexPath, ExprFields(), error, IndexCodePage());
      // An index file that cannot be read counts as missing: the caller rebuilds it.
      if (file) {
        AdoptIndexFile(std::move(file), true);
      }
    }
  }
  return kXbOk;
}

int32_t tXbTable::CreateFiles(const std::string& dataPath, const std::vector<tXbFieldInfo>& fields,
                              const std::vector<tXbTagInfo>& tags) {
  std::vector<tXbFieldLayout> layout;
  uint32_t recordLength = 0;
  // The layout is worked out before any file is touched, so a field list that is refused leaves
  // the disk as it was.
  int32_t result = xb_layout_fields(fields, layout, recordLength);
  if (result != kXbOk) {
    return result;
  }
  const bool safety = (context_->indexCreateOptions & kXbCreateSafety) != 0;
  if (safety && xb_file_exists(dataPath)) {
    return kXbNoCreate;
  }
  const bool withMemo =
      std::any_of(layout.begin(), layout.end(), [](const tXbFieldLayout& f) { return f.type == 'M'; });
  result = dbf_->Create(dataPath, layout, recordLength, withMemo, 0);
  if (result != kXbOk) {
    return result;
  }
  BuildFields();
  if (withMemo) {
    memo_ = std::make_unique<tXbMemoFile>();
    result = memo_->Create(xb_sibling_path(dataPath, ".FPT"));
    // A data file without the memo file its fields need could not be opened again, so it is
    // removed too.
    if (result != kXbOk) {
      memo_.reset();
      dbf_->Close();
      xb_remove_file(dataPath);
      return result;
    }
  }
  const std::string indexPath = ProductionIndexPath();
  if (!tags.empty()) {
    // The empty name stands for the production index, which ResolveIndexPath places beside the
    // data file.
    if (CreateIndexFile(std::string_view(), tags) == nullptr) {
      result = context_->ErrorCode() < 0 ? context_->ErrorCode() : kXbErrIndexFile;
      // The name is taken before CloseFiles, which resets memo_ and would leave nothing to say
      // which file to remove.
      const std::string memoPath = MemoFileName();
      CloseFiles();
      xb_remove_file(dataPath);
      if (!memoPath.empty()) {
        xb_remove_file(memoPath);
      }
      return result;
    }
  } else if (!safety && xb_file_exists(indexPath)) {
    // A production index left from an earlier table of that name does not describe this one.
    xb_remove_file(indexPath);
  }
  return kXbOk;
}

// Closing goes on after an error, so that no file stays open, and the first error is the one
// returned. The order matters: the record is written while all files are open, the index files are
// flushed before they are dropped, and the lock goes before the descriptor it needs is closed.
int32_t tXbTable::CloseFiles() {
  int32_t result = kXbOk;
  auto keep = [&result](int32_t code) {
    if (result == kXbOk && code != kXbOk) {
      result = code;
    }
  };
  if (dbf_->File().IsOpen()) {
    // WriteRecord does nothing while a record is being appended, so an append that was started but
    // not finished is given up here.
    keep(WriteRecord());
    appending_ = false;
  }
  // The cursor and the selected tag point into the index files, so they go before indexFiles_ is
  // cleared.
  cursor_.reset();
  selectedTag_ = nullptr;
  cursorSynced_ = false;
  for (auto& file : indexFiles_) {
    keep(file->Flush());
  }
  indexFiles_.clear();
  indexStamps_.clear();
  if (memo_) {
    memo_->Close();
    memo_.reset();
  }
  if (lock_.Held()) {
    // The data file is flushed while the lock is still held, so that the next process to take the
    // lock reads what was written here.
    keep(dbf_->Flush());
    keep(lock_.Release(dbf_->File().Descriptor()));
  }
  keep(dbf_->Close());
  fields_.clear();
  fieldNumbers_.clear();
  return result;
}

tXbIndexFile* tXbTable::IndexFileAt(int32_t index) const {
  if (index < 0 || index >= IndexFileCount()) {
    return nullptr;
  }
  return indexFiles_[static_cast<std::size_t>(index)].get();
}

// An empty name asks for the index file that bears the table's own base name.
tXbIndexFile* tXbTable::IndexFileByName(std::string_view name) const {
  const std::string wanted = name.empty() ? xb_base_name(dbf_->Path()) : xb_base_name(name);
  for (const auto& file : indexFiles_) {
    if (same_name(file->Name(), wanted)) {
      return file.get();
    }
  }
  return nullptr;
}

// For a table in "/data/", the name "byname" becomes "/data/byname.CDX". A name with a separator
// is not moved to the table's folder, and one with an extension keeps it.
std::string tXbTable::ResolveIndexPath(std::string_view name) const {
  if (name.empty()) {
    return ProductionIndexPath();
  }
  std::string path(name);
  if (path.find_first_of("/\\") == std::string::npos) {
    path = folder_of(dbf_->Path()) + path;
  }
  if (!has_extension(path)) {
    path += ".CDX";
  }
  return xb_native_path(path);
}

int32_t tXbTable::AdoptIndexFile(std::unique_ptr<tXbIndexFile> file, bool checkCount) {
  tXbIndexFile* adopted = file.get();
  indexFiles_.push_back(std::move(file));
  // indexStamps_ runs parallel to indexFiles_, one stamp at the same position for each file, so
  // whatever adds or erases in one must do so in the other.
  indexStamps_.push_back(file_stamp(adopted->Path()));
  if (checkCount) {
    // A file marked behind, or a tag that takes every record but counts other than the table,
    // was left by an interrupted run: rebuild the file rather than seek in stale keys.
    if (adopted->Behind() && !dbf_->IsReadOnly()) return ReindexFile(*adopted);
    // Filtered and unique tags may rightly hold fewer keys than the table has records, so their
    // counts prove nothing. A plain tag with 98 keys over 100 records does. One rebuild covers the
    // whole file, so the first such tag ends the search. With a read-only table the file is taken
    // as it is.
    for (int32_t tagIndex = 0; tagIndex < adopted->TagCount(); ++tagIndex) {
      const tXbTag* tag = adopted->TagAt(tagIndex);
      if (tag->Filter().empty() && !tag->IsUnique() &&
          tag->KeyCount() != static_cast<uint32_t>(RecordCount()) && !dbf_->IsReadOnly()) {
        return ReindexFile(*adopted);
      }
    }
  }
  return kXbOk;
}

tXbIndexFile* tXbTable::OpenIndexFile(std::string_view name) {
  const std::string path = ResolveIndexPath(name);
  // A file already open under that path is handed back as it is, so two callers share one object
  // and its unsaved keys.
  for (const auto& file : indexFiles_) {
    if (file->Path() == path) {
      return file.get();
    }
  }
  int32_t error = kXbOk;
  std::unique_ptr<tXbIndexFile> file = tXbIndexFile::Open(path, ExprFields(), error, IndexCodePage());
  if (!file) {
    Fail(error < 0 ? error : kXbErrOpen);
    return nullptr;
  }
  tXbIndexFile* opened = file.get();
  const int32_t result = AdoptIndexFile(std::move(file), true);
  // A failed rebuild is reported through Fail, but the file stays adopted and its pointer is
  // returned, so a non-null result does not prove that the rebuild worked.
  if (result < 0) {
    Fail(result);
  }
  return opened;
}

int32_t tXbTable::CloseIndexFile(tXbIndexFile* file) {
  for (std::size_t index = 0; index < indexFiles_.size(); ++index) {
    if (indexFiles_[index].get() == file) {
      // The cursor works on a tag of this file, so it must be let go before the file is destroyed
      // below.
      if (selectedTag_ != nullptr && &selectedTag_->File() == file) {
        SelectTag(nullptr);
      }
      const int32_t result = file->Flush();
      // The erase destroys the file even when its flush failed, and moves the later files down one
      // position. The caller's pointer is dead from here on.
      indexFiles_.erase(indexFiles_.begin() + static_cast<std::ptrdiff_t>(index));
      indexStamps_.erase(indexStamps_.begin() + static_cast<std::ptrdiff_t>(index));
      return result < 0 ? Fail(result) : result;
    }
  }
  return Fail(kXbErrParameter);
}

tXbIndexFile* tXbTable::CreateIndexFile(std::string_view name, const std::vector<tXbTagInfo>& tags) {
  // The new index is built from the records in the data file, so an edited record has to be
  // written there first.
  int32_t result = WriteRecord();
  if (result < 0) {
    return nullptr;
  }
  const std::string path = ResolveIndexPath(name);
  const bool replace = (context_->indexCreateOptions & kXbCreateSafety) == 0;
  if (!replace && xb_file_exists(path)) {
    Fail(kXbErrCreate);
    return nullptr;
  }
  for (std::size_t index = 0; index < indexFiles_.size(); ++index) {
    // An index file open under the same path is closed before its file on disk is replaced. The
    // loop must end here because the close erases from the vector it walks.
    if (indexFiles_[index]->Path() == path) {
      CloseIndexFile(indexFiles_[index].get());
      break;
    }
  }
  int32_t error = kXbOk;
  std::unique_ptr<tXbIndexFile> file =
      tXbIndexFile::Create(path, tags, ExprFields(), replace, error, IndexCodePage());
  if (!file) {
    Fail(error < 0 ? error : kXbErrCreate);
    return nullptr;
  }
  tXbIndexFile* created = file.get();
  indexFiles_.push_back(std::move(file));
  // The empty stamp holds the position in step with indexFiles_ until ReindexFile puts the real
  // one there.
  indexStamps_.emplace_back();
  result = ReindexFile(*created);
  // The data file's header is marked only once the production index is completely built, so a
  // failed build does not leave the mark set by this call.
  if (result == kXbOk && path == ProductionIndexPath()) result = dbf_->MarkProductionIndex(true);
  if (result != kXbOk) {
    CloseIndexFile(created);
    xb_remove_file(path);
    Fail(result < 0 ? result : kXbErrIndexFile);
    return nullptr;
  }
  return created;
}

// Numbers count from 1, so field 1 is fields_[0]. Zero and numbers past the last field are
// reported as errors.
tXbField* tXbTable::FieldByNumber(int32_t number) {
  if (number < 1 || number > FieldCount()) {
    Fail(kXbErrFieldName);
    return nullptr;
  }
  return fields_[static_cast<std::size_t>(number - 1)].get();
}

tXbField* tXbTable::FieldByName(std::string_view name) {
  const int32_t number = FieldNumber(name);
  if (number < 1) {
    Fail(kXbErrFieldName);
    return nullptr;
  }
  return fields_[static_cast<std::size_t>(number - 1)].get();
}

// Leading blanks are stripped here and trailing ones by the map's hash and comparison, so " name "
// finds NAME. Unlike FieldByName, an unknown name is answered with 0 and no error is raised.
int32_t tXbTable::FieldNumber(std::string_view name) const {
  while (!name.empty() && name.front() == ' ') {
    name.remove_prefix(1);
  }
  const auto found = fieldNumbers_.find(name);
  return found != fieldNumbers_.end() ? found->second : 0;
}

// Names that tFieldNameEqual takes as equal must hash alike, so both ignore trailing blanks and
// fold letters in the same way. A change to one needs the same change in the other, or lookups
// miss names that are there.
std::size_t tXbTable::tFieldNameHash::operator()(std::string_view name) const {
  std::size_t hash = 14695981039346656037ull;  // FNV-1a over the folded letters
  for (char ch : without_trailing_blanks(name)) {
    hash = (hash ^ folded(ch)) * 1099511628211ull;
  }
  return hash;
}

bool tXbTable::tFieldNameEqual::operator()(std::string_view a, std::string_view b) const {
  a = without_trailing_blanks(a);
  b = without_trailing_blanks(b);
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t at = 0; at < a.size(); ++at) {
    if (folded(a[at]) != folded(b[at])) {
      return false;
    }
  }
  return true;
}

// Reads the block number out of the field's bytes in image, then the text from the memo file. The
// image may be any record of this table, not just the current one, and pending edits are not
// looked at.
int32_t tXbTable::ReadMemo(int32_t fieldIndex, const char* image, std::string& text) const {
  text.clear();
  if (fieldIndex < 0 || fieldIndex >= FieldCount()) {
    return kXbErrFieldName;
  }
  const tXbField& field = *fields_[static_cast<std::size_t>(fieldIndex)];
  const char* bytes = image + field.Offset();
  uint64_t block = 0;
  // A four-byte field holds the block number in binary, low byte first: the hex bytes 10 01 00 00
  // give 16 + 256 = 272. Any other length holds decimal digits.
  if (field.Length() == 4) {
    block = static_cast<uint8_t>(bytes[0]) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[1])) << 8) |
            (static_cast<uint32_t>(static_cast<uint8_t>(bytes[2])) << 16) |
            (static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24);
  } else {
    for (int32_t pos = 0; pos < field.Length(); ++pos) {
      const char ch = bytes[pos];
      if (ch >= '0' && ch <= '9') {
        block = block * 10 + static_cast<uint64_t>(ch - '0');
        // Tested after each digit: block is at most 32 bits wide before the next one, so the
        // 64-bit product cannot overflow, however long the field is.
        if (block > 0xFFFFFFFFu) {
          return kXbErrData;
        }
      } else if (ch != ' ' && ch != '\0') {
        return kXbErrData;
      }
    }
  }
  // Block 0, or a field with no digits, means the record has no memo. That is a valid empty text
  // and needs no memo file.
  if (block == 0) {
    return kXbOk;
  }
  if (!memo_) {
    return kXbErrData;
  }
  return memo_->Read(static_cast<uint32_t>(block), text);
}

// This does not set recordChanged_, and WriteRecord does nothing without that flag, so whoever
// stores a text for an existing record must see that the flag is set.
void tXbTable::SetPendingMemo(int32_t fieldIndex, std::string text) {
  pendingMemos_[fieldIndex] = std::move(text);
}

const std::string* tXbTable::PendingMemo(int32_t fieldIndex) const {
  const auto found = pendingMemos_.find(fieldIndex);
  return found == pendingMemos_.end() ? nullptr : &found->second;
}

namespace {

// The reverse of the reading in ReadMemo: 272 becomes the hex bytes 10 01 00 00 in a four-byte
// field, and seven blanks followed by "272" in a ten-byte one. In the text form block 0 leaves the
// field blank.
void put_memo_block(const tXbField& field, char* image, uint32_t block) {
  char* bytes = image + field.Offset();
  if (field.Length() == 4) {
    for (int i = 0; i < 4; ++i) {
      bytes[i] = static_cast<char>((block >> (8 * i)) & 0xFF);
    }
    return;
  }
  std::string text(static_cast<std::size_t>(field.Length()), ' ');
  if (block != 0) {
    const std::string digits = std::to_string(block);
    if (digits.size() <= text.size()) {
      text.replace(text.size() - digits.size(), digits.size(), digits);
    }
  }
  std::memcpy(bytes, text.data(), text.size());
}

}  // namespace

int32_t tXbTable::WriteRecord() {
  // During an append the edits wait for Append. This lets every movement method call WriteRecord
  // first without putting an unfinished record over the one recordNumber_ still names.
  if (!recordChanged_ || appending_) {
    return kXbOk;
  }
  // Edits made at the end of the table or before any movement belong to no record and are dropped
  // without an error.
  if (recordNumber_ < 1 || recordNumber_ > RecordCount()) {
    DropChanges();
    return kXbOk;
  }
  if (dbf_->IsReadOnly()) {
    DropChanges();
    return Fail(kXbErrWrite);
  }
  const uint32_t number = static_cast<uint32_t>(recordNumber_);
  // The keys first: a refusal leaves every file as it was.
  std::size_t updated = 0;
  int32_t result = kXbOk;
  {
    // The old keys come from stored_ and the memos on disk, the new ones from buffer_ and the
    // pending memos. stored_ must therefore stay untouched until all keys are updated.
    const tXbRecordView before(*this, stored_.data(), nullptr, recordNumber_);
    const tXbRecordView after(*this, buffer_.data(), &pendingMemos_, recordNumber_);
    for (; updated < indexFiles_.size(); ++updated) {
      result = indexFiles_[updated]->UpdateRecord(number, before, after);
      if (result != kXbOk) {
        break;
      }
    }
  }
  // Takes the keys back by updating in the opposite direction, for just the files that had
  // accepted the change: if the second of three refuses, updated is 1 and the first alone is
  // undone. Block numbers may already stand in buffer_, but the view asks pendingMemos_ first, so
  // it still gives the texts the keys were made from.
  auto undoKeys = [&]() {
    const tXbRecordView before(*this, stored_.data(), nullptr, recordNumber_);
    const tXbRecordView after(*this, buffer_.data(), &pendingMemos_, recordNumber_);
    for (std::size_t index = 0; index < updated; ++index) {
      indexFiles_[index]->UpdateRecord(number, after, before);
    }
  };
  if (result == kXbOk) {
    // The memos go before the record because the record has to carry the block numbers they
    // receive.
    for (const auto& [fieldIndex, text] : pendingMemos_) {
      uint32_t block = 0;
      result = memo_ ? memo_->Write(text, block) : kXbErrWrite;
      if (result != kXbOk) {
        break;
      }
      put_memo_block(*fields_[static_cast<std::size_t>(fieldIndex)], buffer_.data(), block);
    }
  }
  if (result == kXbOk) {
    result = dbf_->WriteRecord(recordNumber_, buffer_.data());
  }
  if (result != kXbOk) {
    undoKeys();
    DropChanges();
    cursorSynced_ = false;
    return Fail(result);
  }
  stored_ = buffer_;
  pendingMemos_.clear();
  recordChanged_ = false;
  // Updating keys can move entries within a tag, so the cursor has to be placed again before the
  // next step.
  cursorSynced_ = false;
  return kXbOk;
}

void tXbTable::DropChanges() {
  buffer_ = stored_;
  pendingMemos_.clear();
  recordChanged_ = false;
}

// Reads straight into buffer_. When that fails, the buffer is restored and recordNumber_ is left
// alone, so the earlier record stays current. Unsaved edits are overwritten, which is why callers
// run WriteRecord first. cursorSynced_ is theirs to set as well.
int32_t tXbTable::Load(int32_t recordNumber) {
  const int32_t result = dbf_->ReadRecord(recordNumber, buffer_.data());
  if (result != kXbOk) {
    buffer_ = stored_;
    return result < 0 ? Fail(result) : result;
  }
  stored_ = buffer_;
  pendingMemos_.clear();
  recordChanged_ = false;
  recordNumber_ = recordNumber;
  eof_ = bof_ = false;
  return kXbOk;
}

// The end is a blank record one past the last: with 10 records the number becomes 11. That number
// fails the range checks, so edits made there are not written over a real record.
void tXbTable::SetEof() {
  std::fill(buffer_.begin(), buffer_.end(), ' ');
  stored_ = buffer_;
  pendingMemos_.clear();
  recordChanged_ = false;
  recordNumber_ = RecordCount() + 1;
  eof_ = true;
  bof_ = false;
}

// A flag only: the first record stays loaded. It must be set after Load, which clears it.
void tXbTable::SetBof() {
  bof_ = true;
}

int32_t tXbTable::MarkDeleted() {
  if (!HasCurrentRecord()) {
    return Fail(kXbErrEntry);
  }
  // The first byte of a record is its deletion flag. The change stays in the buffer until the next
  // WriteRecord, and the record keeps its place and number until Pack.
  buffer_[0] = '*';
  recordChanged_ = true;
  return kXbOk;
}

int32_t tXbTable::Recall() {
  if (!HasCurrentRecord()) {
    return Fail(kXbErrEntry);
  }
  buffer_[0] = ' ';
  recordChanged_ = true;
  return kXbOk;
}

int32_t tXbTable::Go(int32_t recordNumber) {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  // A number outside the table loads nothing and is answered with kXbEntry, without an error being
  // raised.
  if (recordNumber < 1 || recordNumber > RecordCount()) {
    return kXbEntry;
  }
  cursorSynced_ = false;
  return Load(recordNumber);
}

// Turns a cursor's answer into the current record. kXbAfter loads a record just as kXbOk does but
// is passed on, so the caller can tell the two apart. Answers other than these and kXbEof leave
// the loaded record as it is.
int32_t tXbTable::LoadFromCursor(int32_t answer) {
  if (answer == kXbOk || answer == kXbAfter) {
    const int32_t loaded = Load(static_cast<int32_t>(cursor_->RecordNumber()));
    if (loaded != kXbOk) {
      cursorSynced_ = false;
      return loaded;
    }
    cursorSynced_ = true;
    return answer;
  }
  if (answer == kXbEof) {
    SetEof();
    cursorSynced_ = false;
    return kXbEof;
  }
  cursorSynced_ = false;
  return answer < 0 ? Fail(answer) : answer;
}

int32_t tXbTable::Top() {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  if (cursor_) {
    return LoadFromCursor(cursor_->First());
  }
  // An empty table has no record 1 to load, so it goes to the end state instead.
  if (RecordCount() == 0) {
    SetEof();
    return kXbEof;
  }
  return Load(1);
}

int32_t tXbTable::Bottom() {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  if (cursor_) {
    return LoadFromCursor(cursor_->Last());
  }
  if (RecordCount() == 0) {
    SetEof();
    return kXbEof;
  }
  return Load(RecordCount());
}

// Places the cursor by key and record number together, since several records may share one key. It
// needs a selected tag. The record may be missing from the tag, in which case the cursor is not on
// its entry, and SkipInTag checks for that.
int32_t tXbTable::SyncCursor() {
  if (cursorSynced_) {
    return kXbOk;
  }
  std::string key;
  const int32_t result = TagKey(*selectedTag_, key);
  if (result != kXbOk) {
    return result;
  }
  cursor_->Go(key, static_cast<uint32_t>(recordNumber_));
  cursorSynced_ = true;
  return kXbOk;
}

int32_t tXbTable::SkipInTag(int32_t count) {
  // Held in 64 bits so that the corrections by one below cannot overflow at the limits of count.
  int64_t steps = count;
  if (eof_ || recordNumber_ < 1 || recordNumber_ > RecordCount()) {
    // Already at the end, a step forward changes nothing. Record number 0 is the exception: before
    // any movement, a step forward starts at the first entry.
    if (count > 0 && recordNumber_ != 0) {
      return kXbEof;
    }
    // From the end (or before any movement) backwards: the last entry is the first step.
    const int32_t first = count < 0 ? cursor_->Last() : cursor_->First();
    if (first == kXbEof) {
      SetEof();
      return count < 0 ? kXbBof : kXbEof;
    }
    // Landing on that entry used up one step: Skip(-3) from the end goes to the last entry and has
    // -2 left, while Skip(1) before any movement has 0 left.
    steps += count < 0 ? 1 : -1;
  } else {
    const int32_t synced = SyncCursor();
    if (synced != kXbOk) {
      return Fail(synced);
    }
    if (count > 0 &&
        (!cursor_->IsOnEntry() || cursor_->RecordNumber() != static_cast<uint32_t>(recordNumber_))) {
      // The record is not in the tag: the entry after its place is the first step.
      if (cursor_->IsEof()) {
        SetEof();
        return kXbEof;
      }
      // The cursor already stands on the following entry, so Skip(1) has 0 steps left. Going
      // backwards needs no correction, because one step back from there is the entry before the
      // record's place.
      steps -= 1;
    }
  }
  const int32_t moved = steps == 0 ? kXbOk : cursor_->Skip(steps);
  // Stepping past the start stops on the first entry with bof_ set, and the answer stays kXbBof
  // even when the tag turns out to be empty.
  if (moved == kXbBof) {
    const int32_t loaded = LoadFromCursor(cursor_->First());
    if (loaded == kXbOk) {
      SetBof();
      return kXbBof;
    }
    return loaded == kXbEof ? kXbBof : loaded;
  }
  return LoadFromCursor(moved);
}

int32_t tXbTable::Skip(int32_t count) {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  if (count == 0) {
    return HasCurrentRecord() ? kXbOk : (eof_ ? kXbEof : kXbEntry);
  }
  if (cursor_) {
    return SkipInTag(count);
  }
  // The end counts as one past the last record, so with 10 records Skip(-1) from there gives 11 -
  // 1 = 10, the last one. The sum is held in 64 bits so that a huge count cannot overflow.
  const int64_t start = eof_ ? static_cast<int64_t>(RecordCount()) + 1 : recordNumber_;
  const int64_t target = start + count;
  if (target > RecordCount()) {
    SetEof();
    return kXbEof;
  }
  // Moving before the start stops on record 1 with bof_ set; an empty table has no such record and
  // gets the end state.
  if (target < 1) {
    if (RecordCount() == 0) {
      SetEof();
      return kXbBof;
    }
    const int32_t loaded = Load(1);
    if (loaded != kXbOk) {
      return loaded;
    }
    SetBof();
    return kXbBof;
  }
  return Load(static_cast<int32_t>(target));
}

int32_t tXbTable::SeekText(std::string_view key) {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  if (!cursor_) {
    return kXbNoTag;
  }
  // Numeric and date tags are searched by number, so the text is converted first. SeekNumber calls
  // WriteRecord again, which finds nothing left to write.
  switch (selectedTag_->KeyType()) {
    case tXbKeyType::kNumeric:
      return SeekNumber(xb_expr::parse_number(key));
    case tXbKeyType::kDate:
      return SeekNumber(xb_expr::date_value_of_text(key).number);
    default:
      return LoadFromCursor(cursor_->SeekText(key));
  }
}

int32_t tXbTable::SeekNumber(double key) {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  if (!cursor_) {
    return kXbNoTag;
  }
  return LoadFromCursor(cursor_->SeekNumber(key));
}

// Gives the place as a fraction from 0 to 1, or -1 when the record could not be written or its key
// not computed. With a tag it is the place in key order, otherwise the place by record number.
double tXbTable::Position() {
  if (WriteRecord() != kXbOk) {
    return -1.0;
  }
  if (cursor_) {
    if (eof_ || recordNumber_ < 1) {
      return eof_ ? 1.0 : 0.0;
    }
    if (SyncCursor() != kXbOk) {
      return -1.0;
    }
    const double fraction = cursor_->Position();
    return fraction < 0 ? 0.0 : fraction;
  }
  const int32_t count = RecordCount();
  // Tables of none or one record are answered here, which also keeps the division below from
  // dividing by zero.
  if (count <= 1 || recordNumber_ < 1) {
    return eof_ && count > 0 ? 1.0 : 0.0;
  }
  if (eof_) {
    return 1.0;
  }
  // The first record gives 0 and the last gives 1: record 3 of 5 gives 2 / 4 = 0.5.
  return static_cast<double>(recordNumber_ - 1) / static_cast<double>(count - 1);
}

int32_t tXbTable::SetPosition(double fraction) {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  appending_ = false;
  // Written as a negation so that a NaN, which fails every comparison, becomes 0 as well as a
  // negative number.
  if (!(fraction >= 0.0)) {
    fraction = 0.0;
  }
  fraction = std::min(fraction, 1.0);
  if (cursor_) {
    return LoadFromCursor(cursor_->SetPosition(fraction));
  }
  const int32_t count = RecordCount();
  if (count == 0) {
    SetEof();
    return kXbEof;
  }
  // The reverse of the formula in Position: 0.5 of 5 records rounds 0.5 * 4 to 2 and gives record
  // 3.
  const auto target = static_cast<int32_t>(std::llround(fraction * (count - 1))) + 1;
  return Load(std::clamp(target, 1, count));
}

// Where two index files have a tag of the same name, the file opened first wins.
tXbTag* tXbTable::TagByName(std::string_view name) const {
  for (const auto& file : indexFiles_) {
    if (tXbTag* tag = file->TagByName(name)) {
      return tag;
    }
  }
  return nullptr;
}

// Walks the tags of all index files as one list: null asks for the first tag, and null comes back
// after the last. Files without tags are passed over. A tag whose file is not open in this table
// also gives null.
tXbTag* tXbTable::NextTag(const tXbTag* tag) const {
  std::size_t fileIndex = 0;
  if (tag != nullptr) {
    for (; fileIndex < indexFiles_.size(); ++fileIndex) {
      if (&tag->File() == indexFiles_[fileIndex].get()) {
        break;
      }
    }
    if (fileIndex == indexFiles_.size()) {
      return nullptr;
    }
    if (tXbTag* next = indexFiles_[fileIndex]->NextTag(tag)) {
      return next;
    }
    ++fileIndex;
  }
  for (; fileIndex < indexFiles_.size(); ++fileIndex) {
    if (tXbTag* first = indexFiles_[fileIndex]->NextTag(nullptr)) {
      return first;
    }
  }
  return nullptr;
}

void tXbTable::SelectTag(tXbTag* tag) {
  // Selecting the same tag again keeps its cursor and the place it holds.
  if (tag == selectedTag_ && (tag == nullptr || cursor_)) {
    return;
  }
  selectedTag_ = tag;
  cursor_ = tag ? std::make_unique<tXbTagCursor>(*tag) : nullptr;
  // The current record does not move when a tag is selected. The new cursor is brought to it by
  // SyncCursor when a step or a position is next asked for.
  cursorSynced_ = false;
}

// Computes the key from the buffer with its unsaved edits. Whether the record is included in the
// tag is not reported; SkipInTag learns that from the cursor instead.
int32_t tXbTable::TagKey(const tXbTag& tag, std::string& key) const {
  const tXbRecordView view(*this, buffer_.data(), &pendingMemos_, recordNumber_);
  bool included = false;
  return tag.ComputeKey(view, key, included);
}

int32_t tXbTable::AppendBlank() {
  const int32_t started = StartAppend();
  if (started != kXbOk) {
    return started;
  }
  return Append();
}

// Only the buffer becomes the new record here. recordNumber_ still names the old one and no file
// is touched until Append.
int32_t tXbTable::StartAppend() {
  const int32_t written = WriteRecord();
  if (written != kXbOk) {
    return written;
  }
  if (dbf_->IsReadOnly()) {
    return Fail(kXbErrWrite);
  }
  appending_ = true;
  BlankRecord();
  stored_ = buffer_;
  // BlankRecord has just set this flag, but an append that has only begun holds no edits.
  recordChanged_ = false;
  cursorSynced_ = false;
  return kXbOk;
}

void tXbTable::BlankRecord() {
  std::fill(buffer_.begin(), buffer_.end(), ' ');
  pendingMemos_.clear();
  recordChanged_ = true;
}

// Follows the order of WriteRecord: keys, then memos for their block numbers, then the record. The
// number used for the keys is the one the record gets by being added at the end.
int32_t tXbTable::Append() {
  if (!appending_) {
    return Fail(kXbErrEntry);
  }
  const int32_t number = RecordCount() + 1;
  std::size_t inserted = 0;
  int32_t result = kXbOk;
  {
    const tXbRecordView view(*this, buffer_.data(), &pendingMemos_, number);
    for (; inserted < indexFiles_.size(); ++inserted) {
      result = indexFiles_[inserted]->InsertRecord(static_cast<uint32_t>(number), view);
      if (result != kXbOk) {
        break;
      }
    }
  }
  if (result == kXbOk) {
    for (const auto& [fieldIndex, text] : pendingMemos_) {
      uint32_t block = 0;
      result = memo_ ? memo_->Write(text, block) : kXbErrWrite;
      if (result != kXbOk) {
        break;
      }
      put_memo_block(*fields_[static_cast<std::size_t>(fieldIndex)], buffer_.data(), block);
    }
  }
  if (result == kXbOk) {
    result = dbf_->AppendRecord(buffer_.data());
  }
  // Cleared on success and failure alike, so another Append needs a new StartAppend.
  appending_ = false;
  if (result != kXbOk) {
    const tXbRecordView view(*this, buffer_.data(), &pendingMemos_, number);
    // Just the files that accepted the key are cleared of it; the one that refused is at position
    // inserted and is left out.
    for (std::size_t index = 0; index < inserted; ++index) {
      indexFiles_[index]->RemoveRecord(static_cast<uint32_t>(number), view);
    }
    // The refused record is discarded from the buffer too, and the table is left at its end.
    SetEof();
    cursorSynced_ = false;
    return result < 0 ? Fail(result) : result;
  }
  stored_ = buffer_;
  pendingMemos_.clear();
  recordChanged_ = false;
  recordNumber_ = number;
  eof_ = bof_ = false;
  cursorSynced_ = false;
  return kXbOk;
}

int32_t tXbTable::ReindexFile(tXbIndexFile& file) {
  tXbRecordSourceOfTable source(*this);
  const int32_t result = file.Reindex(source);
  cursorSynced_ = false;
  if (result != kXbOk) {
    return result;
  }
  const int32_t flushed = file.Flush();
  // The stamp is renewed after the flush, so that RefreshIndexFiles does not take this table's own
  // write for another process's.
  for (std::size_t index = 0; index < indexFiles_.size(); ++index) {
    if (indexFiles_[index].get() == &file) {
      indexStamps_[index] = file_stamp(file.Path());
    }
  }
  return flushed;
}

// The keys are built from the data file, not from buffer_, so callers write the current record
// first. The first failure ends the run and leaves the later files as they were.
int32_t tXbTable::ReindexAll() {
  for (const auto& file : indexFiles_) {
    const int32_t result = ReindexFile(*file);
    if (result != kXbOk) {
      return result;
    }
  }
  return kXbOk;
}

int32_t tXbTable::Reindex() {
  int32_t result = WriteRecord();
  if (result != kXbOk) {
    return result;
  }
  result = dbf_->Flush();
  if (result != kXbOk) {
    return Fail(result);
  }
  result = ReindexAll();
  return result < 0 ? Fail(result) : result;
}

namespace {

// Whether a stored number agrees with its field's decimals: every writer puts the point (or
// none) where the decimals say, so a value that disagrees was read through a changed descriptor.
// Blank values and the stars of an overflow carry no point.
bool number_fits_decimals(const tXbField& field, const char* bytes) {
  if (field.Type() != 'N' && field.Type() != 'F') {
    return true;
  }
  const std::string_view value(bytes, static_cast<std::size_t>(field.Length()));
  if (value.find_first_not_of(" *") == std::string_view::npos) {
    return true;
  }
  const std::size_t point = value.find('.');
  if (field.Decimals() == 0) {
    return point == std::string_view::npos;
  }
  // In a field of length 8 with 2 decimals the point must stand at 8 - 2 - 1 = 5, as in "
  // 12.50". A value without any point fails too, since find then gives npos.
  return point == value.size() - static_cast<std::size_t>(field.Decimals()) - 1;
}

}  // namespace

// Reads every record from the data file and stops at the first that does not hold up. An edit
// still in the buffer is not written first, so it is not part of the check.
int32_t tXbTable::Verify() {
  if (!dbf_->EndsAtCount()) {
    return Fail(kXbErrData);
  }
  std::vector<char> image(dbf_->RecordLength());
  std::string text;
  for (int32_t record = 1; record <= dbf_->RecordCount(); ++record) {
    const int32_t read = dbf_->ReadRecord(record, image.data());
    if (read != kXbOk) {
      return Fail(read < 0 ? read : kXbErrRead);
    }
    if (image[0] != ' ' && image[0] != '*') {
      return Fail(kXbErrData);
    }
    for (int32_t index = 0; index < FieldCount(); ++index) {
      const tXbField& field = *fields_[static_cast<std::size_t>(index)];
      if (!field.HasMemo()) {
        if (!number_fits_decimals(field, image.data() + field.Offset())) {
          return Fail(kXbErrData);
        }
        continue;
      }
      // The text itself is not used: reading it shows that the reference can be followed.
      const int32_t memo = ReadMemo(index, image.data(), text);
      if (memo != kXbOk) {
        return Fail(memo < 0 ? memo : kXbErrData);
      }
    }
  }
  return kXbOk;
}

// Inside an index batch the keys stay in memory and the index files are just marked, which spares
// writing them at each flush.
int32_t tXbTable::Flush() {
  return FlushFiles(!context_->InIndexBatch());
}

int32_t tXbTable::FlushFiles(bool withIndexFiles) {
  int32_t result = WriteRecord();
  if (result != kXbOk) {
    return result;
  }
  result = dbf_->Flush();
  if (withIndexFiles) {
    // The index files are flushed even when the data file failed, and the earlier error is the one
    // reported.
    const int32_t flushed = FlushIndexFiles();
    if (result == kXbOk) {
      result = flushed;
    }
  } else {
    // An index file kept in memory is marked behind before the flush reports success, so that a
    // process ended inside the batch leaves files the next open repairs; one whose mark cannot
    // be made is written now instead.
    for (const auto& file : indexFiles_) {
      if (!file->Dirty()) continue;
      const int32_t kept = file->MarkBehind() == kXbOk ? kXbOk : file->Flush();
      if (kept != kXbOk && result == kXbOk) result = kept;
      // Once set, this stays set over later flushes until FlushIndexFiles clears it.
      indexFlushDeferred_ = indexFlushDeferred_ || file->Dirty();
    }
  }
  return result < 0 ? Fail(result) : result;
}

// One file's failure does not keep the others from being written. The stamps are renewed so that
// these writes are not taken for another process's.
int32_t tXbTable::FlushIndexFiles() {
  indexFlushDeferred_ = false;
  int32_t result = kXbOk;
  for (std::size_t index = 0; index < indexFiles_.size(); ++index) {
    if (indexFiles_[index]->Dirty()) {
      const int32_t flushed = indexFiles_[index]->Flush();
      if (result == kXbOk) {
        result = flushed;
      }
      indexStamps_[index] = file_stamp(indexFiles_[index]->Path());
    }
  }
  return result < 0 ? Fail(result) : result;
}

// On success the table owns the new file and replacement is null. On failure before that, it stays
// with the caller, who closes it and deals with the staged files.
int32_t tXbTable::SwapInFiles(std::unique_ptr<tXbDbfFile>& replacement, const tFileSwapPlan& plan) {
  // The new file is locked before the old one lets go, so a held lock passes over without a gap.
  if (lock_.Held()) {
    tXbTableLock newLock;
    if (newLock.Acquire(replacement->File().Descriptor(), 1, 0) != kXbOk) {
      return kXbErrLock;
    }
  }
  const std::string path = dbf_->Path();
  if (swap_files(xb_swap_journal_path(path), plan) != tFileSwapResult::kDone) {
    return kXbErrRename;
  }
  // The file was created under its temporary name, and the swap has since given it the table's.
  replacement->SetPath(path);
  const bool locked = lock_.Held();
  lock_.Forget();
  dbf_->Close();
  dbf_ = std::move(replacement);
  if (locked) {
    lock_.Acquire(dbf_->File().Descriptor(), 1, 0);
  }
  return kXbOk;
}

int32_t tXbTable::Pack() {
  int32_t result = Flush();
  if (result != kXbOk) {
    return result;
  }
  if (dbf_->IsReadOnly()) {
    return Fail(kXbErrWrite);
  }
  const std::string path = dbf_->Path();
  std::vector<char> image(dbf_->RecordLength());
  // Without a record marked deleted the packed file would equal this one: no swap is needed.
  bool anyDeleted = false;
  for (int32_t number = 1; !anyDeleted && number <= RecordCount(); ++number) {
    result = dbf_->ReadRecord(number, image.data());
    if (result != kXbOk) {
      return Fail(result);
    }
    anyDeleted = image[0] == '*';
  }
  // With nothing to remove, the index files are still rebuilt and the position reset, so a caller
  // finds the same state after either way through Pack.
  if (!anyDeleted) {
    ResetRecordState();
    cursorSynced_ = false;
    result = ReindexAll();
    return result < 0 ? Fail(result) : result;
  }
  const std::string tempPath = path + ".pk~";
  auto packed = std::make_unique<tXbDbfFile>();
  result = packed->CreateLike(tempPath, dbf_->Header());
  for (int32_t number = 1; result == kXbOk && number <= RecordCount(); ++number) {
    result = dbf_->ReadRecord(number, image.data());
    if (result == kXbOk && image[0] != '*') {
      result = packed->AppendRecord(image.data());
    }
  }
  if (result == kXbOk) {
    result = packed->Flush();
  }
  // The new content must be on the disk before it takes the table's name, or a crash after the
  // swap could leave a table whose records were never stored.
  if (result == kXbOk && !packed->File().Sync()) {
    result = kXbErrWrite;
  }
  if (result == kXbOk) {
    tFileSwapPlan plan;
    plan.Replace(tempPath, path);
    result = SwapInFiles(packed, plan);
  }
  if (result != kXbOk) {
    if (packed) {
      packed->Close();
    }
    // While a journal is pending it still names the temporary file, and the next OpenFiles needs
    // that file to finish the swap.
    if (!file_swap_pending(xb_swap_journal_path(path))) {
      xb_remove_file(tempPath);
    }
    return Fail(result);
  }
  // Records after a removed one have new numbers: with record 2 gone, the old 3 is now 2. The old
  // position and every key in the index files are therefore void.
  ResetRecordState();
  cursorSynced_ = false;
  result = ReindexAll();
  return result < 0 ? Fail(result) : result;
}

// Copies each memo that a record refers to into a new memo file, and each record with its new
// block numbers into a new data file. Blocks that no record refers to are left behind. Records
// marked deleted are kept along with their memos.
int32_t tXbTable::CompressMemo() {
  int32_t result = Flush();
  if (result != kXbOk || !memo_) {
    return result;
  }
  if (dbf_->IsReadOnly()) {
    return Fail(kXbErrWrite);
  }
  const std::string dataPath = dbf_->Path();
  const std::string memoPath = memo_->Path();
  const std::string dataTemp = dataPath + ".cm~";
  const std::string memoTemp = memoPath + ".cm~";
  auto data = std::make_unique<tXbDbfFile>();
  auto memo = std::make_unique<tXbMemoFile>();
  result = data->CreateLike(dataTemp, dbf_->Header());
  if (result == kXbOk) {
    result = memo->Create(memoTemp, memo_->BlockSize());
  }
  std::vector<char> image(dbf_->RecordLength());
  std::string text;
  for (int32_t number = 1; result == kXbOk && number <= RecordCount(); ++number) {
    result = dbf_->ReadRecord(number, image.data());
    for (std::size_t fieldIndex = 0; result == kXbOk && fieldIndex < fields_.size(); ++fieldIndex) {
      if (fields_[fieldIndex]->HasMemo()) {
        uint32_t block = 0;
        result = ReadMemo(static_cast<int32_t>(fieldIndex), image.data(), text);
        if (result == kXbOk) {
          result = memo->Write(text, block);
        }
        put_memo_block(*fields_[fieldIndex], image.data(), block);
      }
    }
    if (result == kXbOk) {
      result = data->AppendRecord(image.data());
    }
  }
  if (result == kXbOk) {
    result = data->Flush();
  }
  if (result == kXbOk && (!data->File().Sync())) {
    result = kXbErrWrite;
  }
  memo->Close();
  // Both files go into place together: a memo file read through the wrong data file loses
  // every memo of the table.
  if (result == kXbOk) {
    tFileSwapPlan plan;
    plan.Replace(dataTemp, dataPath);
    plan.Replace(memoTemp, memoPath);
    result = SwapInFiles(data, plan);
  }
  if (result != kXbOk) {
    if (data) {
      data->Close();
    }
    // Staged files that a written journal names are the next open's to put in place.
    if (!file_swap_pending(xb_swap_journal_path(dataPath))) {
      xb_remove_file(dataTemp);
      xb_remove_file(memoTemp);
    }
    return Fail(result);
  }
  // memo_ still holds the old file, which no longer has this name, so the new one is opened in its
  // place.
  memo_ = std::make_unique<tXbMemoFile>();
  result = memo_->Open(memoPath);
  if (result != kXbOk) {
    memo_.reset();
    return Fail(result);
  }
  // Record numbers and memo texts are the same as before, so the index files need no rebuild.
  ResetRecordState();
  cursorSynced_ = false;
  return kXbOk;
}

// A swap puts another file under the same name while the open descriptor stays with the old one,
// so device and inode then differ. If either file cannot be examined, the answer is no.
bool tXbTable::DataFileReplaced() const {
  struct stat onDisk {};
  struct stat open {};
  return ::stat(dbf_->Path().c_str(), &onDisk) == 0 && ::fstat(dbf_->File().Descriptor(), &open) == 0 &&
         (onDisk.st_ino != open.st_ino || onDisk.st_dev != open.st_dev);
}

// The names of the files and of the selected tag are collected first because CloseFiles clears
// them. The record position is not restored.
int32_t tXbTable::ReopenFiles() {
  const std::string path = dbf_->Path();
  const std::string selected = selectedTag_ ? selectedTag_->Name() : std::string();
  const bool withProduction = IndexFileByName(std::string_view()) != nullptr;
  std::vector<std::string> others;
  for (const auto& file : indexFiles_) {
    if (file->Path() != ProductionIndexPath()) {
      others.push_back(file->Path());
    }
  }
  CloseFiles();
  const int32_t result = OpenFiles(path, withProduction);
  if (result != kXbOk) {
    return result;
  }
  for (const std::string& other : others) {
    // An index file that no longer opens is left out and does not fail the reopen. If the selected
    // tag was in it, TagByName finds none and no tag is selected.
    OpenIndexFile(other);
  }
  if (!selected.empty()) {
    SelectTag(TagByName(selected));
  }
  return kXbOk;
}

int32_t tXbTable::Lock() {
  if (lock_.Held()) {
    return kXbOk;
  }
  int32_t result = kXbOk;
  for (int round = 0;; ++round) {
    result =
        lock_.Acquire(dbf_->File().Descriptor(), context_->lockAttempts, context_->lockRetryMilliseconds);
    if (result != kXbOk) {
      return result < 0 ? Fail(result) : result;
    }
    // A pack or restructure elsewhere put new files in place: lock those instead.
    if (round == 3 || !DataFileReplaced()) {
      break;
    }
    lock_.Release(dbf_->File().Descriptor());
    result = ReopenFiles();
    if (result != kXbOk) {
      return Fail(result);
    }
  }
  // Another process may have written while the table was not locked.
  int32_t refreshed = WriteRecord();
  if (refreshed == kXbOk) {
    refreshed = dbf_->Refresh();
  }
  if (refreshed == kXbOk) {
    refreshed = RefreshIndexFiles();
  }
  if (refreshed != kXbOk) {
    // A refresh that fails gives the lock back, so a failed Lock leaves the table unlocked.
    lock_.Release(dbf_->File().Descriptor());
    return refreshed < 0 ? Fail(refreshed) : refreshed;
  }
  // The current record is read again to take in changes made elsewhere. At the end of the table
  // the number is worked out anew: if 10 records became 12, it moves from 11 to 13.
  if (recordNumber_ >= 1 && recordNumber_ <= RecordCount()) {
    Load(recordNumber_);
  } else if (eof_) {
    SetEof();
  }
  cursorSynced_ = false;
  return kXbOk;
}

int32_t tXbTable::RefreshIndexFiles() {
  for (std::size_t index = 0; index < indexFiles_.size(); ++index) {
    const std::string stamp = file_stamp(indexFiles_[index]->Path());
    // A file with unsaved keys is not read again, as that would lose them.
    if (stamp == indexStamps_[index] || indexFiles_[index]->Dirty()) {
      continue;
    }
    int32_t error = kXbOk;
    std::unique_ptr<tXbIndexFile> fresh =
        tXbIndexFile::Open(indexFiles_[index]->Path(), ExprFields(), error, IndexCodePage());
    if (!fresh) {
      continue;  // keep what memory holds
    }
    std::string selectedName;
    const bool selectedHere = selectedTag_ != nullptr && &selectedTag_->File() == indexFiles_[index].get();
    if (selectedHere) {
      // The tag is remembered by name because the tag object is destroyed with the old file. If
      // the new file has no such tag, none stays selected.
      selectedName = selectedTag_->Name();
      SelectTag(nullptr);
    }
    indexFiles_[index] = std::move(fresh);
    // This stamp was taken before the file was opened, so a write that came in between makes the
    // next comparison differ and the file is read again.
    indexStamps_[index] = stamp;
    if (selectedHere) {
      SelectTag(indexFiles_[index]->TagByName(selectedName));
    }
  }
  return kXbOk;
}

int32_t tXbTable::Unlock() {
  if (!lock_.Held()) {
    return kXbOk;
  }
  // Other processes read the files once the lock is gone: the index files go too, batch or not.
  const int32_t flushed = FlushFiles(true);
  // The lock is released even when the flush failed, so that other processes are not kept waiting;
  // the flush error is then the one returned.
  const int32_t released = lock_.Release(dbf_->File().Descriptor());
  if (flushed != kXbOk) {
    return flushed;
  }
  return released < 0 ? Fail(released) : released;
}
