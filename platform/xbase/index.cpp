/*
 * Keeps the sorted keys of an index file's tags in memory, moves cursors over them and writes them
 * back as one image. An entry is the stored key followed by a big-endian record number, so
 * comparing bytes orders entries by key and then by record. Expressions are bound to the table's
 * fields before any key is computed or loaded. Record changes alter the key stores and mark the
 * file dirty; Flush, or the destructor, then saves it whole. Cursors keep a copy of their entry
 * and compare stamps with the key store, which lets them find their place again after a change.
 */
#include "platform/xbase/index.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>

#include "platform/os/durable_file.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/index_format.h"

namespace {

// Folds only the ASCII letters, whatever the locale; other bytes have to be equal as they are.
bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t index = 0; index < a.size(); ++index) {
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (upper(a[index]) != upper(b[index])) return false;
  }
  return true;
}

// The high byte comes first so that memcmp orders record numbers by value: 255 is 00 00 00 FF and
// 256 is 00 00 01 00, which sorts after it.
void put_record_number(uint8_t* out, uint32_t recordNumber) {
  out[0] = static_cast<uint8_t>(recordNumber >> 24);
  out[1] = static_cast<uint8_t>(recordNumber >> 16);
  out[2] = static_cast<uint8_t>(recordNumber >> 8);
  out[3] = static_cast<uint8_t>(recordNumber);
}

uint32_t get_record_number(const uint8_t* in) {
  return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | uint32_t{in[3]};
}

// The stored form of a key: as given, or with every bit inverted in a descending tag.
void store_key(std::string_view key, bool descending, uint8_t* out) {
  // Inverting the bits reverses the byte order: "A" (41) becomes BE and "B" (42) becomes BD, so
  // "B" sorts first. The record number is not inverted, so equal keys stand in ascending record
  // order in descending tags too.
  std::memcpy(out, key.data(), key.size());
  if (descending) {
    for (std::size_t index = 0; index < key.size(); ++index) out[index] = static_cast<uint8_t>(~out[index]);
  }
}

// Fills entry (reused, so hot paths do not allocate) with the stored entry of (key, record).
const std::string& make_entry(std::string& entry, std::string_view key, bool descending,
                              uint32_t recordNumber) {
  // The key must not be a view into entry itself, as this resize may move its bytes. The result is
  // good only until entry is filled again.
  entry.resize(key.size() + 4);
  auto* bytes = reinterpret_cast<uint8_t*>(entry.data());
  store_key(key, descending, bytes);
  put_record_number(bytes + key.size(), recordNumber);
  return entry;
}

const uint8_t* as_bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Collects the entries of one tag while the records stream past, then sorts them.
class tTagBuilder {
 public:
  // The entry size is fixed here, so the tag must already be bound and its key length known.
  explicit tTagBuilder(const tXbTag& tag) : tag_(tag), entrySize_(tag.KeyLength() + 4) {}

  // Appends to one flat array of equal-sized entries. A record the tag's filter leaves out adds
  // nothing and is no error.
  int32_t Add(uint32_t recordNumber, const tXbExprRecord& record) {
    bool included = false;
    const int32_t error = tag_.ComputeKey(record, key_, included);
    if (error != kXbOk) return error;
    if (!included) return kXbOk;
    const std::size_t offset = entries_.size();
    entries_.resize(offset + entrySize_);
    store_key(key_, tag_.IsDescending(), entries_.data() + offset);
    put_record_number(entries_.data() + offset + tag_.KeyLength(), recordNumber);
    return kXbOk;
  }

  // The sorted entries (one per key in a unique tag, the lowest record number kept).
  std::vector<uint8_t> Finish(uint32_t& count) {
    const std::size_t total = entries_.size() / entrySize_;
    const uint8_t* data = entries_.data();
    const std::size_t size = entrySize_;
    // The comparison covers key and record number together. As each record is added once, no two
    // entries are equal and the sort gives one definite order.
    const auto before = [&](uint32_t left, uint32_t right) {
      return std::memcmp(data + left * size, data + right * size, size) < 0;
    };
    // Positions are sorted instead of the entries, whose size is known only at run time; the
    // entries are then copied once, in order.
    std::vector<uint32_t> order(total);
    std::iota(order.begin(), order.end(), 0u);
    // Records that already lie in key order skip the sort.
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    std::vector<uint8_t> sorted;
    sorted.reserve(entries_.size());
    const std::size_t keyLength = tag_.KeyLength();
    count = 0;
    for (const uint32_t index : order) {
      const uint8_t* entry = data + index * size;
      // Equal keys are neighbours here, lowest record first, so comparing with the last entry kept
      // is enough. With key "A" in records 7 and 3, the order is 3, 7; record 3 is kept and 7
      // dropped.
      if (tag_.IsUnique() && count > 0 &&
          std::memcmp(sorted.data() + sorted.size() - size, entry, keyLength) == 0) {
        continue;
      }
      sorted.insert(sorted.end(), entry, entry + size);
      ++count;
    }
    return sorted;
  }

