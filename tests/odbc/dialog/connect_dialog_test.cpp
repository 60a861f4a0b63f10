// The "ODBC Source" dialog drawn offscreen: its groups and size by kind (grabbed to PNG), the
// DBMS list, the defaults and results with their password rules, a run accepted by script whose
// results connect to the test servers, and no password left in the model or the settings.

#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "odbc/dialog/odbc_connect_dialog.h"
#include "platform/os/process.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/odbc/odbc_test_support.h"

namespace connect_dialog_test {

namespace {

class tRecordingSettings : public tOdbcDialogSettings {
 public:
  tTmpStr Read(const tStr& key) override {
    const auto found = values.find(key.Str());
    return tTmpStr(found != values.end() ? found->second.c_str() : "");
  }
  void Write(const tStr& key, const tStr& value) override {
    if (value.IsEmpty())
      values.erase(key.Str());
    else
      values[key.Str()] = value.Str();
    written.insert(key.Str());
  }
  std::map<std::string, std::string> values;
  std::set<std::string> written;
};

class ConnectDialogTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SetUpModel("DB2", {{"ORACLE", "DATABASE", "", "", 7, "DB2"}});
    previousSettings = set_odbc_dialog_settings(&settings);
    tRunPasswords::ForgetAll();
  }
  void TearDown() override {
    win32_remove_script();
    release_odbc_object();
    tRunPasswords::ForgetAll();
    set_odbc_dialog_settings(previousSettings);
    tOdbcModelTest::TearDown();
  }
  std::unique_ptr<tOdbcConnectDialog> Make(const char* kind, bool remember = false, bool allDbms = false,
                                           const char* source = "", const char* user = "",
                                           const char* password = "") {
    return std::make_unique<tOdbcConnectDialog>(nullptr, kind, "Connect", model.Get(), remember, allDbms, "",
                                                source, user, password);
  }
  static std::string Text(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static std::vector<std::string> ComboTexts(HWND dialog, int id) {
    std::vector<std::string> texts;
    const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT n = 0; n < count; ++n) {
      char text[256] = {};
      SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  static void Select(HWND dialog, int id, const std::string& text) {
    const LRESULT at = SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_GE(at, 0) << text;
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  // A control's top left corner in the dialog's client area, pixels.
  static POINT Place(HWND dialog, int id) {
    RECT window{};
    GetWindowRect(GetDlgItem(dialog, id), &window);
    POINT topLeft{window.left, window.top};
    ScreenToClient(dialog, &topLeft);
    return topLeft;
  }
  // A place in dialog units as pixels.
  static POINT Pixels(HWND dialog, int x, int y) {
    RECT rect{x, y, x, y};
    MapDialogRect(dialog, &rect);
    return POINT{rect.left, rect.top};
  }
  static std::string Selected(HWND dialog, int id) {
    const LRESULT at = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (at < 0) return "<none>";
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
  }

  tRecordingSettings settings;
  tOdbcDialogSettings* previousSettings = nullptr;
};

TEST_F(ConnectDialogTest, EachKindShowsItsGroupsAndShrinksByTheOnesItLeavesOut) {
  struct tCase {
    const char* kind;
    bool second;
    bool system;
    int buttonsTop;  // dialog units
    int help;
    const char* png;
  };
  const tCase cases[] = {{"", false, false, 87, 930, "connect_dialog_plain.png"},
                         {"SQL", true, false, 126, 930, "connect_dialog_sql.png"},
                         {"JET", true, true, 165, 810, "connect_dialog_jet.png"},
                         {"PARADOX", true, false, 126, 820, "connect_dialog_paradox.png"}};
  for (const tCase& one : cases) {
    auto dialog = Make(one.kind);
    const HWND window = dialog->Create();
    ASSERT_NE(window, nullptr) << one.kind;
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(dialog->HelpTopic(), one.help);
    EXPECT_EQ(GetDlgItem(window, tOdbcConnectDialog::kSecondGroup) != nullptr, one.second) << one.kind;
    EXPECT_EQ(GetDlgItem(window, tOdbcConnectDialog::kSystemGroup) != nullptr, one.system) << one.kind;
    EXPECT_EQ(GetDlgItem(window, tOdbcConnectDialog::kDbmsList) != nullptr, std::string(one.kind) == "SQL");
    EXPECT_NEAR(Place(window, IDOK).y, Pixels(window, 30, one.buttonsTop).y, 1) << one.kind;
    EXPECT_NEAR(Place(window, IDOK).x, Pixels(window, 30, one.buttonsTop).x, 1) << one.kind;
    EXPECT_NEAR(Place(window, tOdbcConnectDialog::kSourceList).x, Pixels(window, 14, 19).x, 1);
    // The client area ends 7 units below the buttons.
    RECT client{};
    GetClientRect(window, &client);
    RECT expected{0, 0, 195, one.buttonsTop + 14 + 7};
    MapDialogRect(window, &expected);
    EXPECT_NEAR(client.bottom, expected.bottom, 2) << one.kind;
    EXPECT_EQ(Text(window, IDOK), "&OK");
    const std::string png = std::string(GRAB_FOLDER) + "/" + one.png;
    ASSERT_TRUE(win32_grab_window(window, png.c_str())) << png;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u) << png << ": the grab holds hardly any drawing";
  }
}

TEST_F(ConnectDialogTest, TheDbmsListHoldsTheModelsSystemAndItsPartnersUnlessAllAreAsked) {
  for (const bool all : {false, true}) {
    auto dialog = Make("SQL", false, all);
    const HWND window = dialog->Create();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> names = ComboTexts(window, tOdbcConnectDialog::kDbmsList);
    if (all) {
      EXPECT_GT(names.size(), 20u);
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{"DB2", "ORACLE"}));  // ORACLE has templates for DB2
    }
    EXPECT_EQ(Selected(window, tOdbcConnectDialog::kDbmsList), "DB2");  // the model's, selected
  }
}

