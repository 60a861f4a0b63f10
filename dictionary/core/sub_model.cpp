/*
 * Keeps a model's diagram list in memory as parallel lists and carries it to and from a binary
 * file. Construction reads that file or, when it does not exist, the older profile section, then
 * notes the display ids met so that new ones differ. Look-ups by name first turn the name into a
 * 1-based position and then use the positional getters, whose range check also absorbs a failed
 * search. A sub-model's displays stay one text, parsed at each use and written back whole after an
 * edit. Edits only touch memory and set the changed flag until Save, except that removing a
 * display can delete its file at once.
 */
#include "dictionary/core/sub_model.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary/notices/erd_agent.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/win32/base/profile.h"

namespace {

constexpr char kSection[] = "Submodels";
// Shared by two separate series: internal names, numbered from nameCounter_, and display ids,
// numbered from 1 by NewDisplayId.
constexpr char kIdPrefix[] = "DIAG";
constexpr int32_t kNoNumberYet = 32767;  // last number before the agent's first
// An entry of the sub-model file at its smallest: four empty strings (length and end mark) and
// a number.
constexpr int64_t kSmallestEntry = 4 * 3 + 4;
// Far enough below INT32_MAX that the last + 1 which LoadFile passes to the agent cannot overflow.
constexpr int32_t kMaxStoredNumber = 1 << 30;  // a stored sub-model number, bounded
constexpr uint32_t kDamagedList = 38175;       // "The list of diagrams %s is damaged ..."

tTmpStr upper(const tStr& text) {
  return tString(text).Upper();
}

bool same_upper(const tStr& a, const tStr& b) {
  return upper(a).Compare(upper(b)) == 0;
}

// The pairs of a display list.
struct tDisplay {
  std::string name;
  std::string id;
};
// Fields count from 1, so "Orders|DIAG1|Stock|DIAG2|" gives the pairs of fields 1 and 2 and of
// fields 3 and 4. A last field without a partner is dropped.
std::vector<tDisplay> parse_displays(const tStr& list) {
  std::vector<tDisplay> displays;
  const tStrStr fields{tString(list)};
  for (int32_t field = 1; field + 1 <= fields.Count(); field += 2)
    displays.push_back({tString(fields.Field(field)).Str(), tString(fields.Field(field + 1)).Str()});
  return displays;
}
// The inverse of parse_displays. Each pair ends with its own bar, so AddDisplay can append a pair
// by plain concatenation. A name must not hold a bar itself, or the pairs would shift at the next
// parse.
tTmpStr join_displays(const std::vector<tDisplay>& displays) {
  std::string list;
  for (const tDisplay& display : displays) list += display.name + "|" + display.id + "|";
  return tTmpStr(tString(list.c_str()));
}

// The id of the display of the name, or (byId) the name of the display of the id; both compared
// upper-cased.
tTmpStr find_display_part(const tStr& list, const tStr& wanted, bool byId) {
  // The first match wins when a name or id occurs twice.
  for (const tDisplay& display : parse_displays(list)) {
    if (same_upper((byId ? display.id : display.name).c_str(), wanted))
      return tTmpStr(tString((byId ? display.name : display.id).c_str()));
  }
  return tTmpStr();
}

}  // namespace

tViewsDescr::tViewsDescr(const tStr& listFile, tErdAgent* agent)
    : names_(new tStringList),
      displays_(new tStringList),
      internals_(new tStringList),
      fourths_(new tStringList),
      idsInUse_(new tStringList),
      fileName_(tString(listFile)),
      agent_(agent) {
  // Taken before loading, because both loaders may call the agent for numbers; the destructor
  // gives it back.
  if (agent_ != nullptr) agent_->AddRef();
  fileName_.SetExt("dsp", true);
  if (fileName_.FileExists()) {
    LoadFile();
    // A file that exists but cannot be opened also ends here, with an empty list and the flag
    // clear, so an unforced Save does not write over it.
    changed_ = false;
  } else {
    LoadOldList(listFile);
    // Counts as changed, so that the next Save writes the list in the newer form even without an
    // edit.
    changed_ = true;
  }
  // Needed only during this loop: it spares a search of idsInUse_ for each id. Later additions
  // take their id from NewDisplayId, which has already checked it.
  std::unordered_set<std::string> seen;
  for (int32_t n = 1; n <= displays_->Count(); ++n) NoteDisplayIds(*displays_->At(n), seen);
}

