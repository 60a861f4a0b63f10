#pragma once
// tFileDialog: the file-open and folder-browse dialog of the program. Each object keeps its own
// system structures, so two dialogs never share state.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "platform/win32/base/win_types.h"

class tWindow;
struct OPENFILENAMEA;
struct BROWSEINFOA;

// Owner: whoever makes it. Invariants: the start directory never ends in "\"; the name buffer
// is kNameBuffer bytes, or kMultipleBuffer with multiple selection, and never less than the
// longest path of the platform; when the system reports that a choice does not fit, it grows to
// the size reported and the dialog is asked again, so a valid choice is never dropped.
class tFileDialog : public tClassX {
 public:
  static constexpr uint32_t kNameBuffer = 512;
  static constexpr uint32_t kMultipleBuffer = 2048;
  static constexpr uint32_t kLongestPath = 4096;  // the longest path of the platform
  static constexpr uint32_t kFolderBuffer = 260;

  tFileDialog(tWindow* owner, const tStr& title, const tStr& startDirectory);
  ~tFileDialog() override;

  // The last character of the filter is its separator; each becomes a zero byte.
  void SetFilter(const tStr& filter, uint32_t defaultIndex);
  void SetOption(uint32_t flags, bool on);
  uint32_t GetOptions() const;
  // True when a file was chosen; the name is then one path, or with multiple selection the
  // folder and the names, each ended by a zero byte.
  bool ChooseOpenFile();
  // Always true: the chosen folder, or an empty name when the user cancels.
  bool ChooseFolder();

  void SetFileName(const tStr& name) { fileName_ = tString(name); }
  const tString& GetFileName() const { return fileName_; }
  const std::string& GetResult() const { return result_; }  // with its zero bytes
  const tString& GetTitle() const { return title_; }
  const tString& GetStartDirectory() const { return directory_; }
  uint32_t GetBufferSize() const;
  void SetHelpContext(uint16_t context) { helpContext_ = context; }
  uint16_t GetHelpContext() const { return helpContext_; }
  OPENFILENAMEA* GetOpenStructure() const { return open_.get(); }
  // The dialog's hook: its Help notice shows the application's help at the help context.
  static UINT_PTR HookProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  tString title_;
  tString fileName_;
  std::string filter_;  // pairs of zero-ended texts, ending in two zero bytes
  tString directory_;
  uint16_t helpContext_ = 0;
  uint32_t nameSize_ = kNameBuffer;  // the nominal size of the name buffer
  std::string result_;
  std::unique_ptr<OPENFILENAMEA> open_;
  std::unique_ptr<BROWSEINFOA> browse_;
};
