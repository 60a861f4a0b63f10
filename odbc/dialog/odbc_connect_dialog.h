#pragma once
// tOdbcConnectDialog: the "ODBC Source" dialog that asks which data source to use, with user
// and password, and by kind the DBMS ("SQL"), the Jet database file with its system database
// ("JET") or the Paradox files folder ("PARADOX"). The caller runs it, then reads the choices
// with TakeResults and connects with tOdbcObj::Connect.
//
// It stands on the Win32 layer's dialog manager (a template built in memory, dialog units),
// so the connection object below it stays headless; the GUI library's tDialog can take it over
// without a change to its interface.
//
// Passwords: the login typed for a data source is kept in memory for this run of the program,
// so that the next dialog for that source offers it; "Save Password" keeps the password for the
// model's connection as well (tRunPasswords). Nothing writes a password to the model or the settings:
// TakeResults empties the model's PASSWORD and the remembered password keys, where older versions kept them
// in the clear; such an old value is offered once as the default.
//
// Owner: the caller. The dialog holds a counted reference on the model from construction to
// destruction; its window lives from Create (or Execute) until it ends.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "platform/win32/base/win_types.h"

class tDataModel;

// The main window's remembered connection settings (settings file, section "odbc"). The shell
// installs the real one; without one nothing is remembered.
class tOdbcDialogSettings {
 public:
  virtual ~tOdbcDialogSettings() = default;
  virtual tTmpStr Read(const tStr& key) = 0;
  virtual void Write(const tStr& key, const tStr& value) = 0;  // an empty value removes the key
};
tOdbcDialogSettings* odbc_dialog_settings();
tOdbcDialogSettings* set_odbc_dialog_settings(tOdbcDialogSettings* settings);  // the previous one

// Passwords the user asked to keep, held in memory for this run only, by key (a model's
// connection, or a remembered-settings key).
class tRunPasswords {
 public:
  static void Keep(const std::string& key, const std::string& password);  // empty forgets
  static std::string Find(const std::string& key);
  static void ForgetAll();
  // The key of a model's connection: its folder and data source.
  static std::string ModelKey(tDataModel* model, const tStr& source);

  // What was last typed for a data source in this run, saved or not, so that each data source is
  // asked for its login once while the program runs; the last source used leads the next dialog
  // that has no source of its own.
  static void KeepLogin(const std::string& source, const std::string& user, const std::string& password);
  static bool FindLogin(const std::string& source, std::string& user, std::string& password);
  static std::string LastSource();
};

class tOdbcConnectDialog {
 public:
  // Control ids.
  enum : int {
    kSourceList = 101,
    kSetup,
    kUserLabel,
    kUser,
    kPasswordLabel,
    kPassword,
    kSavePassword,
    kSecondGroup,
    kDbmsList,  // "SQL"
    kPathEdit,  // "JET" and "PARADOX"
    kBrowsePath,
    kSystemGroup,
    kSystemEdit,
    kBrowseSystem,
    kSourceGroup,
    kHelp,
  };

  tOdbcConnectDialog(HWND parent, const tStr& kind, const tStr& caption, tDataModel* model,
                     bool rememberSettings, bool allDbms, const tStr& preferredDbms, const tStr& source,
                     const tStr& user, const tStr& password);
  ~tOdbcConnectDialog();
  tOdbcConnectDialog(const tOdbcConnectDialog&) = delete;
  tOdbcConnectDialog& operator=(const tOdbcConnectDialog&) = delete;

  // Runs the dialog modally: 1 when accepted, 2 when cancelled, -1 when it could not be made.
  // A dialog that would ask nothing but the login of a source its caller or model names, whose
  // own odbc.ini entry holds user and password, is accepted without opening: the driver logs in.
  INT_PTR Execute();
  // Makes the dialog without running it (a test drives its controls); its window.
  HWND Create();
  void Accept();  // "&OK": ends with acceptance
  // The choices after acceptance; false (nothing changed) without a data source or a DBMS.
  bool TakeResults(tString& dbmsOrPath, tString& source, tString& user, tString& password, tString& systemDb,
                   bool& prompt, bool& savePassword, bool writeModel);

  void OnSetup();
  void OnBrowseFile();
  void OnBrowseSystemDb();

  HWND GetWindow() const { return window_; }
  int HelpTopic() const { return helpTopic_; }
  bool ShowsSecondGroup() const { return secondGroup_; }
  bool ShowsSystemGroup() const { return systemGroup_; }

 private:
  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<uint16_t> BuildTemplate() const;
  void Initialise();
  bool TakeLoginFromSource();
  void FillSources(const std::string& select);
  void Capture();  // the controls' state, kept for TakeResults after the window is gone
  std::string ItemText(int id) const;
  std::string SelectedText(int id) const;

  HWND parent_;
  HWND window_ = nullptr;
  tDataModel* model_;  // counted reference; may be null
  std::string kind_;
  std::string caption_;
  bool remember_;
  bool allDbms_;
  std::string preferredDbms_;
  bool secondGroup_ = false;
  bool systemGroup_ = false;
  bool folderMode_ = false;
  int helpTopic_ = 930;
  std::string sourceFilter_;
  std::string browseTitle_;
  std::string browseFilter_;
  std::string keyPrefix_;  // "odbc", "mdb", "paradox" or empty

  // Defaults shown at start.
  std::string defaultSource_;
  std::string defaultUser_;
  std::string defaultPassword_;
  bool savedPassword_ = false;  // the default password was one the user saved
  bool sourceGiven_ = false;    // the caller or the model named the source
  std::string defaultPath_;
  std::string defaultSystemDb_;
  std::vector<std::string> dbmsNames_;
  std::string defaultDbms_;

  // The state captured from the controls.
  bool captured_ = false;
  bool accepted_ = false;
  bool loginFromSource_ = false;  // accepted unasked: the source's entry holds the login
  std::string source_;
  std::string dbms_;
  std::string user_;
  std::string password_;
  bool savePassword_ = false;
  std::string path_;
  std::string systemDb_;
};