tViewsDescr::~tViewsDescr() {
  if (agent_ != nullptr) agent_->Release();
}

// Loading and adding both go through here, which keeps the five lists equally long. The text lists
// are read from position 1 but numbers_ from 0, hence the n - 1 wherever a number is fetched.
void tViewsDescr::AddEntry(const tStr& name, const tStr& internalName, const tStr& displays,
                           const tStr& fourth, int32_t number) {
  names_->Add(name);
  internals_->Add(internalName);
  displays_->Add(displays);
  fourths_->Add(fourth);
  numbers_.Push(number);
}

// The layout is the entry count, then four strings and a number per entry, then the name counter.
// False means only that the file could not be opened; a damaged list is reported and still returns
// true.
bool tViewsDescr::LoadFile() {
  tFile file(fileName_);
  if (!file.Open(tFile::kRead | tFile::kShareRead)) return false;
  int32_t count = 0;
  int32_t last = kNoNumberYet;
  // Mended: a cut or damaged list was taken as far as it went without a word; the diagrams it
  // lost then stayed closed with nobody told. What it reads stays as before, and it says so.
  bool damaged = !file.ReadInt(count) || count < 0;
  if (!damaged) {
    // A damaged count is held to what the bytes left can hold, at the smallest entry each.
    const int64_t left = file.GetSize() - file.Seek(0, tFile::kCurrent);
    // With 100 bytes left and 16 for the smallest entry, at most 6 entries fit: a stored count of
    // 1000 becomes 6 and marks the list damaged. This also keeps a wild count away from Reserve.
    const int32_t held =
        static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::max<int64_t>(left, 0) / kSmallestEntry));
    damaged = held != count;
    count = held;
    for (tStringList* list : {names_.Get(), internals_.Get(), displays_.Get(), fourths_.Get()})
      list->Reserve(count);
    for (int32_t entry = 0; entry < count; ++entry) {
      tString name;
      tString internalName;
      tString displays;
      tString fourth;
      // A shortened file leaves the rest empty, with the last number read repeated.
      bool read = file.ReadString(name);
      // The call stands before "&& read" so that it runs even after an earlier failure; the other
      // way round would skip it.
      read = file.ReadString(internalName) && read;
      read = file.ReadString(displays) && read;
      read = file.ReadString(fourth) && read;
      int32_t number = last;
      read = file.ReadLong(number) && read;
      last = bound_stored(number, INT32_MIN, kMaxStoredNumber);
      damaged = damaged || !read;
      AddEntry(name, internalName, displays, fourth, last);
    }
    int32_t counter = 0;
    // Read into a local, so a failed read leaves nameCounter_ at its initial 1000.
    if (file.ReadInt(counter))
      nameCounter_ = counter;
    else
      damaged = true;
  }
  file.Close();
  // Only this loader fills the set, so after reading the old list format WasNamedAtLoad is false
  // for every name. Later additions do not enter it either.
  namedAtLoad_.clear();
  for (int32_t n = 1; n <= internals_->Count(); ++n) namedAtLoad_.insert(upper(*internals_->At(n)).Str());
  for (int32_t n = 1; n <= displays_->Count(); ++n)
    for (const tDisplay& display : parse_displays(*displays_->At(n)))
      namedAtLoad_.insert(upper(tString(display.id.c_str())).Str());
  if (damaged) {
    tString text;
    format_res_string(text, kDamagedList, tString(native_path(fileName_.Str()).c_str()));
    message_line(text);
  }
  // Moves the agent's counter past the last entry's number and never back: with 40000 read last, a
  // counter of 35000 becomes 40001. For an empty list, last is still 32767, so the counter is at
  // least 32768 afterwards.
  if (agent_ != nullptr && agent_->GetSubmodelCounter() <= last) agent_->SetSubmodelCounter(last + 1);
  return true;
}