TEST_F(ConnectDialogTest, PasswordsAreKeptForThisRunOnlyAndNeverStored) {
  const char* plain = "older-plain-pw";
  model->PutSetting("CONNECT", "dalvo_sqlite");
  model->PutSetting("USERID", "scott");
  model->PutSetting("PASSWORD", plain);  // an older model's plain password
  settings.values["odbc password"] = "older-settings-pw";
  struct tCase {
    const char* offered;  // the password the dialog offers
    bool offeredSaved;    // with "Save Password" ticked
    const char* typed;
    bool save;
    const char* expectedDefault;  // the password the next dialog offers
    bool expectedSaved;
  };
  const tCase cases[] = {
      // The old plain one, offered once; unticked: handed out and kept for this run only, so the
      // next dialog offers it without ticking the box.
      {plain, true, "typed-once", false, "typed-once", false},
      // Ticked: kept as the model connection's saved password.
      {"typed-once", false, "typed-kept", true, "typed-kept", true},
  };
  for (const tCase& one : cases) {
    auto dialog = Make("SQL");
    const HWND window = dialog->Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, tOdbcConnectDialog::kUser), "scott");
    EXPECT_EQ(Text(window, tOdbcConnectDialog::kPassword), one.offered);
    EXPECT_EQ(IsDlgButtonChecked(window, tOdbcConnectDialog::kSavePassword) == BST_CHECKED, one.offeredSaved);
    SetDlgItemTextA(window, tOdbcConnectDialog::kPassword, one.typed);
    CheckDlgButton(window, tOdbcConnectDialog::kSavePassword, one.save ? BST_CHECKED : BST_UNCHECKED);
    dialog->Accept();
    tString dbms, source, user, password, systemDb;
    bool prompt = true, save = false;
    ASSERT_TRUE(dialog->TakeResults(dbms, source, user, password, systemDb, prompt, save, true));
    EXPECT_EQ(std::string(password.Str()), one.typed);
    EXPECT_EQ(save, one.save);
    EXPECT_FALSE(prompt);
    EXPECT_EQ(std::string(dbms.Str()), "DB2");
    EXPECT_EQ(std::string(source.Str()), "dalvo_sqlite");
    EXPECT_TRUE(tString(tString(model->GetSetting("PASSWORD")).Trim()).IsEmpty());
    auto next = Make("SQL");
    const HWND again = next->Create();
    EXPECT_EQ(Text(again, tOdbcConnectDialog::kPassword), one.expectedDefault);
    EXPECT_EQ(IsDlgButtonChecked(again, tOdbcConnectDialog::kSavePassword) == BST_CHECKED, one.expectedSaved);
  }
  ASSERT_TRUE(model->Commit());
  const std::string stored = folder_bytes(model->GetFolder().Str());
  for (const char* secret : {plain, "typed-once", "typed-kept"})
    EXPECT_EQ(stored.find(secret), std::string::npos) << secret << " is in the model's files";
  for (const auto& [key, value] : settings.values) EXPECT_EQ(value.find("typed"), std::string::npos) << key;
}

