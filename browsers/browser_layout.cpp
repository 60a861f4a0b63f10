/*
 * Finds, reads, writes and places the stored layouts of browser windows, and merges columns from a
 * newer layout into a grid. The path helpers derive from one file name the layout to use and the
 * newer layout that goes with it. Reading checks the header and bounds each count by the bytes
 * left; writing goes to a staged file that replaces the target only on Commit. A record file
 * beside the layout remembers by modification stamp which newer layouts were merged, so that
 * merge_newer_layout takes each state of such a file once.
 */
#include "browsers/browser_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dictionary/core/globals_descr.h"
#include "foundation/file_name.h"
#include "gui/browser/table_browser.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/mdi.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "gui/window.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

// The limit itself counts as wide: a screen of 800 pixels gets the 720 by 450 window, one of 799
// gets 550 by 350.
constexpr int32_t kWideScreen = 800;
constexpr int32_t kSystemFolderLength = 8;
// The smallest grid-block entry: an empty name (2 + 1 bytes), four int16 values, the bool.
constexpr int64_t kSmallestGridEntry = 3 + 4 * 2 + 2;
// Kept in the folder of the layout file, so the layouts of one folder share a record.
constexpr const char* kMergedRecordName = "merged_layouts.lst";

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// "a" + "\" + "b" without doubling a separator that a ends in.
tString join_path(const tStr& folder, const tStr& name) {
  tString path(folder);
  if (!path.IsEmpty() && !is_separator(path.Str()[path.Length() - 1])) path += "\\";
  path += name;
  return path;
}

// The position of text in name, compared upper-cased; -1 when absent.
int32_t find_nocase(const tStr& name, const tStr& text) {
  return tString(tString(name).Upper()).Find(tString(text).Upper());
}

// Seconds and nine digits of nanoseconds. It is empty for a missing file or a directory, which the
// callers take as no newer layout.
tString modified_stamp(const std::string& path) {
  tFileStatus status;
  if (!file_status(path, status) || status.isDir) return tString();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%lld.%09ld", static_cast<long long>(status.writeTime.tv_sec),
                static_cast<long>(status.writeTime.tv_nsec));
  return tString(stamp);
}