void tViewsDescr::LoadOldList(const tStr& listFile) {
  std::vector<char> buffer(65536);
  const DWORD length =
      GetPrivateProfileSectionA(kSection, buffer.data(), static_cast<DWORD>(buffer.size()), listFile.Str());
  // The section arrives as "key=value" strings, each closed by a NUL, with an empty string at the
  // end; the step of size + 1 passes over the NUL.
  for (DWORD at = 0; at < length && buffer[at] != '\0';) {
    const std::string line(buffer.data() + at);
    at += static_cast<DWORD>(line.size()) + 1;
    // Without an equals sign the whole line becomes the key and the value stays empty.
    const std::size_t equals = line.find('=');
    const tString key = tString(line.substr(0, equals).c_str()).Trim();
    std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    value = tString(tString(value.c_str()).Trim()).Str();
    std::string id;
    // A value "~DIAG5~rest" has its second tilde at 6, which gives the id "DIAG5" and leaves
    // "rest" as the fourth text. Without a second tilde the value is kept whole.
    if (!value.empty() && value[0] == '~') {
      const std::size_t second = value.find('~', 1);
      if (second != std::string::npos) {
        id = value.substr(1, second - 1);
        value = value.substr(second + 1);
      }
    }
    // A blank id falls back to the key, so "Orders=abc" gives the internal name "Orders" and the
    // display list "Orders|Orders|".
    if (tString(tString(id.c_str()).Trim()).IsEmpty()) id = key.Str();
    const tString displays = tString(key).Concat("|").Concat(id.c_str()).Concat("|");
    AddEntry(key, id.c_str(), displays, value.c_str(), NextSubmodelNumber());
  }
}

// Ids are compared exactly here, and one that several displays share is added once.
void tViewsDescr::NoteDisplayIds(const tStr& displays, std::unordered_set<std::string>& seen) {
  for (const tDisplay& display : parse_displays(displays)) {
    if (seen.insert(display.id).second) idsInUse_->Add(display.id.c_str());
  }
}

int32_t tViewsDescr::NextSubmodelNumber() {
  return agent_ != nullptr ? agent_->NextSubModelNumber() : 0;
}

bool tViewsDescr::Save(bool force, const tStr& path) {
  if (!changed_ && !force) return true;
  const tFileName target = path.IsEmpty() ? fileName_ : tFileName(tString(path));
  // Written beside the target and renamed over it, so that a failed write leaves the old list
  // whole; the changed flag and the old list file go only once the new one is in place.
  const tFileName staged(tString(target).Concat(".new"));
  tFile file(staged);
  if (!file.Create()) return false;
  // Order and types must match what LoadFile reads. The && chain stops writing at the first
  // failure.
  bool written = file.WriteInt(names_->Count());
  for (int32_t n = 1; n <= names_->Count(); ++n) {
    written = written && file.WriteString(*names_->At(n)) && file.WriteString(*internals_->At(n)) &&
              file.WriteString(*displays_->At(n)) && file.WriteString(*fourths_->At(n)) &&
              file.WriteLong(numbers_.Get(n - 1));
  }
  written = written && file.WriteInt(nameCounter_);
  // Close comes first so that it runs even after a failed write; its own failure counts too, and
  // the file is closed before it is deleted or renamed.
  written = file.Close() && written;
  if (!written) {
    tFile(staged).Delete();
    return false;
  }
  if (!replace_file_durably(resolve_path(staged.Str()), resolve_path(target.Str()))) return false;
  // A copy written to another path leaves the flag set, since the model's own file is still out of
  // date.
  if (path.IsEmpty()) changed_ = false;
  // The old list file beside the written one goes.
  tFileName oldList;
  oldList.MakePath(target.GetPath(), fileName_.GetName(), "lst");
  if (oldList.FileExists()) tFile(oldList).Delete();
  return true;
}

// Changes only the remembered path: no file is moved and the changed flag stays, so an unchanged
// list needs a forced Save to appear in the new folder.
void tViewsDescr::MoveToFolder(const tStr& folder) {
  if (fileName_.IsEmpty()) return;
  tFileName moved;
  moved.MakePath(folder, fileName_.GetFileName(), "");
  fileName_ = moved;
}

int32_t tViewsDescr::Count() {
  return names_->Count();
}

tTmpStr tViewsDescr::ItemText(int32_t n) {
  return GetName(n);
}

tTmpStr tViewsDescr::GetName(int32_t n) {
  return InRange(n) ? tTmpStr(*names_->At(n)) : tTmpStr();
}

tTmpStr tViewsDescr::GetInternalNameAt(int32_t n) {
  return InRange(n) ? tTmpStr(*internals_->At(n)) : tTmpStr();
}

tTmpStr tViewsDescr::GetDisplayList(int32_t n) {
  return InRange(n) ? tTmpStr(*displays_->At(n)) : tTmpStr();
}

tTmpStr tViewsDescr::GetFourthText(int32_t n) {
  return InRange(n) ? tTmpStr(*fourths_->At(n)) : tTmpStr();
}