// A login typed once serves every later dialog of this run for that data source: one without a
// source of its own (a model that names no connection, as a model made by reverse engineering)
// offers the last source used with its user and password; a model naming another user is offered
// no password.
TEST_F(ConnectDialogTest, ALoginTypedOnceIsOfferedForItsSourceForTheRestOfTheRun) {
  model->PutSetting("CONNECT", "dalvo_sqlite");
  model->PutSetting("USERID", "");
  {
    auto first = Make("");
    const HWND window = first->Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, tOdbcConnectDialog::kPassword), "");
    SetDlgItemTextA(window, tOdbcConnectDialog::kUser, "scott");
    SetDlgItemTextA(window, tOdbcConnectDialog::kPassword, "tiger");
    first->Accept();
    tString dbms, source, user, password, systemDb;
    bool prompt = true, save = true;
    ASSERT_TRUE(first->TakeResults(dbms, source, user, password, systemDb, prompt, save, false));
    EXPECT_EQ(std::string(source.Str()), "dalvo_sqlite");
    EXPECT_FALSE(save);
  }
  struct tCase {
    const char* connect;  // the model's CONNECT and USERID
    const char* userId;
    const char* user;  // what the dialog offers
    const char* password;
  };
  const tCase cases[] = {
      {"dalvo_sqlite", "", "scott", "tiger"},
      {"", "", "scott", "tiger"},  // no source of its own: the last one used
      {"dalvo_sqlite", "SCOTT", "scott", "tiger"},
      {"dalvo_sqlite", "adams", "adams", ""},  // another user: no password
  };
  for (const tCase& one : cases) {
    model->PutSetting("CONNECT", one.connect);
    model->PutSetting("USERID", one.userId);
    auto dialog = Make("");
    const HWND window = dialog->Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Selected(window, tOdbcConnectDialog::kSourceList), "dalvo_sqlite") << one.connect;
    EXPECT_EQ(Text(window, tOdbcConnectDialog::kUser), one.user) << one.connect << one.userId;
    EXPECT_EQ(Text(window, tOdbcConnectDialog::kPassword), one.password) << one.connect << one.userId;
    EXPECT_EQ(IsDlgButtonChecked(window, tOdbcConnectDialog::kSavePassword), BST_UNCHECKED);
    if (one.connect[0] == '\0') {
      ShowWindow(window, SW_SHOW);
      const std::string png = std::string(GRAB_FOLDER) + "/connect_dialog_prefilled.png";
      EXPECT_TRUE(win32_grab_window(window, png.c_str())) << png;
    }
  }
  ASSERT_TRUE(model->Commit());
  EXPECT_EQ(folder_bytes(model->GetFolder().Str()).find("tiger"), std::string::npos);
}

