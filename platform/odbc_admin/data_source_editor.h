#pragma once
// The ODBC data-source editor: a small window over the Win32 layer that lists the user's data
// sources with their drivers, adds one (a name, a driver from the installed ones, attributes as
// Key=Value lines) and removes the one chosen. Changes go to the user's odbc.ini at once through
// the installer (odbc_installer.h); a refused change is told in a message box.

#include <cstdint>
#include <string>

#include "platform/odbc_admin/odbc_installer.h"
#include "platform/win32/win_types.h"

class tDataSourceEditor {
 public:
  // Control identifiers, for the tests that drive the window.
  static constexpr int kList = 101;
  static constexpr int kName = 102;
  static constexpr int kDriver = 103;
  static constexpr int kAttributes = 104;
  static constexpr int kAdd = 105;
  static constexpr int kRemove = 106;
  static constexpr int kClose = 107;

  tDataSourceEditor() = default;
  ~tDataSourceEditor();
  tDataSourceEditor(const tDataSourceEditor&) = delete;
  tDataSourceEditor& operator=(const tDataSourceEditor&) = delete;

  // Creates the window in the middle of the screen; false when it cannot be made.
  bool Create();
  HWND Window() const { return window_; }
  HWND Control(int id) const;
  // Reads the user's data sources into the list again.
  void Refresh();

  // The command handlers (buttons, list).
  void Add();
  void RemoveChosen();

  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Report(const std::string& text);

  HWND window_ = nullptr;
  tOdbcInstaller installer_;
};

// dsnsetup's run: the editor shown and its messages handled until it is closed. The parent's
// number only names the window the editor belongs to; it is never read as a pointer. False when
// the editor could not be shown.
bool run_data_source_editor(uint64_t parentNumber);