// Later entries move down by one, so a caller deleting several positions should go from the
// highest to the lowest.
bool tViewsDescr::DeleteAt(int32_t n) {
  if (!InRange(n)) return false;
  names_->RemoveAt(n);
  displays_->RemoveAt(n);
  internals_->RemoveAt(n);
  fourths_->RemoveAt(n);
  numbers_.RemoveAt(n - 1);
  changed_ = true;
  return true;
}

int32_t tViewsDescr::FindSubmodel(const tStr& name) {
  for (int32_t n = 1; n <= names_->Count(); ++n) {
    if (same_upper(*names_->At(n), name)) return n;
  }
  return -1;
}

int32_t tViewsDescr::FindInternalName(const tStr& internalName) {
  for (int32_t n = 1; n <= internals_->Count(); ++n) {
    if (same_upper(*internals_->At(n), internalName)) return n;
  }
  return -1;
}

// For an unknown name FindSubmodel returns -1, which fails InRange and gives the empty text.
tTmpStr tViewsDescr::GetInternalName(const tStr& name) {
  return GetInternalNameAt(FindSubmodel(name));
}

int32_t tViewsDescr::GetSubmodelNumber(const tStr& name) {
  return GetNumberAt(FindSubmodel(name));
}

int32_t tViewsDescr::GetNumberAt(int32_t n) {
  return InRange(n) ? numbers_.Get(n - 1) : 0;
}

// Numbers may repeat, for instance all 0 when added without an agent; the first entry with the
// number is then returned.
tTmpStr tViewsDescr::GetNameByNumber(int32_t number) {
  for (int32_t n = 1; n <= names_->Count(); ++n) {
    if (numbers_.Get(n - 1) == number) return GetName(n);
  }
  return tTmpStr();
}

// A refused name leaves the counter alone. Otherwise a counter of 1000 becomes 1001 and the
// internal name "DIAG1001". The sub-model starts with one display that bears its own name and an
// id from the other series.
int32_t tViewsDescr::AddSubmodel(const tStr& name, tString& internalName) {
  if (FindSubmodel(name) > 0) return -1;
  ++nameCounter_;
  internalName = tString(kIdPrefix).Concat(tString(static_cast<long>(nameCounter_)));
  const tString id = NewDisplayId();
  AddEntry(name, internalName, tString(name).Concat("|").Concat(id).Concat("|"), "", NextSubmodelNumber());
  // NewDisplayId does not reserve what it returns; without this line the next call would hand out
  // the same id.
  idsInUse_->Add(id);
  changed_ = true;
  return names_->Count();
}

// Only the sub-model's name changes; its internal name, number and displays stay, including a
// first display that bears the old name.
bool tViewsDescr::Rename(const tStr& newName, int32_t n) {
  if (!InRange(n) || FindSubmodel(newName) > 0) return false;
  names_->At(n)->Assign(newName);
  changed_ = true;
  return true;
}

// Compares the text as it stands, whereas FindInternalName upper-cases both sides.
bool tViewsDescr::IsInternalNameFree(const tStr& internalName) {
  for (int32_t n = 1; n <= internals_->Count(); ++n) {
    if (tString(*internals_->At(n)).Compare(internalName) == 0) return false;
  }
  return true;
}

// With "DIAG1" and "DIAG2" in use the result is "DIAG3". Ids of removed displays are still in the
// list and are skipped, so a new diagram does not take over an old one's id.
tTmpStr tViewsDescr::NewDisplayId() {
  for (long number = 1;; ++number) {
    const tString id = tString(kIdPrefix).Concat(tString(number));
    if (idsInUse_->Find(id) <= 0) return tTmpStr(id);
  }
}

tTmpStr tViewsDescr::AddDisplay(const tStr& submodel, const tStr& displayName) {
  const int32_t n = FindSubmodel(submodel);
  if (n <= 0) return tTmpStr();
  const tString id = NewDisplayId();
  // "Main|DIAG1|" with a new display "Detail" becomes "Main|DIAG1|Detail|DIAG2|". Whether the name
  // already occurs is not checked here; FindDisplay can tell.
  displays_->At(n)->Assign(tString(*displays_->At(n)).Concat(displayName).Concat("|").Concat(id).Concat("|"));
  idsInUse_->Add(id);
  changed_ = true;
  return tTmpStr(id);
}