TEST_F(ConnectDialogTest, ResultsFollowTheKindsRules) {
  // Remembered settings of the "SQL" kind: source and user written, the password key emptied.
  settings.values["odbc password"] = "older-settings-pw";
  {
    auto dialog = Make("SQL", true);
    const HWND window = dialog->Create();
    EXPECT_EQ(Text(window, tOdbcConnectDialog::kPassword), "older-settings-pw");
    Select(window, tOdbcConnectDialog::kSourceList, "dalvo_pg");
    SetDlgItemTextA(window, tOdbcConnectDialog::kUser, "dalvo");
    dialog->Accept();
    tString dbms, source, user, password, systemDb;
    bool prompt = true, save = false;
    ASSERT_TRUE(dialog->TakeResults(dbms, source, user, password, systemDb, prompt, save, false));
    EXPECT_EQ(settings.values["odbc source"], "dalvo_pg");
    EXPECT_EQ(settings.values["odbc uid"], "dalvo");
    EXPECT_EQ(settings.values.count("odbc password"), 0u);
    EXPECT_EQ(std::string(password.Str()), "older-settings-pw");
  }
  // A Paradox folder comes back with a final backslash.
  {
    auto dialog = Make("PARADOX");
    const HWND window = dialog->Create();
    EXPECT_EQ(ComboTexts(window, tOdbcConnectDialog::kSourceList), std::vector<std::string>{"dalvo_paradox"});
    SetDlgItemTextA(window, tOdbcConnectDialog::kPathEdit, "/data/paradox");
    dialog->Accept();
    tString path, source, user, password, systemDb;
    bool prompt = true, save = false;
    ASSERT_TRUE(dialog->TakeResults(path, source, user, password, systemDb, prompt, save, false));
    EXPECT_EQ(std::string(path.Str()), "/data/paradox\\");
    EXPECT_EQ(settings.values["paradox dir"], "/data/paradox\\");
  }
  // No Jet source here: nothing to choose, nothing changes.
  {
    auto dialog = Make("JET");
    const HWND window = dialog->Create();
    EXPECT_TRUE(ComboTexts(window, tOdbcConnectDialog::kSourceList).empty());
    dialog->Accept();
    tString path, source, user, password, systemDb;
    bool prompt = true, save = false;
    EXPECT_FALSE(dialog->TakeResults(path, source, user, password, systemDb, prompt, save, true));
    EXPECT_EQ(settings.written.count("mdb source"), 0u);
  }
  // Choosing another source than the model's closes the old connection first.
  model->PutSetting("CONNECT", "dalvo_sqlite");
  ASSERT_TRUE(odbc_object()->Connect("dalvo_sqlite", false, false, "", "", "", "", model.Get()));
  {
    auto dialog = Make("SQL");
    const HWND window = dialog->Create();
    Select(window, tOdbcConnectDialog::kSourceList, "dalvo_pg");
    dialog->Accept();
    tString dbms, source, user, password, systemDb;
    bool prompt = true, save = false;
    ASSERT_TRUE(dialog->TakeResults(dbms, source, user, password, systemDb, prompt, save, true));
    EXPECT_FALSE(odbc_object()->IsConnected("dalvo_sqlite"));
    EXPECT_EQ(std::string(tString(model->GetSetting("CONNECT")).Trim().Ptr(), 8), "dalvo_pg");
  }
}

TEST_F(ConnectDialogTest, TheBrowseButtonsFillTheirFields) {
  struct tCase {
    const char* kind;
    int button;
    const char* chooser;
    const char* title;
    int field;
    const char* chosen;
  };
  const tCase cases[] = {
      {"JET", tOdbcConnectDialog::kBrowsePath, "GetOpenFileName", "Mdb File", tOdbcConnectDialog::kPathEdit,
       "/data/shop.mdb"},
      {"JET", tOdbcConnectDialog::kBrowseSystem, "GetOpenFileName", "System Mda Files",
       tOdbcConnectDialog::kSystemEdit, "/data/system.mda"},
      {"PARADOX", tOdbcConnectDialog::kBrowsePath, "SHBrowseForFolder", "Paradox Files Directory",
       tOdbcConnectDialog::kPathEdit, "/data/paradox"},
  };
  for (const tCase& one : cases) {
    auto dialog = Make(one.kind);
    const HWND window = dialog->Create();
    win32_install_script({{one.chooser, 1, "", {one.chosen}, {}}});
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(one.button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, one.button)));
    ASSERT_EQ(win32_exchanges().size(), 1u) << one.title;
    EXPECT_EQ(win32_exchanges()[0].caption, one.title);
    EXPECT_EQ(Text(window, one.field), one.chosen) << one.title;
    // A cancelled chooser leaves the field alone.
    win32_install_script({{one.chooser, 0, "", {}, {}}});
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(one.button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, one.button)));
    EXPECT_EQ(Text(window, one.field), one.chosen) << one.title;
    win32_remove_script();
  }
}

TEST_F(ConnectDialogTest, SetupWithoutTheSetupProgramSaysSoAndKeepsTheChoice) {
  auto dialog = Make("SQL");
  const HWND window = dialog->Create();
  Select(window, tOdbcConnectDialog::kSourceList, "dalvo_pg");
  win32_install_script({{"MessageBox",
                         IDOK,
                         "The data source setup program (dsnsetup) could not be started: it is not "
                         "installed.",
                         {},
                         {}}});
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(tOdbcConnectDialog::kSetup, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, tOdbcConnectDialog::kSetup)));
  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_FALSE(win32_exchanges()[0].mismatch) << win32_exchanges()[0].text;
  EXPECT_EQ(Selected(window, tOdbcConnectDialog::kSourceList), "dalvo_pg");
}

