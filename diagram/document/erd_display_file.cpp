// tErd: the display file of the current display and the member file of the diagram.
//
// Display file ("1.36" as written; the reader takes "1.00" and "1.32" to "1.36"): header
// "Dalvo ERD", version, the options a version holds (capitalize "1.33"+, domains "1.35"+,
// shadow and not-null bold "1.36"), the object block (tErdCad::WriteObjects), then from "1.33"
// the custom-background flag (int32) and the brush record, then the window placement: 60 bytes
// in "1.36", the older 76 bytes in "1.32" to "1.35", none in "1.00" or when the document never
// had a window.
//
// Member file (always "1.33"): header, version, int32 key count, the keys of the entity,
// embedded-diagram and logical-view boxes (int32 each), the current display id, the description
// and the show-embedded-relationships option.
//
// Reading: a member file that cannot be read whole counts as missing, and the messages window
// says so; a name from the member file or the sub-model list becomes a file name only when it is
// a plain file name; the numbers the element records and the placement give are bounded
// (foundation/stored_bounds.h), and a file that needed bounding is named in the messages window.

#include <cstdint>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_view_info.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "foundation/stored_bounds.h"
#include "graphics/reading_state.h"
#include "gui/brush.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"

namespace {

constexpr const char* kHeader = "Dalvo ERD";
constexpr const char* kDisplayVersion = "1.36";
constexpr const char* kMemberVersion = "1.33";
constexpr const char* kReadVersions[] = {"1.00", "1.32", "1.33", "1.34", "1.35", "1.36"};
constexpr uint32_t kTooManyObjects = 38150;        // the diagram holds more objects than a file can
constexpr uint32_t kDescriptionTooLong = 38165;    // the description is longer than a member file holds
constexpr size_t kMaxMemberString = 0xFFFF;        // bytes of a string of the typed encoding
constexpr uint32_t kUnreadableMemberFile = 38170;  // opened from the display file alone
constexpr uint32_t kUnsafeDisplayId = 38171;       // the first display is opened instead
constexpr uint32_t kBoundedValues = 38172;         // values of the display file were bounded
constexpr uint32_t kUnsafeFileName = 38173;        // the diagram is not opened

tString file_in(const tStr& folder, const tStr& base, const char* extension) {
  tString path(folder.Str());
  path += "\\";
  path += base.Str();
  path += extension;
  return path;
}

bool is_member_kind(int32_t kind) {
  return kind == kErdEntity || kind == kErdDiagram || kind == kErdLogicalView;
}

// The program-wide reading state for as long as one display file is read.
class tReadingScope {
 public:
  tReadingScope(const tStr& version, bool oldFormat) {
    set_display_reading_state(version, oldFormat);
    if (main_view() != nullptr) main_view()->SetOldFormat(oldFormat);
  }
  ~tReadingScope() { Clear(); }
  tReadingScope(const tReadingScope&) = delete;
  tReadingScope& operator=(const tReadingScope&) = delete;
  void Clear() {
    clear_display_reading_state();
    if (main_view() != nullptr) main_view()->SetOldFormat(false);
  }
};

// The file's DOS stamp (local time, two-second steps) as seconds since 1970; 0 when unknown.
int32_t dos_stamp_seconds(tFile& file) {
  uint16_t dosTime = 0, dosDate = 0;
  if (!file.GetDosDateTime(dosTime, dosDate)) return 0;
  std::tm local{};
  local.tm_year = 80 + (dosDate >> 9);
  local.tm_mon = ((dosDate >> 5) & 0x0F) - 1;
  local.tm_mday = dosDate & 0x1F;
  local.tm_hour = dosTime >> 11;
  local.tm_min = (dosTime >> 5) & 0x3F;
  local.tm_sec = 2 * (dosTime & 0x1F);
  local.tm_isdst = -1;
  const time_t seconds = std::mktime(&local);
  return seconds == static_cast<time_t>(-1) ? 0 : static_cast<int32_t>(seconds);
}

// A read-only file is not replaced (as tFile::Create refuses it).
bool is_read_only_file(const tStr& path) {
  const uint32_t attributes = tFile(path).GetAttributes();
  return attributes != 0xFFFFFFFFu && (attributes & kAttrReadOnly) != 0;
}

// A file written under a staged name beside its target ("<target>.new", which no reader of
// diagram files lists) and renamed over the target only once Finish and Commit succeed; the
// staged file goes when the object does, so a failure leaves the target as it was.
class tStagedFile : public tFile {
 public:
  explicit tStagedFile(const tStr& target)
      : tFile(tString(target).Concat(".new")), target_(resolve_path(target.Str())) {}
  ~tStagedFile() override {
    if (!committed_) Delete();
  }
  tStagedFile(const tStagedFile&) = delete;
  tStagedFile& operator=(const tStagedFile&) = delete;
  // Closes the staged file; false when any write before or the close itself failed.
  bool Finish() { return LastError() == 0 && Close(); }
  // Renames the finished file over the target, durably.
  bool Commit() {
    committed_ = replace_file_durably(resolve_path(Name().Str()), target_);
    return committed_;
  }

