// The "ODBC Source" dialog: its template in dialog units, the defaults by kind, the data-source
// refresh after "Setup...", the browse buttons and the results.

#include "odbc/dialog/odbc_connect_dialog.h"

#include <algorithm>
#include <cstring>

#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_source_login.h"
#include "platform/text/text_case.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "resources/res_ids.h"

namespace {

tOdbcDialogSettings* installedSettings = nullptr;
std::map<std::string, std::string>& run_passwords() {
  static std::map<std::string, std::string> passwords;
  return passwords;
}
struct tLogin {
  std::string user;
  std::string password;
};
std::map<std::string, tLogin>& run_logins() {
  static std::map<std::string, tLogin> logins;
  return logins;
}
std::string& last_source() {
  static std::string source;
  return source;
}

constexpr WORD kButtonAtom = 0x80;
constexpr WORD kEditAtom = 0x81;
constexpr WORD kStaticAtom = 0x82;
constexpr WORD kComboAtom = 0x85;

// The layout in dialog units: the dialog, the three groups and what moves when a group goes.
constexpr short kDialogX = 20, kDialogY = 14, kDialogWidth = 195, kDialogHeight = 186;
constexpr short kSourceGroupBottom = 7 + 73;
constexpr short kSecondGroupTop = 87, kSecondGroupBottom = 87 + 32;
constexpr short kSystemGroupTop = 126, kSystemGroupBottom = 126 + 32;
constexpr short kButtonsTop = 165;

std::string trimmed(const tStr& text) {
  const tString copy(text);
  return std::string(copy.Trim().Ptr(), copy.Trim().Length());
}
std::string upper(const std::string& text) {
  return text_upper(text);
}

std::string setting(const std::string& key) {
  return installedSettings != nullptr ? std::string(tString(installedSettings->Read(key.c_str())).Str()) : "";
}
void remember(const std::string& key, const std::string& value) {
  if (installedSettings != nullptr) installedSettings->Write(key.c_str(), value.c_str());
}

// A dialog template in the standard layout, word by word.
class tTemplateWords {
 public:
  tTemplateWords(DWORD style, const std::string& caption, short x, short y, short cx, short cy) {
    Dword(style | DS_SETFONT);
    Dword(0);
    count_ = words_.size();
    Word(0);
    for (const short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(8);
    Text("MS Sans Serif");
  }
  void Control(WORD atom, const std::string& text, int id, DWORD style, short x, short y, short cx,
               short cy) {
    if (words_.size() % 2 != 0) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (const short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(static_cast<WORD>(id));
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);
    ++words_[count_];
  }
  std::vector<uint16_t> Take() { return std::move(words_); }

 private:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Text(const std::string& text) {
    for (const char character : text) Word(static_cast<unsigned char>(character));
    Word(0);
  }
  std::vector<uint16_t> words_;
  size_t count_ = 0;
};

std::vector<std::string> list_texts(tStringList* list) {
  std::vector<std::string> texts;
  if (list == nullptr) return texts;
  for (int32_t n = 1; n <= list->Count(); ++n) texts.emplace_back(list->At(n)->Str());
  return texts;
}

// The open-file chooser over the window: the filter as names and patterns each followed by "|",
// the start name and folder; the chosen file, empty when none was chosen.
std::string choose_open_file(HWND owner, const std::string& title, const std::string& filterList,
                             const std::string& start, const std::string& folder) {
  std::string filter = filterList;
  std::replace(filter.begin(), filter.end(), '|', '\0');
  filter += '\0';
  std::string chosen(MAX_PATH, '\0');
  std::strncpy(chosen.data(), start.c_str(), chosen.size() - 1);
  OPENFILENAMEA open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = filter.c_str();
  open.lpstrFile = chosen.data();
  open.nMaxFile = static_cast<DWORD>(chosen.size());
  open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  open.lpstrTitle = title.c_str();
  if (!GetOpenFileNameA(&open)) return {};
  return std::string(chosen.c_str());
}

}  // namespace

tOdbcDialogSettings* odbc_dialog_settings() {
  return installedSettings;
}
tOdbcDialogSettings* set_odbc_dialog_settings(tOdbcDialogSettings* settings) {
  tOdbcDialogSettings* previous = installedSettings;
  installedSettings = settings;
  return previous;
}

void tRunPasswords::Keep(const std::string& key, const std::string& password) {
  if (password.empty())
    run_passwords().erase(key);
  else
    run_passwords()[key] = password;
}
std::string tRunPasswords::Find(const std::string& key) {
  const auto found = run_passwords().find(key);
  return found != run_passwords().end() ? found->second : std::string();
}
void tRunPasswords::ForgetAll() {
  for (auto& [key, password] : run_passwords()) std::fill(password.begin(), password.end(), '\0');
  run_passwords().clear();
  for (auto& [key, login] : run_logins()) std::fill(login.password.begin(), login.password.end(), '\0');
  run_logins().clear();
  last_source().clear();
}
void tRunPasswords::KeepLogin(const std::string& source, const std::string& user,
                              const std::string& password) {
  const std::string key = upper(trimmed(source.c_str()));
  if (key.empty()) return;
  tLogin& login = run_logins()[key];
  std::fill(login.password.begin(), login.password.end(), '\0');
  login = {user, password};
  last_source() = trimmed(source.c_str());
}
bool tRunPasswords::FindLogin(const std::string& source, std::string& user, std::string& password) {
  const auto found = run_logins().find(upper(trimmed(source.c_str())));
  if (found == run_logins().end()) return false;
  user = found->second.user;
  password = found->second.password;
  return true;
}
std::string tRunPasswords::LastSource() {
  return last_source();
}
std::string tRunPasswords::ModelKey(tDataModel* model, const tStr& source) {
  return std::string(model != nullptr ? tString(model->GetFolder()).Str() : "") + "|" +
         upper(trimmed(source));
}

// ---------------------------------------------------------------------------------------------
// Construction: the kind's groups, filters and defaults

tOdbcConnectDialog::tOdbcConnectDialog(HWND parent, const tStr& kind, const tStr& caption, tDataModel* model,
                                       bool rememberSettings, bool allDbms, const tStr& preferredDbms,
                                       const tStr& source, const tStr& user, const tStr& password)
    : parent_(parent),
      model_(model),
      kind_(trimmed(kind)),
      caption_(caption.Str()),
      remember_(rememberSettings),
      allDbms_(allDbms),
      preferredDbms_(trimmed(preferredDbms)) {
  if (model_ != nullptr) model_->AddRef();
  const std::string sql(tResStr(IDS_DBMS_TYPE_SQL).Str());
  const std::string jet(tResStr(IDS_DBMS_JET).Str());
  const std::string paradox(tResStr(IDS_DBMS_PARADOX).Str());
  secondGroup_ = !kind_.empty();
  systemGroup_ = kind_ == jet;
  if (kind_ == sql) {
    keyPrefix_ = "odbc";
    if (model_ != nullptr) {
      const std::string modelDbms = trimmed(model_->GetSetting("DBMS"));
      for (const std::string& name : list_texts(model_->GetDbmsesDescr()->GetDbmsNames())) {
        if (allDbms_ || remember_ || upper(name) == upper(modelDbms) ||
            model_->HasDatabaseTemplate(name.c_str(), modelDbms.c_str()))
          dbmsNames_.push_back(name);
      }
      std::sort(dbmsNames_.begin(), dbmsNames_.end());
      defaultDbms_ = !preferredDbms_.empty() ? preferredDbms_ : remember_ ? setting("odbc dbms") : modelDbms;
    }
    if (remember_) {
      defaultSource_ = setting("odbc source");
      defaultUser_ = setting("odbc uid");
      defaultPassword_ = tRunPasswords::Find("odbc password");
      if (defaultPassword_.empty()) defaultPassword_ = setting("odbc password");  // an older plain one
    }
  } else if (kind_ == jet) {
    keyPrefix_ = "mdb";
    helpTopic_ = 810;
    browseTitle_ = tResStr(IDS_MDB_FILE).Str();
    browseFilter_ = std::string("Mdb Files|*.mdb|") + "All Files|*.*|";
    sourceFilter_ = tResStr(IDS_SOURCE_FILTER_ACCESS).Str();
    defaultSource_ = setting("mdb source");
    defaultPath_ = setting("mdb file");
    defaultUser_ = setting("mdb uid");
    defaultSystemDb_ = setting("mdb sytemdb");
    defaultPassword_ = tRunPasswords::Find("mdb password");
    if (defaultPassword_.empty()) defaultPassword_ = setting("mdb password");
  } else if (kind_ == paradox) {
    keyPrefix_ = "paradox";
    helpTopic_ = 820;
    folderMode_ = true;
    browseTitle_ = tResStr(IDS_PARADOX_FOLDER).Str();
    sourceFilter_ = tResStr(IDS_SOURCE_FILTER_PARADOX).Str();
    defaultSource_ = setting("paradox source");
    defaultPath_ = setting("paradox dir");
    defaultUser_ = setting("paradox uid");
    defaultPassword_ = tRunPasswords::Find("paradox password");
    if (defaultPassword_.empty()) defaultPassword_ = setting("paradox password");
  }
  if (!remember_ && model_ != nullptr) {
    if (!trimmed(source).empty()) {
      defaultSource_ = trimmed(source);
      defaultUser_ = user.Str();
      defaultPassword_ = password.Str();
    } else {
      defaultSource_ = trimmed(model_->GetSetting("CONNECT"));
      defaultUser_ = trimmed(model_->GetSetting("USERID"));
      defaultPassword_ = tRunPasswords::Find(tRunPasswords::ModelKey(model_, defaultSource_.c_str()));
      if (defaultPassword_.empty())
        defaultPassword_ = trimmed(model_->GetSetting("PASSWORD"));  // older model
    }
  }
  savedPassword_ = !defaultPassword_.empty();
  // The login already typed in this run: a dialog without a source of its own offers the last
  // source used; a source asked before offers its user and password again (the password only to
  // the same user, or when no user is set).
  sourceGiven_ = !defaultSource_.empty();
  if (defaultSource_.empty()) defaultSource_ = tRunPasswords::LastSource();
  std::string typedUser, typed;
  if (defaultPassword_.empty() && tRunPasswords::FindLogin(defaultSource_, typedUser, typed) &&
      (defaultUser_.empty() || upper(defaultUser_) == upper(typedUser))) {
    defaultUser_ = typedUser;
    defaultPassword_ = typed;
  }
  std::fill(typed.begin(), typed.end(), '\0');
}

tOdbcConnectDialog::~tOdbcConnectDialog() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  // Typed passwords leave no copy behind.
  std::fill(password_.begin(), password_.end(), '\0');
  std::fill(defaultPassword_.begin(), defaultPassword_.end(), '\0');
  if (model_ != nullptr) model_->Release();
}