TEST_F(ConnectDialogTest, ASourceMadeInTheSetupProgramIsSelectedOnReturn) {
  // A stand-in setup program on PATH: it adds a source to the odbc.ini and notes its argument.
  const std::string bin = temp.Path() + "/bin";
  std::filesystem::create_directories(bin);
  const std::string program = bin + "/dsnsetup";
  std::ofstream(program) << "#!/bin/sh\necho \"$#:$1\" > '" << temp.Path() << "/arguments'\n"
                         << "printf '\\n[dalvo_new]\\nDriver=SQLite3\\nDatabase=" << Servers().SqliteFile()
                         << "\\n' >> \"$ODBCINI\"\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string oldPath = start_search_path();
  set_program_search_path(bin + ":" + oldPath);
  auto dialog = Make("SQL");
  const HWND window = dialog->Create();
  Select(window, tOdbcConnectDialog::kSourceList, "dalvo_pg");
  dialog->OnSetup();
  set_program_search_path(oldPath);
  EXPECT_EQ(Selected(window, tOdbcConnectDialog::kSourceList), "dalvo_new");
  std::ifstream arguments(temp.Path() + "/arguments");
  std::string line;
  std::getline(arguments, line);
  EXPECT_EQ(line,
            "1:" + std::to_string(reinterpret_cast<intptr_t>(window)));  // one argument: the window's id
}

TEST_F(ConnectDialogTest, ARunAcceptedByScriptConnectsToTheTestServers) {
  for (const odbc_servers::tServer* server : {&Servers().Sqlite(), &Servers().Postgres()}) {
    ODBC_REQUIRE_SERVER(*server);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    auto dialog =
        Make("SQL", false, false, server->dsn.c_str(), server->user.c_str(), server->password.c_str());
    EXPECT_EQ(dialog->Execute(), IDOK);
    tString dbms, source, user, password, systemDb;
    bool prompt = true, save = false;
    ASSERT_TRUE(dialog->TakeResults(dbms, source, user, password, systemDb, prompt, save, true))
        << server->dsn;
    EXPECT_EQ(std::string(source.Str()), server->dsn);
    EXPECT_TRUE(odbc_object()->Connect(source, false, prompt, user, password, "", dbms, model.Get()))
        << server->dsn << ": " << odbc_object()->LastError.Str();
    EXPECT_EQ(odbc_object()->Execute("SELECT 1", nullptr, source, "", true, false), SQL_SUCCESS);
    win32_remove_script();
  }
  ASSERT_TRUE(model->Commit());
  EXPECT_EQ(folder_bytes(model->GetFolder().Str()).find(Servers().Postgres().password), std::string::npos);
}

// Sources whose own odbc.ini entry holds the login, beside the test servers' sources; a MariaDB
// user of their own with a password that only the entry knows.
constexpr const char* kEntryUser = "dalvo_entry";
constexpr const char* kEntryPassword = "EntryOnly-7Qx";

