// The diagram style file "dalvo_n.ers": the user's changes to the shared style table kept between
// runs. Layout, in the typed binary encoding:
//   string "Dalvo ERD Resources"; string version; the style entries (graphics/style_entries.h).
// Versions: "1.01" (fonts in the older 50-byte record) and "1.32" hold the 71 listed entries;
// "1.33", written now, holds all 84, so no slot an editor changes is lost at the next start.
// Any other header or version, or an entry cut short, means the defaults are used.

#include <string>

#include "app/startup/dalvo_view.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/resource_manager.h"
#include "graphics/style_entries.h"
#include "platform/os/durable_file.h"

namespace {

constexpr const char* kHeader = "Dalvo ERD Resources";
constexpr const char* kVersion = "1.33";

}  // namespace

tString tDalvoView::GetStyleFileName() const {
  return tString((std::string(programFolder_.Str()) + "dalvo_n.ers").c_str());
}

// Mended: the file is written beside the old one and renamed over it once complete, so a failed
// write keeps the previous styles instead of leaving a short file.
bool tDalvoView::SaveDiagramStyles() {
  const std::string path = GetStyleFileName().Str();
  const std::string staged = path + ".new";
  bool written = false;
  {
    tFile file{tStr(staged.c_str())};
    written = file.Create() && file.WriteString(kHeader) && file.WriteString(kVersion) &&
              write_style_entries(file, *styles_, true);
    written = file.Close() && written;
  }
  if (!written) {
    tFile(tStr(staged.c_str())).Delete();
    return false;
  }
  return replace_file_durably(staged, path);
}

bool tDalvoView::LoadDiagramStyles() {
  tFile file{GetStyleFileName()};
  if (!file.Open(tFile::kRead | tFile::kShareRead)) return false;
  tString header;
  tString version;
  if (!file.ReadString(header) || header != tStr(kHeader) || !file.ReadString(version)) return false;
  const bool old = version == tStr("1.01");
  const bool listed = old || version == tStr("1.32");
  if (!listed && version != tStr(kVersion)) return false;
  // A pen or font record holding numbers no editor stores makes the file damaged: its slots keep
  // their defaults rather than styles made of bounded values.
  reset_stored_bounded();
  return read_style_entries(file, *styles_, !listed, old) && stored_values_bounded() == 0;
}