 private:
  const tXbTag& tag_;
  std::size_t entrySize_;
  std::string key_;
  std::vector<uint8_t> entries_;
};

// Runs the builders over every record of the source.
int32_t build_tags(const std::vector<tXbTag*>& tags, tXbRecordSource& source,
                   std::vector<std::vector<uint8_t>>& results, std::vector<uint32_t>& counts) {
  // All tags share one pass over the records, so each record is read once however many tags there
  // are.
  std::vector<tTagBuilder> builders;
  builders.reserve(tags.size());
  for (const tXbTag* tag : tags) builders.emplace_back(*tag);
  const uint32_t recordCount = source.RecordCount();
  // The test against 0 ends the loop when the counter wraps after the highest 32-bit record
  // number; without it the loop would start over.
  for (uint32_t recordNumber = 1; recordNumber <= recordCount && recordNumber != 0; ++recordNumber) {
    int32_t error = kXbOk;
    const tXbExprRecord* record = source.ReadRecord(recordNumber, error);
    // A source that gives no record and no error code is reported as a read error.
    if (record == nullptr) return error != kXbOk ? error : kXbErrRead;
    for (tTagBuilder& builder : builders) {
      error = builder.Add(recordNumber, *record);
      if (error != kXbOk) return error;
    }
  }
  // Reached only when every record went into every builder; an earlier return leaves the results
  // as they were passed in.
  results.resize(tags.size());
  counts.resize(tags.size());
  for (std::size_t index = 0; index < tags.size(); ++index)
    results[index] = builders[index].Finish(counts[index]);
  return kXbOk;
}

}  // namespace

// ---- tXbTag ----

tXbTag::tXbTag(tXbIndexFile& file, tXbTagInfo info) : file_(&file), info_(std::move(info)) {}

// Compiles key and filter into locals first, so the expressions and the key store are replaced
// only when all checks have passed. Has to run before ComputeKey, which uses the compiled
// expressions, and before keys are assigned, since it resets the store.
int32_t tXbTag::Bind(const std::vector<tXbExprField>& fields, int codePage) {
  int32_t error = kXbOk;
  if (info_.expression.empty()) return kXbErrExprSyntax;
  std::unique_ptr<tXbExpr> keyExpr = tXbExpr::Compile(info_.expression, fields, error, codePage);
  if (!keyExpr) return error != kXbOk ? error : kXbErrExprSyntax;
  std::unique_ptr<tXbExpr> filterExpr;
  if (!info_.filter.empty()) {
    filterExpr = tXbExpr::Compile(info_.filter, fields, error, codePage);
    if (!filterExpr) return error != kXbOk ? error : kXbErrExprSyntax;
    // A filter has to say yes or no.
    if (filterExpr->ResultType() != tXbValueType::kLogical) return kXbErrExprType;
  }
  // Numeric and date keys take the eight bytes xb_encode_number_key fills; the character and
  // logical cases below set their own length.
  uint32_t keyLength = 8;
  switch (keyExpr->ResultType()) {
    case tXbValueType::kCharacter:
      keyType_ = tXbKeyType::kCharacter;
      // All entries of a tag have one size, so a character key needs a fixed length from 1 to
      // kXbMaxKeyLength.
      if (keyExpr->ResultLength() <= 0 || static_cast<uint32_t>(keyExpr->ResultLength()) > kXbMaxKeyLength) {
        return kXbErrIndexFile;
      }
      keyLength = static_cast<uint32_t>(keyExpr->ResultLength());
      break;
    case tXbValueType::kNumeric:
      keyType_ = tXbKeyType::kNumeric;
      break;
    case tXbValueType::kDate:
      keyType_ = tXbKeyType::kDate;
      break;
    case tXbValueType::kLogical:
      keyType_ = tXbKeyType::kLogical;
      keyLength = 1;
      break;
  }
  keyExpr_ = std::move(keyExpr);
  filterExpr_ = std::move(filterExpr);
  keys_.Reset(keyLength);
  return kXbOk;
}