 private:
  std::string target_;
  bool committed_ = false;
};

// The member file's fields past its header, read whole or not at all.
struct tMemberFile {
  std::vector<int32_t> keys;
  tString displayId;
  tString description;
  bool showEmbeddedRelations = false;
};

bool read_member_file(tFile& file, tMemberFile& read) {
  tString header, version;
  if (!file.ReadString(header) || !(header == kHeader) || !file.ReadString(version) ||
      !(version == kMemberVersion))
    return false;
  int32_t count = 0;
  if (!file.ReadLong(count) || count < 0) return false;
  // Bounded by the file's size before anything is taken in.
  if (static_cast<int64_t>(count) * 4 > file.GetSize()) return false;
  read.keys.reserve(static_cast<size_t>(count));
  for (int32_t index = 0; index < count; ++index) {
    int32_t key = 0;
    if (!file.ReadLong(key)) return false;
    read.keys.push_back(key);
  }
  return file.ReadString(read.displayId) && file.ReadString(read.description) &&
         file.ReadBool(read.showEmbeddedRelations);
}

tString shown_path(const tFile& file) {
  return tString(native_path(file.Name().Str()).c_str());
}

// One line in the messages window: the catalog text with the diagram's name and one more text.
void report_line(uint32_t id, const tStr& diagramName, const tStr& detail) {
  tString text;
  format_res_string(text, id, diagramName, detail);
  message_line(text);
}

}  // namespace