std::vector<uint16_t> tOdbcConnectDialog::BuildTemplate() const {
  // A group that is not shown takes its height and the gap above it with it.
  const short shrinkSystem = systemGroup_ ? 0 : kSystemGroupBottom - kSecondGroupBottom;
  const short shrinkSecond = secondGroup_ ? 0 : kSecondGroupBottom - kSourceGroupBottom;
  const short shrink = static_cast<short>(shrinkSystem + shrinkSecond);
  tTemplateWords words(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, caption_, kDialogX, kDialogY,
                       kDialogWidth, static_cast<short>(kDialogHeight - shrink));
  words.Control(kButtonAtom, "ODBC Source", kSourceGroup, BS_GROUPBOX, 7, 7, 181, 73);
  words.Control(kComboAtom, "", kSourceList, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 14, 19,
                120, 10);
  words.Control(kButtonAtom, "Setup...", kSetup, BS_PUSHBUTTON | WS_TABSTOP, 141, 18, 40, 14);
  words.Control(kStaticAtom, "User Name", kUserLabel, 0, 14, 41, 38, 8);
  words.Control(kEditAtom, "", kUser, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 54, 39, 127, 14);
  words.Control(kStaticAtom, "Password", kPasswordLabel, 0, 14, 63, 36, 8);
  words.Control(kEditAtom, "", kPassword, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 54, 60, 61,
                14);
  words.Control(kButtonAtom, "Save Password", kSavePassword, BS_AUTOCHECKBOX | WS_TABSTOP, 119, 62, 64, 10);
  if (secondGroup_) {
    const bool sql = kind_ == tResStr(IDS_DBMS_TYPE_SQL).Str();
    words.Control(kButtonAtom, sql ? tResStr(IDS_DBMS_CAPTION).Str() : browseTitle_, kSecondGroup,
                  BS_GROUPBOX, 7, kSecondGroupTop, 181, 32);
    if (sql) {
      words.Control(kComboAtom, "", kDbmsList, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 14,
                    kSecondGroupTop + 11, 145, 10);
    } else {
      words.Control(kEditAtom, "", kPathEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 14,
                    kSecondGroupTop + 11, 145, 14);
      words.Control(kButtonAtom, "...", kBrowsePath, BS_PUSHBUTTON | WS_TABSTOP, 166, kSecondGroupTop + 11,
                    15, 14);
    }
  }
  if (systemGroup_) {
    words.Control(kButtonAtom, "System Database", kSystemGroup, BS_GROUPBOX, 7, kSystemGroupTop, 181, 32);
    words.Control(kEditAtom, "", kSystemEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 13,
                  kSystemGroupTop + 11, 145, 14);
    words.Control(kButtonAtom, "...", kBrowseSystem, BS_PUSHBUTTON | WS_TABSTOP, 166, kSystemGroupTop + 11,
                  15, 14);
  }
  const short buttons = static_cast<short>(kButtonsTop - shrink);
  words.Control(kButtonAtom, "&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 30, buttons, 50, 14);
  words.Control(kButtonAtom, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 84, buttons, 50, 14);
  words.Control(kButtonAtom, "&Help", kHelp, BS_PUSHBUTTON | WS_TABSTOP, 138, buttons, 50, 14);
  return words.Take();
}

INT_PTR tOdbcConnectDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<tOdbcConnectDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      self = reinterpret_cast<tOdbcConnectDialog*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      self->window_ = dialog;
      self->Initialise();
      return TRUE;
    case WM_COMMAND:
      if (self == nullptr || HIWORD(wParam) != BN_CLICKED) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK:
          self->Accept();
          return TRUE;
        case IDCANCEL:
          self->Capture();
          self->accepted_ = false;
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case kSetup:
          self->OnSetup();
          return TRUE;
        case kBrowsePath:
          self->OnBrowseFile();
          return TRUE;
        case kBrowseSystem:
          self->OnBrowseSystemDb();
          return TRUE;
        default:
          return FALSE;
      }
    case WM_DESTROY:
      // A run answered without the user (the test seam) ends here: its defaults are the choice.
      if (self != nullptr && !self->captured_) self->Capture();
      if (self != nullptr) self->window_ = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