// The dirty flag belongs to the file, since saving writes all its tags together.
void tXbTag::MarkChanged() {
  file_->dirty_ = true;
}

// Gives the key in its plain form, before any inversion for a descending tag. The key is computed
// even when the filter leaves the record out, so an error in the key expression is reported for
// such records too. The value buffer is a shared member, so calls on one tag must not overlap.
int32_t tXbTag::ComputeKey(const tXbExprRecord& record, std::string& key, bool& included) const {
  int32_t error = kXbOk;
  tXbValue& value = value_;
  included = true;
  if (filterExpr_) {
    if (!filterExpr_->Evaluate(record, value, error)) return error != kXbOk ? error : kXbErrExprSyntax;
    included = value.logical;
  }
  if (!keyExpr_->Evaluate(record, value, error)) return error != kXbOk ? error : kXbErrExprSyntax;
  const uint32_t keyLength = keys_.KeyLength();
  switch (keyType_) {
    case tXbKeyType::kCharacter:
      // Cuts or pads with blanks to the exact key length: "AB" in a tag of length 5 becomes "AB"
      // and three blanks.
      key.assign(value.text, 0, std::min<std::size_t>(value.text.size(), keyLength));
      key.resize(keyLength, ' ');
      break;
    case tXbKeyType::kNumeric:
    case tXbKeyType::kDate:
      key.resize(8);
      xb_encode_number_key(value.number, reinterpret_cast<uint8_t*>(key.data()));
      break;
    case tXbKeyType::kLogical:
      // "F" is the lower byte, so false sorts before true in an ascending tag.
      key.assign(1, value.logical ? 'T' : 'F');
      break;
  }
  return kXbOk;
}

// Uniqueness is judged by the key alone, so in a unique tag even the same record's own entry makes
// this answer kXbUnique. The check and the new entry both use scratch_, so key must not be a view
// into it.
int32_t tXbTag::InsertKey(std::string_view key, uint32_t recordNumber) {
  if (key.size() != keys_.KeyLength() || recordNumber == 0) return kXbErrParameter;
  if (IsUnique() && HasKey(key)) return kXbUnique;
  if (keys_.Insert(as_bytes(make_entry(scratch_, key, IsDescending(), recordNumber)))) MarkChanged();
  return kXbOk;
}

// Key and record number must both match an entry; otherwise the tag stays as it is and the answer
// is kXbEntry.
int32_t tXbTag::RemoveKey(std::string_view key, uint32_t recordNumber) {
  if (key.size() != keys_.KeyLength()) return kXbEntry;
  if (!keys_.Erase(as_bytes(make_entry(scratch_, key, IsDescending(), recordNumber)))) return kXbEntry;
  MarkChanged();
  return kXbOk;
}

// Looks for the key under any record number, in the stored form, so a descending tag is searched
// with inverted bytes.
bool tXbTag::HasKey(std::string_view key) const {
  if (key.size() != keys_.KeyLength()) return false;
  scratch_.resize(key.size());
  store_key(key, IsDescending(), reinterpret_cast<uint8_t*>(scratch_.data()));
  return keys_.ContainsKey(as_bytes(scratch_));
}

// The new entries are gathered apart and replace the old ones only on success, so an error while
// reading or computing keeps the tag's former keys.
int32_t tXbTag::Build(tXbRecordSource& source) {
  std::vector<std::vector<uint8_t>> results;
  std::vector<uint32_t> counts;
  int32_t error = kXbOk;
  try {
    error = build_tags({this}, source, results, counts);
  } catch (const std::bad_alloc&) {
    error = kXbErrMemory;
  }
  if (error != kXbOk) return error;
  keys_.Assign(results[0].data(), counts[0]);
  MarkChanged();
  return kXbOk;
}

// ---- tXbTagCursor ----

tXbTagCursor::tXbTagCursor(const tXbTag& tag) : tag_(&tag) {}