// Every display of that name leaves the list, even when its file is left alone. The ids stay in
// use.
void tViewsDescr::RemoveDisplay(const tStr& submodel, const tStr& displayName) {
  const int32_t n = FindSubmodel(submodel);
  if (n <= 0) return;
  std::vector<tDisplay> kept;
  for (const tDisplay& display : parse_displays(*displays_->At(n))) {
    if (!same_upper(display.name.c_str(), displayName)) {
      kept.push_back(display);
      continue;
    }
    // The id becomes a file name: one that could leave the working folder deletes nothing.
    if (agent_ == nullptr || !is_safe_file_name(display.id)) continue;
    const tString file = agent_->GetDisplayFilePath(display.id.c_str());
    // Takes effect at once, before any Save, so dropping the changed list afterwards does not
    // bring the file back.
    if (!file.IsEmpty()) tFile(file).Delete();
  }
  displays_->At(n)->Assign(join_displays(kept));
  changed_ = true;
}

// The id stays with the renamed display, and so does the file path derived from it. The changed
// flag is set even when no display matched.
void tViewsDescr::RenameDisplay(const tStr& submodel, const tStr& oldName, const tStr& newName) {
  const int32_t n = FindSubmodel(submodel);
  if (n <= 0) return;
  std::vector<tDisplay> displays = parse_displays(*displays_->At(n));
  for (tDisplay& display : displays) {
    if (same_upper(display.name.c_str(), oldName)) display.name = newName.Str();
  }
  displays_->At(n)->Assign(join_displays(displays));
  changed_ = true;
}

tTmpStr tViewsDescr::GetDisplayNameAt(int32_t n, int32_t k) {
  if (!InRange(n) || k < 1) return tTmpStr();
  const std::vector<tDisplay> displays = parse_displays(*displays_->At(n));
  return k <= static_cast<int32_t>(displays.size()) ? tTmpStr(tString(displays[k - 1].name.c_str()))
                                                    : tTmpStr();
}

tTmpStr tViewsDescr::GetDisplayName(const tStr& submodel, const tStr& displayId) {
  const int32_t n = FindSubmodel(submodel);
  return n > 0 ? find_display_part(*displays_->At(n), displayId, true) : tTmpStr();
}

tTmpStr tViewsDescr::GetDisplayId(const tStr& submodel, const tStr& displayName) {
  const int32_t n = FindSubmodel(submodel);
  return n > 0 ? find_display_part(*displays_->At(n), displayName, false) : tTmpStr();
}

tTmpStr tViewsDescr::GetFirstDisplayId(const tStr& submodel) {
  const int32_t n = FindSubmodel(submodel);
  if (n <= 0) return tTmpStr();
  const std::vector<tDisplay> displays = parse_displays(*displays_->At(n));
  return displays.empty() ? tTmpStr() : tTmpStr(tString(displays.front().id.c_str()));
}

// None is 0 here but -1 in FindSubmodel; a test for greater than 0 suits both.
int32_t tViewsDescr::FindDisplay(const tStr& submodel, const tStr& displayName) {
  const int32_t n = FindSubmodel(submodel);
  if (n <= 0) return 0;
  const std::vector<tDisplay> displays = parse_displays(*displays_->At(n));
  for (std::size_t k = 0; k < displays.size(); ++k) {
    if (same_upper(displays[k].name.c_str(), displayName)) return static_cast<int32_t>(k + 1);
  }
  return 0;
}

tStringList* tViewsDescr::GetDisplayNames(int32_t n) {
  return DisplayParts(n, false);
}

tStringList* tViewsDescr::GetDisplayIds(int32_t n) {
  return DisplayParts(n, true);
}

// Outside 1..Count the result is an empty list, not null.
tStringList* tViewsDescr::DisplayParts(int32_t n, bool ids) {
  auto* list = new tStringList;
  if (InRange(n)) {
    for (const tDisplay& display : parse_displays(*displays_->At(n)))
      list->Add((ids ? display.id : display.name).c_str());
  }
  return list;
}

bool tViewsDescr::WasNamedAtLoad(const tStr& name) const {
  return namedAtLoad_.count(upper(name).Str()) > 0;
}

// Looks at the displays that exist now, not at idsInUse_: the id of a removed display is free here
// although NewDisplayId still avoids it.
bool tViewsDescr::IsDisplayIdFree(const tStr& displayId) {
  for (int32_t n = 1; n <= displays_->Count(); ++n) {
    for (const tDisplay& display : parse_displays(*displays_->At(n))) {
      if (display.id == displayId.Str()) return false;
    }
  }
  return true;
}