// The record's lines: modification stamp, a tab, the newer layout's native path.
std::vector<std::string> read_record(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  // A record of a few lines per browser; a file grown beyond reason is not the record.
  constexpr size_t kMostLines = 10000;
  // The count is tested before the read, so the loop stops at the limit. A file that does not open
  // fails the first read and gives an empty record.
  while (lines.size() < kMostLines && std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// Makes one path component of any name: other bytes become a percent sign and two hex digits, so
// "a/b" gives "a%2Fb". The percent sign is encoded as well, since it is not among the kept
// characters.
tString safe_layout_name(const tStr& name) {
  std::string safe;
  for (const char* p = name.Str(); *p != '\0'; ++p) {
    // Unsigned, so that a byte above 127 prints as two hex digits; sign-extended it would print
    // eight and be cut by the four-byte buffer.
    const auto c = static_cast<unsigned char>(*p);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
        c == '.') {
      safe.push_back(static_cast<char>(c));
    } else {
      char encoded[4];
      std::snprintf(encoded, sizeof encoded, "%%%02X", c);
      safe += encoded;
    }
  }
  // Names such as "." and ".." would step through folders, so they get a leading underscore. An
  // empty name also passes this test and becomes "_".
  if (safe.find_first_not_of('.') == std::string::npos) safe.insert(safe.begin(), '_');
  return tString(safe.c_str());
}

// BROWSE_DIR wins when it is not blank. Otherwise the system's name is cut to eight characters and
// its blanks replaced: "My System" gives "My Syste" and then "My_Syste".
tString system_layout_folder(const tStr& browseDir, const tStr& systemName) {
  tString folder(tString(browseDir).Trim());
  if (folder.IsEmpty()) {
    folder = tString(tString(systemName).Left(kSystemFolderLength));
    folder.ReplaceChar(' ', '_');
  }
  // Must come before the call below, which would turn an empty name into "_" and so hide from the
  // caller that there is no folder.
  if (folder.IsEmpty()) return folder;
  return safe_layout_name(folder);
}

// Each missing link on the way from the model to its system's descriptor gives an empty name, on
// which layout_file_names falls back to the given file.
tString system_layout_folder(tDataModel* model) {
  if (model == nullptr) return tString();
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  if (globals == nullptr || systems == nullptr) return tString();
  const tString name(tString(globals->GetDbms()).Trim());
  if (name.IsEmpty()) return tString();
  const tRef<tDbmsDescr> system(systems->GetDbmsDescr(name));
  if (!system) return tString();
  return system_layout_folder(system->Text("BROWSE_DIR"), name);
}

// With a layout folder L, a newer folder N and a system S, "C:\app\g.lay" gives the layout
// "C:\app\L\S\g.lay" and the newer "C:\app\N\L\S\g.lay". When that layout does not exist, the
// layout is the given file and the newer one "C:\app\N\g.lay".
tLayoutFileNames layout_file_names(const tStr& fileName, bool perSystem, tDataModel* model) {
  const tFileName given{tString(fileName)};
  const tString folder(given.GetPath());
  const tString name(given.GetFileName());
  const tResStr layoutFolder{tResID(IDS_BROWSER_LAYOUT_FOLDER)};
  const tResStr newerFolder{tResID(IDS_BROWSER_NEWER_FOLDER)};
  tLayoutFileNames names;
  if (layoutFolder.IsEmpty() || newerFolder.IsEmpty()) {
    // Without the catalog there is no folder name to look in, and no newer layout.
    names.layout = given;
    return names;
  }
  if (perSystem && model != nullptr) {
    const tString system = system_layout_folder(model);
    if (!system.IsEmpty()) {
      const tString inSystem = join_path(join_path(layoutFolder, system), name);
      names.layout = join_path(folder, inSystem);
      names.newer = join_path(join_path(folder, newerFolder), inSystem);
      // The system's layout counts only when it exists. Otherwise both names set here are replaced
      // below.
      if (names.layout.FileExists()) return names;
    }
  }
  names.layout = given;
  const int32_t at = find_nocase(fileName, layoutFolder);
  if (at >= 0) {
    // Every occurrence, as the folder may be named more than once.
    tString newer;
    tString rest(fileName);
    for (int32_t found = find_nocase(rest, layoutFolder); found >= 0;
         found = find_nocase(rest, layoutFolder)) {
      newer += tString(rest.Left(found));
      newer += join_path(newerFolder, layoutFolder);
      // Searching goes on behind the match, so the folder name just added to newer is not found
      // again. The loop ends because layoutFolder is known not to be empty here. "C:\L\g.lay"
      // becomes "C:\N\L\g.lay".
      rest = tString(rest.Mid(found + layoutFolder.Length()));
    }
    newer += rest;
    names.newer = newer;
  } else {
    names.newer = join_path(join_path(folder, newerFolder), name);
  }
  return names;
}

// Reads "layouts\<name>.lay" beside the given file: one field name a line, a leading '-' for a
// hidden field, '#' for a comment. The line " - NOTES # old" puts "NOTES" into hidden. Both lists
// are emptied first, so a false result leaves no older entries in them.
bool read_shipped_layout(const tStr& fileName, std::vector<std::string>& first,
                         std::vector<std::string>& hidden) {
  first.clear();
  hidden.clear();
  const tFileName given{tString(fileName)};
  const tString folder(given.GetPath());
  if (folder.IsEmpty() || tString(given.GetName()).IsEmpty()) return false;
  const tString shipped = join_path(join_path(folder, "layouts"), tString(given.GetName()).Concat(".lay"));
  std::ifstream in(resolve_path(shipped.Str()));
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // The comment goes first, so that the blanks before it are trimmed with the line's end.
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    const size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) continue;
    line = line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1);
    if (line[0] == '-') {
      const size_t name = line.find_first_not_of(" \t", 1);
      if (name != std::string::npos) hidden.push_back(line.substr(name));
    } else {
      first.push_back(line);
    }
  }
  return !first.empty() || !hidden.empty();
}

// Compares as text, not as numbers: "1.01" is below "1.02", but "1.10" is also below "1.9".
// Versions must therefore keep the same number of digits.
bool layout_version_below(const tStr& version, const tStr& other) {
  return std::strcmp(version.Str(), other.Str()) < 0;
}

tArea default_layout_size(int32_t screenWidth) {
  return screenWidth >= kWideScreen ? tArea{720, 450} : tArea{550, 350};
}

// An area already inside the parent is kept, one that fits but lies outside is centred, and a
// larger one is shrunk and then moved in. In a parent of 800 by 600 at the origin, a 200 by 100
// area at x 900 moves to (300, 250). One 1000 wide is centred at x -100, then cut to 800 and put
// at x 0.
tRect fit_layout_area(const tRect& area, const tRect& parent) {
  // In 64 bits: a damaged file may hold values whose sums overflow 32 bits.
  int64_t x = area.x, y = area.y, width = std::max(area.width, 1), height = std::max(area.height, 1);
  const int64_t left = parent.x, top = parent.y, parentWidth = parent.width, parentHeight = parent.height;
  // Captures by reference, so the second call tests the centred position.
  auto inside = [&] {
    return x >= left && y >= top && x + width <= left + parentWidth && y + height <= top + parentHeight;
  };
  if (!inside()) {
    x = left + (parentWidth - width) / 2;
    y = top + (parentHeight - height) / 2;
  }
  if (!inside()) {
    // Mended: the area is made no larger than the parent before it is put inside, so that it
    // never ends larger than the parent (extending it by a negative offset did).
    width = std::clamp<int64_t>(width, 1, std::max<int64_t>(parentWidth, 1));
    height = std::clamp<int64_t>(height, 1, std::max<int64_t>(parentHeight, 1));
    x = std::clamp(x, left, left + parentWidth - width);
    y = std::clamp(y, top, top + parentHeight - height);
  }
  return tRect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
               static_cast<int32_t>(height)};
}