// Finds the place again after the key store has changed. If the entry was removed, pos_ goes to
// the one that follows and the state becomes kBetween: on "B" of "A", "B", "C", removing "B"
// leaves the cursor in the gap before "C", so Next gives "C" and Prev gives "A".
void tXbTagCursor::Sync() {
  const tXbKeyStore& keys = tag_->Keys();
  if (stamp_ == keys.Stamp()) return;
  stamp_ = keys.Stamp();
  // The two ends hold no entry to look up and stay valid whatever was inserted or removed.
  if (state_ != tState::kOnEntry && state_ != tState::kBetween) return;
  bool exact = false;
  pos_ = keys.LowerBound(as_bytes(entry_), &exact);
  state_ = exact ? tState::kOnEntry : tState::kBetween;
}

// Needs pos_ on an existing entry. The bytes are copied because the store may change under the
// cursor, and Sync searches with this copy.
void tXbTagCursor::Load() {
  const tXbKeyStore& keys = tag_->Keys();
  entry_.assign(reinterpret_cast<const char*>(keys.EntryAt(pos_)), keys.EntrySize());
  key_.clear();
  state_ = tState::kOnEntry;
  stamp_ = keys.Stamp();
}

// Makes pos the cursor's place, taking the store's end position as end of file.
void tXbTagCursor::Settle(tXbKeyStore::tPos pos) {
  pos_ = pos;
  if (tag_->Keys().IsEnd(pos)) {
    state_ = tState::kEof;
    stamp_ = tag_->Keys().Stamp();
    return;
  }
  Load();
}

int32_t tXbTagCursor::First() {
  Settle(tag_->Keys().Begin());
  return state_ == tState::kOnEntry ? kXbOk : kXbEof;
}

int32_t tXbTagCursor::Last() {
  const tXbKeyStore& keys = tag_->Keys();
  // Stepping back from the end fails only when the tag is empty.
  tXbKeyStore::tPos pos = keys.End();
  if (!keys.Retreat(pos)) {
    state_ = tState::kEof;
    return kXbEof;
  }
  pos_ = pos;
  Load();
  return kXbOk;
}

int32_t tXbTagCursor::Next() {
  Sync();
  const tXbKeyStore& keys = tag_->Keys();
  switch (state_) {
    case tState::kBof:
      return First();
    case tState::kEof:
      return kXbEof;
    case tState::kOnEntry:
      // Only a cursor on an entry advances; in a gap pos_ is already at the following entry, and
      // advancing would pass over it.
      keys.Advance(pos_);
      break;
    case tState::kBetween:
      break;
  }
  Settle(pos_);
  return state_ == tState::kOnEntry ? kXbOk : kXbEof;
}

int32_t tXbTagCursor::Prev() {
  Sync();
  switch (state_) {
    case tState::kBof:
      return kXbBof;
    case tState::kEof:
      // From the end, one step back is the last entry. In an empty tag there is none, and the
      // cursor goes to the beginning instead.
      if (Last() == kXbOk) return kXbOk;
      state_ = tState::kBof;
      return kXbBof;
    case tState::kOnEntry:
    case tState::kBetween:
      break;
  }
  // Serves an entry and a gap alike, since pos_ in a gap is the entry after it and the one before
  // is the right answer.
  if (!tag_->Keys().Retreat(pos_)) {
    state_ = tState::kBof;
    return kXbBof;
  }
  Load();
  return kXbOk;
}

// Turns a longer movement into a target ordinal, counted from 0, instead of stepping through the
// entries. Single steps go to Next and Prev, which need no ordinals.
int32_t tXbTagCursor::Skip(int64_t count) {
  if (count == 1) return Next();
  if (count == -1) return Prev();
  Sync();
  const tXbKeyStore& keys = tag_->Keys();
  const int64_t total = keys.Count();
  int64_t target = 0;
  switch (state_) {
    case tState::kBof:
      if (count == 0) return kXbBof;
      // The beginning counts as ordinal -1: a skip of 3 goes to ordinal 2, the third entry.
      target = count - 1;
      break;
    case tState::kEof:
      if (count == 0) return kXbEof;
      // The end counts as ordinal total: with 10 entries, a skip of -2 goes to ordinal 8, the
      // ninth entry.
      target = total + count;
      break;
    case tState::kOnEntry:
      target = static_cast<int64_t>(keys.Ordinal(pos_)) + count;
      break;
    case tState::kBetween: {
      const int64_t next = static_cast<int64_t>(keys.Ordinal(pos_));
      // The entry after the gap is itself the first step forward. With next at 4, a skip of 2 goes
      // to 5 (over 4), and a skip of -2 goes to 2 (over 3). A skip of 0 settles on the following
      // entry.
      target = count > 0 ? next + count - 1 : next + count;
      break;
    }
  }
  if (target < 0) {
    state_ = tState::kBof;
    return kXbBof;
  }
  if (target >= total) {
    state_ = tState::kEof;
    return kXbEof;
  }
  pos_ = keys.AtOrdinal(static_cast<uint64_t>(target));
  Load();
  return kXbOk;
}