// Both files are written completely under staged names beside their targets and only then
// renamed over them, so that a write that fails (a full disk) answers false and leaves the
// folder's files as they were: tFile::Create would have emptied a target before the first byte.
bool tErd::SaveDisplay(const tStr& folder) {
  tViewsDescr* list = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  if (currentDisplayId_.IsEmpty() && list != nullptr) currentDisplayId_ = list->GetFirstDisplayId(name_);
  // Outside a model the display is named as the reader names a display without member file.
  if (currentDisplayId_.IsEmpty()) currentDisplayId_ = tString(internalName_);
  // Mended: a count past the 16-bit field used to wrap and leave a file nobody could read back.
  const size_t objectCount = ObjectsInFileOrder().size();
  if (objectCount > static_cast<size_t>(kMaxFileObjects)) {
    tString text;
    format_res_string(text, kTooManyObjects, name_, static_cast<int32_t>(objectCount), kMaxFileObjects);
    show_warning_box(text);
    return false;
  }
  // Mended: a description past the string field used to be dropped with the rest of the file.
  const size_t descriptionBytes = std::strlen(description_.Str());
  if (descriptionBytes > kMaxMemberString) {
    tString text;
    format_res_string(text, kDescriptionTooLong, name_, static_cast<int32_t>(descriptionBytes),
                      static_cast<int32_t>(kMaxMemberString));
    show_warning_box(text);
    return false;
  }
  const tString displayPath = file_in(folder, currentDisplayId_, ".erd");
  const tString memberPath = file_in(folder, internalName_, ".DPL");
  if (is_read_only_file(displayPath) || is_read_only_file(memberPath)) return false;
  // Writing the object block clears the modified flag; a save that fails later keeps it.
  const bool wasModified = modified_;
  const auto writeFiles = [&]() -> bool {
    tStagedFile display(displayPath);
    if (!display.Create()) return false;
    if (!display.WriteString(tString(kHeader)) || !display.WriteString(tString(kDisplayVersion)) ||
        !display.WriteBool(capitalize_) || !display.WriteBool(displayDomains_) ||
        !display.WriteBool(shadow_) || !display.WriteBool(notNullBold_))
      return false;
    if (!WriteObjects(display)) return false;
    if (!display.WriteLong(customBackground_)) return false;
    write_brush(display, background_);
    if (display.LastError() != 0) return false;
    if (windows_->Count() > 0) {
      if (placement_ == nullptr) placement_ = new tErdViewInfo();
      static_cast<tErdView*>(*windows_->Slot(1))->FillViewInfo(*placement_);
    }
    if (placement_ != nullptr) {
      uint8_t bytes[tErdViewInfo::kSize];
      placement_->ToBytes(bytes);
      if (!display.Write(bytes, sizeof bytes)) return false;
    }
    if (!display.Finish()) return false;

    memberKeys_->Clear();
    std::set<int32_t> seen;
    pGraphic_tCollect* children = root_.GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* object = dynamic_cast<tErdObj*>(*children->Slot(index));
      if (object == nullptr || !is_member_kind(object->GetKind())) continue;
      if (seen.insert(object->GetKeyValue()).second) memberKeys_->Push(object->GetKeyValue());
    }
    tStagedFile member(memberPath);
    if (!member.Create()) return false;
    bool written = member.WriteString(tString(kHeader)) && member.WriteString(tString(kMemberVersion)) &&
                   member.WriteLong(memberKeys_->Count());
    for (int32_t index = 0; written && index < memberKeys_->Count(); ++index)
      written = member.WriteLong(static_cast<int32_t>(memberKeys_->Get(index)));
    written = written && member.WriteString(currentDisplayId_) && member.WriteString(description_) &&
              member.WriteBool(showEmbeddedRelations_);
    if (!written || !member.Finish()) return false;

    // Both are whole before either replaces its target.
    if (!display.Commit() || !member.Commit()) return false;
    tFile stamped(displayPath);
    if (const int32_t stamp = dos_stamp_seconds(stamped); stamp != 0) fileTime_ = stamp;
    return true;
  };
  if (writeFiles()) return true;
  modified_ = wasModified;
  return false;
}