// A top-level window is measured against the screen, a child in its parent's local coordinates.
tRect layout_parent_area(tWindow* view) {
  if (view == nullptr) return tRect{};
  tWindow* parent = view->GetParent();
  if (parent == nullptr || view->IsTopLevel()) return tGUI::Get().GetScreenArea();
  return parent->GetLocalArea();
}

void place_default_layout(tWindow* view) {
  if (view == nullptr) return;
  const tArea size = default_layout_size(tGUI::Get().GetScreenArea().width);
  // Sized before it is centred, as the centre position depends on the size.
  view->SetSize(size.width, size.height);
  view->CenterInParent();
}

void place_stored_layout(tWindow* view, const tRect& area) {
  if (view == nullptr) return;
  const tRect fitted = fit_layout_area(area, layout_parent_area(view));
  tMainView* main = main_view();
  auto* frame = main ? dynamic_cast<tMDIAppView*>(main->AsView()) : nullptr;
  auto* active = frame ? dynamic_cast<tView*>(frame->GetActiveChild()) : nullptr;
  // While the active MDI child is maximized, the stored area is set as the view's normal area
  // instead of its current one. Without a main view or an active child the area is applied
  // directly.
  if (active != nullptr && active->IsMaximized())
    view->SetNormalArea(fitted);
  else
    view->SetArea(fitted);
}

// ---- reading

bool tLayoutReader::OpenForReading() {
  return Open(tFile::kRead | tFile::kShareRead | tFile::kShareWrite);
}

// On success the file stands just behind the version, where the caller reads on. The version is
// left untouched when the header differs.
bool tLayoutReader::ReadHead(const tStr& expectedHeader, tString& version) {
  tString header;
  if (!ReadString(header) || !(header == expectedHeader)) return false;
  return ReadString(version);
}

int64_t tLayoutReader::BytesLeft() {
  const int64_t size = GetSize();
  // A seek by zero only asks for the position. An error in either value counts as no bytes left,
  // so CanHold then refuses every count above zero.
  const int64_t position = Seek(0, tFile::kCurrent);
  if (size < 0 || position < 0) return 0;
  return std::max<int64_t>(size - position, 0);
}

bool tLayoutReader::CanHold(int64_t count, int64_t minimumBytes) {
  if (count < 0) return false;
  // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and 13
  // bytes an entry, 7 entries pass and 8 do not.
  return count <= BytesLeft() / std::max<int64_t>(minimumBytes, 1);
}

// ---- writing

tLayoutWriter::tLayoutWriter(const tStr& target)
    : tFile(tString(target).Concat(".new")), target_(tString(target)) {}

// Without a successful Commit the staged file is removed and the target stays as it was. The file
// is closed before it is deleted.
tLayoutWriter::~tLayoutWriter() {
  if (committed_) return;
  if (IsOpen()) Close();
  if (!staged_.empty()) delete_file(staged_);
}

bool tLayoutWriter::Begin(const tStr& header) {
  // A layout the user made read-only stays as it is.
  const uint32_t attributes = tFile(target_).GetAttributes();
  // The all-ones value also has the read-only bit set, so it must be ruled out first or it would
  // refuse the write.
  if (attributes != 0xFFFFFFFFu && (attributes & kAttrReadOnly) != 0) return false;
  const tString folder(target_.GetPath());
  if (!folder.IsEmpty() && !is_directory(resolve_path(folder.Str())) && !tFileName::CreateDirTree(folder))
    return false;
  // Set before Create, so that the destructor also clears up after a failed start. When Begin
  // returns earlier it stays empty and nothing is deleted.
  staged_ = resolve_path(Name().Str());
  if (!Create()) return false;
  // The same order in which ReadHead takes them.
  return WriteString(header) && WriteString(kLayoutVersion);
}

bool tLayoutWriter::Commit() {
  if (staged_.empty() || !IsOpen()) return false;
  // Taken before Close, so that it tells of the writes alone.
  const bool written = LastError() == 0;
  if (!Close() || !written) return false;
  // Only a successful replacement sets the flag; after a failed one the destructor still deletes
  // the staged file.
  committed_ = replace_file_durably(staged_, resolve_path(target_.Str()));
  return committed_;
}