// Without an exact match the cursor still moves, to the next entry in order: kXbEntry says it
// stands there, kXbEof that there is none.
int32_t tXbTagCursor::Go(std::string_view key, uint32_t recordNumber) {
  if (key.size() != tag_->KeyLength()) return kXbErrParameter;
  std::string entry;
  make_entry(entry, key, tag_->IsDescending(), recordNumber);
  bool exact = false;
  Settle(tag_->Keys().LowerBound(as_bytes(entry), &exact));
  return exact ? kXbOk : (state_ == tState::kEof ? kXbEof : kXbEntry);
}

// Finds the first entry whose key begins with the text. With keys "ADAMS" and "BAKER" in an
// ascending tag, "BA" gives kXbOk on "BAKER", "AL" gives kXbAfter on "BAKER", and "C" gives
// kXbEof.
int32_t tXbTagCursor::SeekText(std::string_view text) {
  const tXbKeyStore& keys = tag_->Keys();
  if (text.size() > keys.KeyLength()) text = text.substr(0, keys.KeyLength());
  // Texts of up to 64 bytes are converted on the stack, so the usual seek needs no allocation for
  // the prefix.
  uint8_t local[64];
  std::string large;
  uint8_t* prefix = local;
  if (text.size() > sizeof local) {
    large.resize(text.size());
    prefix = reinterpret_cast<uint8_t*>(large.data());
  }
  // Bytes are inverted one by one, so the inverted text is still a prefix of the inverted key and
  // the same search serves descending tags.
  store_key(text, tag_->IsDescending(), prefix);
  Settle(keys.LowerBoundPrefix(prefix, text.size()));
  if (state_ != tState::kOnEntry) return kXbEof;
  return std::memcmp(entry_.data(), prefix, text.size()) == 0 ? kXbOk : kXbAfter;
}

int32_t tXbTagCursor::SeekNumber(double value) {
  if (tag_->KeyType() != tXbKeyType::kNumeric && tag_->KeyType() != tXbKeyType::kDate) return kXbErrParameter;
  uint8_t key[8];
  xb_encode_number_key(value, key);
  // The key is passed uninverted, as SeekText does the inversion. It has the full key length, so
  // kXbOk means an equal key here and not just a common beginning.
  return SeekText(std::string_view(reinterpret_cast<const char*>(key), sizeof key));
}

// Syncs first, so the answer turns false once the entry the cursor stood on has been removed.
bool tXbTagCursor::IsOnEntry() {
  Sync();
  return state_ == tState::kOnEntry;
}

bool tXbTagCursor::IsEof() {
  Sync();
  return state_ == tState::kEof;
}

bool tXbTagCursor::IsBof() {
  Sync();
  return state_ == tState::kBof;
}

uint32_t tXbTagCursor::RecordNumber() {
  // Zero stands for no entry; InsertKey refuses it as a record number.
  if (!IsOnEntry()) return 0;
  return get_record_number(as_bytes(entry_) + tag_->KeyLength());
}

// The key is decoded on first request and kept until Load clears it. The view points into that
// buffer, so it must not be used after the cursor moves.
std::string_view tXbTagCursor::Key() {
  if (!IsOnEntry()) return {};
  // Empty can mean not yet decoded because a bound tag's key has at least one byte.
  if (key_.empty()) {
    const uint32_t keyLength = tag_->KeyLength();
    key_.assign(entry_, 0, keyLength);
    if (tag_->IsDescending()) {
      for (char& byte : key_) byte = static_cast<char>(~static_cast<uint8_t>(byte));
    }
  }
  return key_;
}

// The place as a fraction from first entry (0) to last (1): with 5 entries, ordinal 2 gives 2 / 4
// = 0.5. An empty tag gives -1.
double tXbTagCursor::Position() {
  Sync();
  const tXbKeyStore& keys = tag_->Keys();
  const uint32_t total = keys.Count();
  if (total == 0) return -1.0;
  switch (state_) {
    case tState::kBof:
      return 0.0;
    case tState::kEof:
      return 1.0;
    case tState::kOnEntry:
    case tState::kBetween:
      break;
  }
  // With a single entry total - 1 is zero, so the division below must not be reached.
  if (total == 1) return state_ == tState::kOnEntry ? 0.0 : 1.0;
  const double ordinal = static_cast<double>(keys.Ordinal(pos_));
  // In a gap the ordinal is that of the following entry; past the last entry it can reach total,
  // and the cap keeps the result at 1.
  return std::min(1.0, ordinal / static_cast<double>(total - 1));
}