bool tErd::LoadDisplay(const tStr& folder, const tStr& internalName, const tStr& displayName) {
  memberKeys_->Clear();
  memberFileRead_ = false;
  const tString memberName = internalName.IsEmpty() ? tString(internalName_) : tString(internalName);
  // Names from the sub-model list and the member file become file names: plain names only.
  if (!is_safe_file_name(memberName.Str())) {
    report_line(kUnsafeFileName, name_, memberName);
    return false;
  }
  tViewsDescr* list = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  tFile member(file_in(folder, memberName, ".DPL"));
  if (member.Open(tFile::kRead | tFile::kShareRead)) {
    // Mended: a member file that could not be read used to keep the whole diagram closed, with
    // no word of why. It now counts as missing (the display file brings the boxes), reported.
    tMemberFile read;
    if (read_member_file(member, read)) {
      for (const int32_t key : read.keys) memberKeys_->Push(key);
      currentDisplayId_ = read.displayId;
      description_ = read.description;
      showEmbeddedRelations_ = read.showEmbeddedRelations;
      memberFileRead_ = true;
    } else {
      // The display id it held is lost with it: the diagram's first display is read.
      currentDisplayId_ = list != nullptr ? tString(list->GetFirstDisplayId(name_)) : tString();
      report_line(kUnreadableMemberFile, name_, shown_path(member));
    }
    member.Close();
  } else {
    currentDisplayId_ = tString(internalName_);
  }
  if (!displayName.IsEmpty())
    currentDisplayId_ = list != nullptr ? tString(list->GetDisplayId(name_, displayName)) : tString();
  if (currentDisplayId_.IsEmpty() && list != nullptr) currentDisplayId_ = list->GetFirstDisplayId(name_);
  // Outside a model a display without id is named as a display without member file is.
  if (currentDisplayId_.IsEmpty()) currentDisplayId_ = tString(internalName_);
  // Mended: a display id with folder parts was read, and later written, outside the folder.
  if (!is_safe_file_name(currentDisplayId_.Str())) {
    report_line(kUnsafeDisplayId, name_, currentDisplayId_);
    currentDisplayId_ = list != nullptr ? tString(list->GetFirstDisplayId(name_)) : tString();
    if (currentDisplayId_.IsEmpty()) currentDisplayId_ = tString(internalName_);
    if (!is_safe_file_name(currentDisplayId_.Str())) {
      report_line(kUnsafeFileName, name_, currentDisplayId_);
      currentDisplayId_ = tString();
      return false;
    }
  }

  tFile display(file_in(folder, currentDisplayId_, ".erd"));
  if (!display.Open(tFile::kRead | tFile::kShareRead)) {
    if (displayName.IsEmpty()) return false;
    return InitNewDisplay();
  }
  tString header, version;
  if (!display.ReadString(header) || !(header == kHeader) || !display.ReadString(version)) return false;
  bool known = false;
  for (const char* accepted : kReadVersions) known = known || version == accepted;
  if (!known) return false;

  loading_ = true;
  reset_stored_bounded();
  tReadingScope reading(version, version == "1.00");
  const auto atLeast = [&version](const char* other) { return std::strcmp(version.Str(), other) >= 0; };
  if (atLeast("1.33")) display.ReadBool(capitalize_);
  if (atLeast("1.35")) display.ReadBool(displayDomains_);
  if (atLeast("1.36")) {
    display.ReadBool(shadow_);
    display.ReadBool(notNullBold_);
  }
  const bool read = ReadObjects(display);
  if (read && atLeast("1.33")) {
    display.ReadLong(customBackground_);
    tBrush* brush = read_brush(display);
    if (brush != nullptr) brush->AddRef();
    if (background_ != nullptr) background_->Release();
    background_ = brush;
  }
  if (!(version == "1.00")) {
    if (placement_ == nullptr) placement_ = new tErdViewInfo();
    bool placed = false;
    if (read && atLeast("1.36")) {
      uint8_t bytes[tErdViewInfo::kSize];
      placed = display.Read(bytes, sizeof bytes) == sizeof bytes;
      if (placed) *placement_ = tErdViewInfo::FromBytes(bytes);
    } else if (read) {
      uint8_t bytes[tErdViewInfo::kOldSize];
      placed = display.Read(bytes, sizeof bytes) == sizeof bytes;
      if (placed) *placement_ = tErdViewInfo::FromOldBytes(bytes);
    }
    if (!placed) {
      delete placement_;
      placement_ = nullptr;
    }
  }
  reading.Clear();
  if (const int32_t bounded = stored_values_bounded(); bounded > 0) {
    tString text;
    format_res_string(text, kBoundedValues, name_, shown_path(display), bounded);
    message_line(text);
  }
  PlaceMembers();
  pGraphic_tCollect* children = root_.GetChildren();
  for (int32_t index = children->Count(); index >= 1; --index) {
    if (index > children->Count()) continue;  // a group removal took more than one
    auto* object = dynamic_cast<tErdObj*>(*children->Slot(index));
    if (object != nullptr && object->GetKind() == kErdSubCategory && !object->ShouldShow())
      RemoveSubCategoryGroup(static_cast<tErdVertex*>(object));
  }
  loading_ = false;
  if (read) {
    if (const int32_t stamp = dos_stamp_seconds(display); stamp != 0) fileTime_ = stamp;
  }
  SelectUndoStacks(GetDisplayName());
  return read;
}