// ---- newer layouts

tFileName merged_layouts_record(const tStr& layoutFile) {
  const tFileName layout{tString(layoutFile)};
  return tFileName(join_path(layout.GetPath(), kMergedRecordName));
}

bool was_newer_layout_merged(const tStr& layoutFile, const tStr& newerFile) {
  const std::string newer = resolve_path(newerFile.Str());
  const tString stamp = modified_stamp(newer);
  if (stamp.IsEmpty()) return false;
  // The whole line must match, so a newer layout that was modified since its merge has another
  // stamp and counts as not merged.
  const std::string wanted = std::string(stamp.Str()) + "\t" + newer;
  for (const std::string& line : read_record(resolve_path(merged_layouts_record(layoutFile).Str())))
    if (line == wanted) return true;
  return false;
}

bool record_newer_layout_merged(const tStr& layoutFile, const tStr& newerFile) {
  const std::string newer = resolve_path(newerFile.Str());
  const tString stamp = modified_stamp(newer);
  if (stamp.IsEmpty()) return false;
  const std::string record = resolve_path(merged_layouts_record(layoutFile).Str());
  std::ostringstream out;
  for (const std::string& line : read_record(record)) {
    const size_t tab = line.find('\t');
    // Drops the older line of the same path, whatever its stamp, so the line added at the end
    // takes its place. Lines of other files are copied unchanged.
    if (tab != std::string::npos && line.compare(tab + 1, std::string::npos, newer) == 0) continue;
    out << line << '\n';
  }
  out << stamp.Str() << '\t' << newer << '\n';
  return write_file_durably(record, out.str());
}

// Shows the columns that the newer layout shows and the grid hides; columns already visible keep
// their place and width settings. Returns true only when a column was added.
bool merge_newer_layout(tTableBrowser* grid, const tStr& layoutFile, const tStr& newerFile) {
  if (grid == nullptr || grid->GetClient() == nullptr) return false;
  if (was_newer_layout_merged(layoutFile, newerFile)) return false;
  tLayoutReader file(newerFile);
  if (!file.OpenForReading()) return false;
  tString version;
  int16_t count = 0;
  // The bound uses the narrow int16 values, so it holds for both entry formats.
  if (!file.ReadHead(kEditorLayoutHeader, version) || !file.ReadShort(count) ||
      !file.CanHold(count, kSmallestGridEntry))
    return false;
  // Version "1.01" stores the four area values in 16 bits each, the others in 32. A wrong choice
  // would shift every read that follows.
  const bool shortRectangles = version == "1.01";
  tBrowserClient* client = grid->GetClient();
  tNumList order(false);
  grid->GetFieldOrder(order);
  bool added = false;
  for (int32_t entry = 1; entry <= count; ++entry) {
    tString name;
    int32_t values[4] = {0, 0, 0, 0};
    bool hidden = false;
    bool read = file.ReadString(name);
    for (int32_t& value : values) {
      if (!read) break;
      if (shortRectangles) {
        int16_t narrow = 0;
        read = file.ReadShort(narrow);
        value = narrow;
      } else {
        read = file.ReadLong(value);
      }
    }
    // A damaged or cut-off entry ends the loop, but the columns added before it are kept.
    if (!read || !file.ReadBool(hidden)) break;
    const int32_t field = client->FindField(name);
    // The whole entry has been read by now, so skipping it leaves the file at the next one. Names
    // the client does not know are passed over here too.
    if (hidden || field <= 0 || !grid->IsFieldHidden(field)) continue;
    grid->ShowField(field);
    const int32_t position = grid->GetColumnCount();
    // The shown field is expected as the last column; the area is set only when that column really
    // is this field.
    if (tBrowserColumn* column = grid->GetColumn(position); column != nullptr && column->field == field) {
      tRect area{values[0], values[1], values[2], values[3]};
      // An unusable width is replaced by the column's present one; the other three values are
      // still taken from the file.
      if (!tTableBrowser::IsSaneColumnWidth(*column, area.width)) area.width = column->area.width;
      grid->SetColumnArea(area, position);
    }
    // Entries count from 1 and positions from 0. With five fields in the order, entry 3 goes to
    // position 2, while entry 9 is held to 5, the end.
    order.InsertAt(field, std::min(entry - 1, order.Count()));
    added = true;
  }
  file.Close();
  // Set once after the loop, with all the added fields in place.
  if (added) grid->SetFieldOrder(order);
  // Once per user and newer layout: the installation's file stays where it is.
  record_newer_layout_merged(layoutFile, newerFile);
  return added;
}