int32_t tXbTagCursor::SetPosition(double fraction) {
  const tXbKeyStore& keys = tag_->Keys();
  const uint32_t total = keys.Count();
  if (total == 0) {
    state_ = tState::kEof;
    return kXbEof;
  }
  if (!(fraction > 0.0)) fraction = 0.0;  // NaN too
  if (fraction > 1.0) fraction = 1.0;
  const auto ordinal = static_cast<uint64_t>(std::llround(fraction * static_cast<double>(total - 1)));
  pos_ = keys.AtOrdinal(ordinal);
  Load();
  return kXbOk;
}

// ---- tXbIndexFile ----

tXbIndexFile::tXbIndexFile(std::string path) : path_(std::move(path)) {}

tXbIndexFile::~tXbIndexFile() {
  // The answer is dropped here, so a caller that has to know whether the write succeeded calls
  // Flush beforehand.
  Flush();
}

std::string tXbIndexFile::Name() const {
  return xb_base_name(path_);
}

std::unique_ptr<tXbIndexFile> tXbIndexFile::Open(const std::string& path,
                                                 const std::vector<tXbExprField>& fields, int32_t& error,
                                                 int codePage) {
  // The whole file and its keys are held in memory, so running out of it is turned into an error
  // code here.
  try {
    return Load(path, fields, error, codePage);
  } catch (const std::bad_alloc&) {
    error = kXbErrMemory;
    return nullptr;
  }
}

std::unique_ptr<tXbIndexFile> tXbIndexFile::Load(const std::string& path,
                                                 const std::vector<tXbExprField>& fields, int32_t& error,
                                                 int codePage) {
  // Set before any check, so each early return below reports kXbErrOpen, a failed Bind included.
  error = kXbErrOpen;
  tXbFile file;
  if (!file.Open(path)) return nullptr;
  const int64_t size = file.Size();
  // An empty file holds no image and is refused, as is one too large to address.
  if (size <= 0 || static_cast<uint64_t>(size) > SIZE_MAX) return nullptr;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!file.ReadAt(0, bytes.data(), bytes.size())) return nullptr;
  file.Close();

  std::vector<tXbTagImage> images;
  if (!xb_parse_index_image(bytes, images)) return nullptr;
  std::unique_ptr<tXbIndexFile> index(new tXbIndexFile(path));
  for (tXbTagImage& image : images) {
    std::unique_ptr<tXbTag> tag(new tXbTag(*index, std::move(image.info)));
    // A tag whose expressions no longer fit the table's fields makes the file unusable as a whole.
    if (tag->Bind(fields, codePage) != kXbOk) return nullptr;
    // The stored entries were laid out for the recorded key type and length; if the expressions
    // now give others, the entries could not be read or compared correctly.
    if (static_cast<char>(tag->KeyType()) != image.keyType || tag->KeyLength() != image.keyLength)
      return nullptr;
    // Has to follow Bind, which resets the key store.
    tag->keys_.Assign(as_bytes(image.entries), image.entryCount);
    index->tags_.push_back(std::move(tag));
  }
  // Only noted here: the index opens all the same, and Save uses the flag to remove the mark.
  index->behind_ = xb_file_exists(index->BehindMarkPath());
  error = kXbOk;
  return index;
}

