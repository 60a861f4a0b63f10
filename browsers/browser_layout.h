#pragma once
// Browser layout files: what every browser window's layout file shares. A window keeps its
// columns, tabs, area, splitter position and sort order between sessions in one file of the
// typed binary encoding (foundation/file.h), which begins with two strings:
//
//   header   string  "Dalvo Editor" (table-and-form, master-detail), "Dalvo Inspector"
//   version  string  "1.34" when written; readers accept older versions as each says
//
// The grid block (tTableBrowser::SaveLayout / LoadLayout): int16 column count; per column the
// field name, four int32 x, y, width, height (int16 in "1.01" files), int16 0 (read as the
// bool "hidden"); the name of the current field.
//
// Where the file lies. The caller names a file N. With the per-system flag and a model, the
// file of the model's database system wins when it exists:
//   L = folder(N)/BROWSER.BRW/<D>/name(N),  W = folder(N)/BROWSER.NEW/BROWSER.BRW/<D>/name(N)
// where D is the system's BROWSE_DIR, else the first 8 characters of its name with blanks
// made '_'. Otherwise L = N and W = N with "BROWSER.BRW" made "BROWSER.NEW/BROWSER.BRW", or
// folder(N)/BROWSER.NEW/name(N). Every part that comes from a model or a database (D, names of
// tables) becomes a safe file name first (safe_layout_name): no separators, no "..", nothing but
// letters, digits, '_', '-' and '.', the rest encoded.
//
// A file at W is a newer layout that the installation supplies: its columns that the user's grid
// lacks are added once per user. The installation's file is never deleted (the installation
// folder is read-only for users); instead the user's folder keeps a record of which newer layout
// (file and modification time) was merged, so a changed newer layout is merged again.
//
// Writing replaces L durably: the record is written to a staged file beside L, flushed and
// renamed over L, so a failed write leaves the old layout whole.
//
// Reading never trusts the file: a file that is short, names a foreign header or version, or
// holds counts its size cannot hold is refused, and the window keeps (or gets) its default
// layout; widths a grid could not have given a column are not taken.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/string.h"
#include "gui/geometry.h"

class tDataModel;
class tTableBrowser;
class tWindow;

inline constexpr const char* kEditorLayoutHeader = "Dalvo Editor";
inline constexpr const char* kInspectorLayoutHeader = "Dalvo Inspector";
inline constexpr const char* kLayoutVersion = "1.34";

// The layout file a browser uses and the newer layout an installation may put beside it.
struct tLayoutFileNames {
  tFileName layout;  // L: read and written
  tFileName newer;   // W: read only
};

// L and W for the caller's name N; model may be null (no per-system folder).
tLayoutFileNames layout_file_names(const tStr& fileName, bool perSystem, tDataModel* model);
// The per-system folder D of the model's database system, already a safe name; "" when the
// model has no system.
tString system_layout_folder(tDataModel* model);
// D from the system's BROWSE_DIR and name: the trimmed BROWSE_DIR, else the first 8 characters
// of the name with blanks made '_'; a safe file name.
tString system_layout_folder(const tStr& browseDir, const tStr& systemName);
// A name from a model or database as one file-name component: letters, digits, '_', '-' and '.'
// stay; every other byte becomes "%XX"; a name of dots only gets a leading '_' ("..", "."), an
// empty one becomes "_".
tString safe_layout_name(const tStr& name);

// The layout the installation ships for a window the user has not laid out yet: the file
// folder(N)/layouts/<name of N without its extension>.lay, a text of one column name a line, the
// columns shown first in their order; a name after "-" is a column left out; "#" begins a comment.
// False when there is no such file (the window shows every column in the table's order).
bool read_shipped_layout(const tStr& fileName, std::vector<std::string>& first,
                         std::vector<std::string>& hidden);

// Versions compare as strings.
bool layout_version_below(const tStr& version, const tStr& other);

// The default window size: 720 by 450 on screens at least 800 pixels wide, else 550 by 350.
tArea default_layout_size(int32_t screenWidth);
// A stored area fitted into the parent's local area: centred on each axis when it does not lie
// inside; then width and height clamped to the parent's and the area put inside it.
tRect fit_layout_area(const tRect& area, const tRect& parent);
// The view's parent area (its local area, or the screen's work area for a top-level window).
tRect layout_parent_area(tWindow* view);
// Gives the view the default size and centres it in its parent.
void place_default_layout(tWindow* view);
// Fits the stored area into the view's parent and gives it to the view: as its restored area
// when the main window's active child is maximised, else as its area.
void place_stored_layout(tWindow* view, const tRect& area);

// A layout file opened for reading that knows how many bytes are left, so that a reader can
// refuse a count the file cannot hold before it allocates or loops.
class tLayoutReader : public tFile {
 public:
  explicit tLayoutReader(const tStr& name) : tFile(name) {}
  // Opens shared for reading; false when the file cannot be opened.
  bool OpenForReading();
  // Reads the header and version; false when either is missing or the header is not the one
  // expected.
  bool ReadHead(const tStr& expectedHeader, tString& version);
  // Bytes between the read position and the end of the file.
  int64_t BytesLeft();
  // Whether count entries of at least minimumBytes each fit into what is left.
  bool CanHold(int64_t count, int64_t minimumBytes);
};

// A layout file written under a staged name beside its target and renamed over it by Commit;
// a writer that is not committed leaves the target as it was and removes the staged file.
class tLayoutWriter : public tFile {
 public:
  explicit tLayoutWriter(const tStr& target);
  ~tLayoutWriter() override;
  tLayoutWriter(const tLayoutWriter&) = delete;
  tLayoutWriter& operator=(const tLayoutWriter&) = delete;
  // Creates the staged file (and the target's folder when it is missing) and writes the header
  // and the version.
  bool Begin(const tStr& header);
  // Closes the staged file and puts it in place of the target; false when any write failed.
  bool Commit();
  const tFileName& GetTarget() const { return target_; }

 private:
  tFileName target_;
  std::string staged_;  // native path of the staged file, "" before Begin
  bool committed_ = false;
};

// The newer layout W merged into the grid when this user has not merged this W (same
// modification time) yet: its shown columns that the grid lacks are added, each at its place in
// W's order. True when W was merged now.
bool merge_newer_layout(tTableBrowser* grid, const tStr& layoutFile, const tStr& newerFile);
// The record of merged newer layouts kept beside the user's layout file.
tFileName merged_layouts_record(const tStr& layoutFile);
bool was_newer_layout_merged(const tStr& layoutFile, const tStr& newerFile);
bool record_newer_layout_merged(const tStr& layoutFile, const tStr& newerFile);