void tOdbcConnectDialog::Initialise() {
  SetDlgItemTextA(window_, kUser, defaultUser_.c_str());
  SetDlgItemTextA(window_, kPassword, defaultPassword_.c_str());
  // Ticked for a password the user saved; one only remembered for this run leaves it as it was.
  CheckDlgButton(window_, kSavePassword, savedPassword_ ? BST_CHECKED : BST_UNCHECKED);
  if (GetDlgItem(window_, kDbmsList) != nullptr) {
    for (const std::string& name : dbmsNames_)
      SendDlgItemMessageA(window_, kDbmsList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    LRESULT selected = SendDlgItemMessageA(window_, kDbmsList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(defaultDbms_.c_str()));
    if (selected < 0) selected = 0;
    SendDlgItemMessageA(window_, kDbmsList, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  if (GetDlgItem(window_, kPathEdit) != nullptr) SetDlgItemTextA(window_, kPathEdit, defaultPath_.c_str());
  if (GetDlgItem(window_, kSystemEdit) != nullptr)
    SetDlgItemTextA(window_, kSystemEdit, defaultSystemDb_.c_str());
  FillSources(defaultSource_);
}

void tOdbcConnectDialog::FillSources(const std::string& select) {
  tRef<tStringList> sources(odbc_object()->GetDataSources(sourceFilter_.c_str()));
  SendDlgItemMessageA(window_, kSourceList, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : list_texts(sources.Get()))
    SendDlgItemMessageA(window_, kSourceList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  LRESULT selected = SendDlgItemMessageA(window_, kSourceList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(select.c_str()));
  if (selected < 0) selected = 0;
  SendDlgItemMessageA(window_, kSourceList, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Only a dialog without a second group asks nothing but the login; the source must be one the
// caller or the model named (never the last one of the run, which the user has to confirm) and
// listed, and a user already set for it must be the entry's. The password stays with the driver.
bool tOdbcConnectDialog::TakeLoginFromSource() {
  if (!kind_.empty() || remember_ || !sourceGiven_) return false;
  tRef<tStringList> sources(odbc_object()->GetDataSources(sourceFilter_.c_str()));
  const std::vector<std::string> names = list_texts(sources.Get());
  if (std::none_of(names.begin(), names.end(),
                   [&](const std::string& name) { return upper(name) == upper(defaultSource_); }))
    return false;
  std::string entryUser;
  if (!source_supplies_login(defaultSource_, entryUser)) return false;
  if (!defaultUser_.empty() && upper(defaultUser_) != upper(entryUser)) return false;
  captured_ = true;
  loginFromSource_ = true;
  source_ = defaultSource_;
  dbms_.clear();
  user_ = defaultUser_.empty() ? entryUser : defaultUser_;
  password_.clear();
  savePassword_ = savedPassword_;
  path_ = defaultPath_;
  systemDb_ = defaultSystemDb_;
  return true;
}

INT_PTR tOdbcConnectDialog::Execute() {
  captured_ = false;
  accepted_ = false;
  loginFromSource_ = false;
  if (TakeLoginFromSource()) {
    accepted_ = true;
    return IDOK;
  }
  const std::vector<uint16_t> words = BuildTemplate();
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
                                                 parent_, DialogProc, reinterpret_cast<LPARAM>(this));
  if (result == IDOK) accepted_ = true;
  return result;
}

HWND tOdbcConnectDialog::Create() {
  const std::vector<uint16_t> words = BuildTemplate();
  captured_ = false;
  loginFromSource_ = false;
  return CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), parent_,
                                    DialogProc, reinterpret_cast<LPARAM>(this));
}

void tOdbcConnectDialog::Accept() {
  Capture();
  accepted_ = true;
  if (window_ != nullptr) EndDialog(window_, IDOK);
}

std::string tOdbcConnectDialog::ItemText(int id) const {
  if (window_ == nullptr || GetDlgItem(window_, id) == nullptr) return {};
  std::string text(4096, '\0');
  const UINT length = GetDlgItemTextA(window_, id, text.data(), static_cast<int>(text.size()));
  text.resize(length);
  return text;
}

std::string tOdbcConnectDialog::SelectedText(int id) const {
  if (window_ == nullptr || GetDlgItem(window_, id) == nullptr) return {};
  const LRESULT selected = SendDlgItemMessageA(window_, id, CB_GETCURSEL, 0, 0);
  if (selected < 0) return {};
  const LRESULT length = SendDlgItemMessageA(window_, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
  std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  SendDlgItemMessageA(window_, id, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

void tOdbcConnectDialog::Capture() {
  if (window_ == nullptr) return;
  captured_ = true;
  source_ = SelectedText(kSourceList);
  dbms_ = SelectedText(kDbmsList);
  user_ = ItemText(kUser);
  password_ = ItemText(kPassword);
  savePassword_ = IsDlgButtonChecked(window_, kSavePassword) == BST_CHECKED;
  path_ = ItemText(kPathEdit);
  systemDb_ = ItemText(kSystemEdit);
}

// ---------------------------------------------------------------------------------------------
// Results

bool tOdbcConnectDialog::TakeResults(tString& dbmsOrPath, tString& source, tString& user, tString& password,
                                     tString& systemDb, bool& prompt, bool& savePassword, bool writeModel) {
  if (!captured_) Capture();
  const bool sql = kind_ == tResStr(IDS_DBMS_TYPE_SQL).Str();
  if (source_.empty() || (sql && dbms_.empty())) return false;
  std::string path = path_;
  if (sql) {
    dbmsOrPath = dbms_.c_str();
    remember("odbc dbms", dbms_);
  } else {
    if (folderMode_ && !path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    dbmsOrPath = path.c_str();
  }
  user = user_.c_str();
  const std::string saved = savePassword_ ? password_ : std::string();
  savePassword = savePassword_;
  source = source_.c_str();
  // Remembered settings: the password keys are never written with a password (an older plain
  // one is emptied); a kept password lives in memory for this run.
  auto remember_kind = [&](const std::string& prefix, const char* pathKey) {
    remember(prefix + " source", source_);
    if (pathKey != nullptr) remember(prefix + " " + pathKey, path);
    remember(prefix + " uid", user_);
    remember(prefix + " password", "");
    tRunPasswords::Keep(prefix + " password", saved);
  };
  if (keyPrefix_ == "mdb") remember_kind("mdb", "file");
  if (keyPrefix_ == "paradox") remember_kind("paradox", "dir");
  if (keyPrefix_ == "odbc" && remember_) remember_kind("odbc", nullptr);
  if (writeModel && model_ != nullptr) {
    const std::string oldSource = trimmed(model_->GetSetting("CONNECT"));
    if (oldSource != source_) {
      if (!oldSource.empty()) odbc_object()->Disconnect(oldSource.c_str(), "");
      model_->PutSetting("CONNECT", source_.c_str());
    }
    if (trimmed(model_->GetSetting("USERID")) != user_) model_->PutSetting("USERID", user_.c_str());
    // A login the source's entry supplied leaves what the user kept as it was.
    if (!loginFromSource_) tRunPasswords::Keep(tRunPasswords::ModelKey(model_, source_.c_str()), saved);
    if (!trimmed(model_->GetSetting("PASSWORD")).empty()) model_->PutSetting("PASSWORD", "");
  }
  if (!loginFromSource_) tRunPasswords::KeepLogin(source_, user_, password_);
  prompt = false;
  systemDb = systemGroup_ ? systemDb_.c_str() : "";
  if (systemGroup_) remember("mdb sytemdb", systemDb_);
  // The typed password goes to the caller, kept or not, so that it can connect now.
  password = password_.c_str();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Buttons

void tOdbcConnectDialog::OnSetup() {
  const std::string before = SelectedText(kSourceList);
  tRef<tStringList> known(odbc_object()->GetDataSources(sourceFilter_.c_str()));
  if (!odbc_object()->ManageDataSources(window_)) {
    // The setup program is a side program that may be missing: say so, keep the list.
    std::string reason = odbc_object()->LastError.Str();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    MessageBoxA(window_, reason.c_str(), tResStr(IDS_PRODUCT_NAME).Str(), MB_OK | MB_ICONEXCLAMATION);
  }
  tRef<tStringList> now(odbc_object()->GetDataSources(sourceFilter_.c_str()));
  std::string select = before;
  for (const std::string& name : list_texts(now.Get())) {
    if (known->FindNoCase(name.c_str()) == 0) {
      select = name;  // a source made in the administrator
      break;
    }
  }
  FillSources(select);
}

void tOdbcConnectDialog::OnBrowseFile() {
  if (window_ == nullptr || GetDlgItem(window_, kPathEdit) == nullptr) return;
  std::string chosen(MAX_PATH, '\0');
  const std::string start = ItemText(kPathEdit);
  if (folderMode_) {
    BROWSEINFOA browse{};
    browse.hwndOwner = window_;
    browse.pszDisplayName = chosen.data();
    browse.lpszTitle = browseTitle_.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&browse);
    if (list != nullptr && SHGetPathFromIDListA(list, chosen.data()))
      SetDlgItemTextA(window_, kPathEdit, chosen.c_str());
    CoTaskMemFree(list);
  } else {
    const std::string file = choose_open_file(window_, browseTitle_, browseFilter_, start, "");
    if (!file.empty()) SetDlgItemTextA(window_, kPathEdit, file.c_str());
  }
  SetFocus(window_);
}

void tOdbcConnectDialog::OnBrowseSystemDb() {
  if (window_ == nullptr || GetDlgItem(window_, kSystemEdit) == nullptr) return;
  const std::string file =
      choose_open_file(window_, tResStr(IDS_SYSTEM_MDA_FILES).Str(),
                       std::string("Mda Files|*.mda|All Files|*.*|"), "", ItemText(kPathEdit));
  if (!file.empty()) SetDlgItemTextA(window_, kSystemEdit, file.c_str());
}