// Checks all names and expressions before anything is written, then saves at once. The new tags
// hold no entries; Reindex fills them from the records.
std::unique_ptr<tXbIndexFile> tXbIndexFile::Create(const std::string& path,
                                                   const std::vector<tXbTagInfo>& tags,
                                                   const std::vector<tXbExprField>& fields,
                                                   bool replaceExisting, int32_t& error, int codePage) {
  error = kXbErrParameter;
  if (tags.empty()) return nullptr;
  for (std::size_t tagIndex = 0; tagIndex < tags.size(); ++tagIndex) {
    const std::string& name = tags[tagIndex].name;
    if (name.empty() || name.size() > 64) return nullptr;
    for (std::size_t earlier = 0; earlier < tagIndex; ++earlier) {
      // Names that differ only in case count as duplicates, because TagByName ignores case and
      // would find only the first.
      if (equal_nocase(tags[earlier].name, name)) return nullptr;
    }
    if (tags[tagIndex].expression.size() > 65535 || tags[tagIndex].filter.size() > 65535) return nullptr;
  }
  if (!replaceExisting && xb_file_exists(path)) {
    error = kXbNoCreate;
    return nullptr;
  }
  std::unique_ptr<tXbIndexFile> index(new tXbIndexFile(path));
  for (const tXbTagInfo& info : tags) {
    std::unique_ptr<tXbTag> tag(new tXbTag(*index, info));
    error = tag->Bind(fields, codePage);
    if (error != kXbOk) return nullptr;
    index->tags_.push_back(std::move(tag));
  }
  // The first image has to reach the disk before the index is handed out; whatever Save answers on
  // failure becomes kXbErrCreate.
  if (index->Save() != kXbOk) {
    error = kXbErrCreate;
    return nullptr;
  }
  error = kXbOk;
  return index;
}

tXbTag* tXbIndexFile::TagAt(int32_t index) const {
  if (index < 0 || index >= TagCount()) return nullptr;
  return tags_[static_cast<std::size_t>(index)].get();
}

tXbTag* tXbIndexFile::TagByName(std::string_view name) const {
  for (const std::unique_ptr<tXbTag>& tag : tags_) {
    if (equal_nocase(tag->Name(), name)) return tag.get();
  }
  return nullptr;
}

// Null asks for the first tag, and null comes back after the last, so a caller can loop by passing
// in each result. A tag of another file also gives null.
tXbTag* tXbIndexFile::NextTag(const tXbTag* tag) const {
  if (tag == nullptr) return TagAt(0);
  for (std::size_t index = 0; index < tags_.size(); ++index) {
    if (tags_[index].get() == tag) return index + 1 < tags_.size() ? tags_[index + 1].get() : nullptr;
  }
  return nullptr;
}

// Index maintenance on a record change. Invariant: every tag holds exactly one entry
// (key, record number) for each record its filter takes, and a unique tag no two entries with
// one key. Each change runs in two phases: first every tag's key is computed and the unique tags
// are checked, touching nothing; only when all tags agree are the keys removed and inserted. So
// a refused change (an expression error, a duplicate in a unique tag) leaves every tag as it
// was, and the table (table.cpp) can roll back the tags it already changed in other index
// files. An update whose key stays the same in a tag leaves that tag alone. The key buffers are
// members so the hot path does not allocate per record.
int32_t tXbIndexFile::InsertRecord(uint32_t recordNumber, const tXbExprRecord& record) {
  if (recordNumber == 0) return kXbErrParameter;
  std::vector<std::string>& keys = newKeys_;
  std::vector<char>& included = newIncluded_;
  keys.resize(tags_.size());
  included.resize(tags_.size());
  for (std::size_t index = 0; index < tags_.size(); ++index) {
    bool takes = false;
    const int32_t error = tags_[index]->ComputeKey(record, keys[index], takes);
    if (error != kXbOk) return error;
    included[index] = takes;
    // The record must be new to the index: its own entry in a unique tag would already count as a
    // duplicate.
    if (takes && tags_[index]->IsUnique() && tags_[index]->HasKey(keys[index])) return kXbUnique;
  }
  for (std::size_t index = 0; index < tags_.size(); ++index) {
    // The first phase has settled key length, record number and uniqueness, so the answer needs no
    // look here.
    if (included[index]) tags_[index]->InsertKey(keys[index], recordNumber);
  }
  return kXbOk;
}