TEST_F(ConnectDialogTest, ASourceWhoseEntryHoldsTheLoginConnectsWithoutAsking) {
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const odbc_servers::tServer& maria = Servers().Maria();
  const bool withMaria = maria.Ready();
  if (withMaria) {
    ASSERT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
    Exec("setup", std::string("CREATE USER IF NOT EXISTS '") + kEntryUser + "'@'localhost' IDENTIFIED BY '" +
                      kEntryPassword + "'");
    Exec("setup", std::string("GRANT SELECT ON dalvo.* TO '") + kEntryUser + "'@'localhost'");
    odbc->Disconnect("setup", "");
  }
  static bool written = false;
  if (!written) {
    written = true;
    const std::string socket = Servers().MariaSocket();
    std::ofstream(std::getenv("ODBCINI"), std::ios::app)
        << "\n[dalvo_sqlite_login]\nDriver=SQLite3\nDatabase=" << Servers().SqliteFile()
        << "\nUID=designer\nPWD=" << kEntryPassword
        << "\n\n[dalvo_maria_login]\nDriver=MariaDB\nSocket=" << socket
        << "\nDatabase=dalvo\nUser=" << kEntryUser << "\nPassword=" << kEntryPassword
        << "\n\n[dalvo_maria_user]\nDriver=MariaDB\nSocket=" << socket
        << "\nDatabase=dalvo\nUID=" << kEntryUser << "\n";
  }
  enum tNamedBy { kCaller, kModel, kLastUsed };  // who names the source to the dialog
  const struct {
    const char* dsn;
    const char* kind;
    tNamedBy namedBy;
    const char* user;  // the user the caller or the model already holds
    bool asked;
    const char* why;
  } cases[] = {
      {"dalvo_sqlite_login", "", kCaller, "", false, "UID and PWD in the entry"},
      {"dalvo_maria_login", "", kModel, "", false, "User and Password in the entry, source of the model"},
      {"dalvo_maria_login", "", kModel, kEntryUser, false, "the model's user is the entry's"},
      {"dalvo_maria_user", "", kModel, "", true, "the entry has no password"},
      {"dalvo_maria_login", "", kModel, "scott", true, "the model logs in as another user"},
      {"dalvo_maria_login", "SQL", kModel, "", true, "the DBMS is chosen in the dialog"},
      {"dalvo_sqlite_login", "", kLastUsed, "", true, "the source is only the last one of the run"},
      {"dalvo_sqlite", "", kModel, "", true, "the entry has no login"},
      {"dalvo_gone_login", "", kModel, "", true, "no such source"},
  };
  for (const auto& one : cases) {
    const bool onMaria = std::string(one.dsn).find("maria") != std::string::npos;
    if (onMaria && !withMaria) continue;
    SCOPED_TRACE(std::string(one.dsn) + ": " + one.why);
    const bool fromModel = one.namedBy == kModel;
    model->PutSetting("CONNECT", fromModel ? one.dsn : "");
    model->PutSetting("USERID", fromModel ? one.user : "");
    model->PutSetting("PASSWORD", "");
    tRunPasswords::ForgetAll();
    if (one.namedBy == kLastUsed) tRunPasswords::KeepLogin(one.dsn, "", "");
    win32_install_script({{"DialogBox", IDCANCEL, "", {}, {}}});
    auto dialog = Make(one.kind, false, false, one.namedBy == kCaller ? one.dsn : "",
                       one.namedBy == kCaller ? one.user : "");
    const INT_PTR answer = dialog->Execute();
    EXPECT_EQ(win32_exchanges().size(), one.asked ? 1u : 0u);
    win32_remove_script();
    if (one.asked) {
      EXPECT_EQ(answer, IDCANCEL);
      continue;
    }
    ASSERT_EQ(answer, IDOK);
    tString dbms, source, user, password, systemDb;
    bool prompt = true, save = false;
    ASSERT_TRUE(dialog->TakeResults(dbms, source, user, password, systemDb, prompt, save, true));
    EXPECT_EQ(std::string(source.Str()), one.dsn);
    EXPECT_FALSE(prompt);
    EXPECT_TRUE(password.IsEmpty());  // the driver reads it from the entry
    ASSERT_TRUE(odbc_object()->Connect(source, false, prompt, user, password, "", "", model.Get()))
        << odbc_object()->LastError.Str();
    if (onMaria) {
      SQLHSTMT statement = nullptr;
      ASSERT_EQ(SQLAllocStmt(odbc_object()->GetConnection(source), &statement), SQL_SUCCESS);
      ASSERT_TRUE(odbc_succeeded(SQLExecDirect(statement, (SQLCHAR*)"SELECT CURRENT_USER()", SQL_NTS)));
      ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
      char name[128] = {};
      SQLLEN length = 0;
      SQLGetData(statement, 1, SQL_C_CHAR, name, sizeof name, &length);
      SQLFreeStmt(statement, SQL_DROP);
      EXPECT_EQ(std::string(name), std::string(kEntryUser) + "@localhost");
    }
    odbc_object()->Disconnect(source, "");
    // The entry's user may be kept; its password reaches nothing of ours.
    std::string kept, keptPassword;
    EXPECT_FALSE(tRunPasswords::FindLogin(one.dsn, kept, keptPassword) && !keptPassword.empty());
  }
  ASSERT_TRUE(model->Commit());
  EXPECT_EQ(folder_bytes(model->GetFolder().Str()).find(kEntryPassword), std::string::npos);
  for (const auto& [key, value] : settings.values)
    EXPECT_EQ(value.find(kEntryPassword), std::string::npos) << key;
}

}  // namespace

}  // namespace connect_dialog_test