int32_t tXbIndexFile::UpdateRecord(uint32_t recordNumber, const tXbExprRecord& before,
                                   const tXbExprRecord& after) {
  if (recordNumber == 0) return kXbErrParameter;
  const std::size_t count = tags_.size();
  std::vector<std::string>& oldKeys = oldKeys_;
  std::vector<std::string>& newKeys = newKeys_;
  std::vector<char>& oldIncluded = oldIncluded_;
  std::vector<char>& newIncluded = newIncluded_;
  oldKeys.resize(count);
  newKeys.resize(count);
  oldIncluded.resize(count);
  newIncluded.resize(count);
  for (std::size_t index = 0; index < count; ++index) {
    const tXbTag& tag = *tags_[index];
    bool takesOld = false;
    bool takesNew = false;
    int32_t error = tag.ComputeKey(before, oldKeys[index], takesOld);
    if (error == kXbOk) error = tag.ComputeKey(after, newKeys[index], takesNew);
    if (error != kXbOk) return error;
    oldIncluded[index] = takesOld;
    newIncluded[index] = takesNew;
    // A record that keeps its key would find its own entry in HasKey and be refused. If record 5
    // stays "A", no check is made; if the filter left it out before and now takes it with "A", the
    // check is made.
    const bool keyChanges = !takesOld || oldKeys[index] != newKeys[index];
    if (takesNew && keyChanges && tag.IsUnique() && tag.HasKey(newKeys[index])) return kXbUnique;
  }
  for (std::size_t index = 0; index < count; ++index) {
    tXbTag& tag = *tags_[index];
    if (oldIncluded[index] && newIncluded[index] && oldKeys[index] == newKeys[index]) continue;
    // An update that leaves the filter only removes, one that enters it only inserts, and a
    // changed key does both.
    if (oldIncluded[index]) tag.RemoveKey(oldKeys[index], recordNumber);
    if (newIncluded[index]) tag.InsertKey(newKeys[index], recordNumber);
  }
  return kXbOk;
}

// Computes every key before removing any, so an error leaves all tags whole. An entry that is not
// there is passed over silently, as can happen in a unique tag where Finish dropped the record as
// a duplicate.
int32_t tXbIndexFile::RemoveRecord(uint32_t recordNumber, const tXbExprRecord& record) {
  std::vector<std::string>& keys = oldKeys_;
  std::vector<char>& included = oldIncluded_;
  keys.resize(tags_.size());
  included.resize(tags_.size());
  for (std::size_t index = 0; index < tags_.size(); ++index) {
    bool takes = false;
    const int32_t error = tags_[index]->ComputeKey(record, keys[index], takes);
    if (error != kXbOk) return error;
    included[index] = takes;
  }
  for (std::size_t index = 0; index < tags_.size(); ++index) {
    if (included[index]) tags_[index]->RemoveKey(keys[index], recordNumber);
  }
  return kXbOk;
}

int32_t tXbIndexFile::Reindex(tXbRecordSource& source) {
  try {
    return Rebuild(source);
  } catch (const std::bad_alloc&) {
    return kXbErrMemory;
  }
}

// Replaces the keys of all tags only after the full pass over the records has succeeded; on an
// error the former keys stay. Nothing is written here: the file becomes dirty and the next Flush
// saves it.
int32_t tXbIndexFile::Rebuild(tXbRecordSource& source) {
  std::vector<tXbTag*> tags;
  for (const std::unique_ptr<tXbTag>& tag : tags_) tags.push_back(tag.get());
  std::vector<std::vector<uint8_t>> results;
  std::vector<uint32_t> counts;
  const int32_t error = build_tags(tags, source, results, counts);
  if (error != kXbOk) return error;
  for (std::size_t index = 0; index < tags.size(); ++index)
    tags[index]->keys_.Assign(results[index].data(), counts[index]);
  dirty_ = true;
  return kXbOk;
}

int32_t tXbIndexFile::Flush() {
  if (!dirty_) return kXbOk;
  return Save();
}

int32_t tXbIndexFile::Save() {
  std::vector<const tXbTag*> tags;
  for (const std::unique_ptr<tXbTag>& tag : tags_) tags.push_back(tag.get());
  const std::string image = xb_index_image(tags);
  // Written beside and swapped in durably, so the file on disk is always one complete image.
  if (!write_file_durably(path_, image)) return kXbErrWrite;
  // Cleared only after the write has succeeded, so a failed save is tried again by the next Flush.
  dirty_ = false;
  // The mark goes only once the new image is in place; removed earlier, a crash in between would
  // leave an outdated index with nothing to show it.
  if (behind_) {
    // A mark left by a failed removal only costs the next open a rebuild.
    std::remove(BehindMarkPath().c_str());
    behind_ = false;
  }
  return kXbOk;
}

int32_t tXbIndexFile::MarkBehind() {
  // Checked on disk: another user of the files may have rebuilt the index and removed the mark.
  if (behind_ && xb_file_exists(BehindMarkPath())) return kXbOk;
  // The mark is an empty file, as Load looks only at whether it exists.
  if (!write_file_durably(BehindMarkPath(), "")) return kXbErrWrite;
  // Set only once the mark is on disk, so after a failure the next call tries to write it again.
  behind_ = true;
  return kXbOk;
}
