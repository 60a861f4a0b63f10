// The data-source editor on a temporary odbc.ini: a SQLite data source added through the window,
// seen by unixODBC's own tools and connected to; refusals told in a box; removal asked first.
#include "platform/odbc_admin/data_source_editor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32/controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"

namespace data_source_editor_test {

namespace {

class tDataSourceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ini_ = folder_ / "odbc.ini";
    write_file(ini_, "");
    ::setenv("ODBCINI", ini_.c_str(), 1);
    sqliteDriver_ = FindDriver();
    ASSERT_TRUE(editor_.Create());
  }
  void TearDown() override {
    win32_remove_script();
    ::unsetenv("ODBCINI");
  }

  std::string FindDriver() {
    for (const std::string& driver : tOdbcInstaller().Drivers()) {
      if (driver == "SQLite3") return driver;
    }
    return std::string();
  }

  void Fill(const std::string& name, const std::string& driver, const std::string& attributes) {
    SetWindowTextA(editor_.Control(tDataSourceEditor::kName), name.c_str());
    if (!driver.empty()) {
      SendMessageA(editor_.Control(tDataSourceEditor::kDriver), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(driver.c_str()));
    }
    SetWindowTextA(editor_.Control(tDataSourceEditor::kAttributes), attributes.c_str());
  }

  void Click(int id) { SendMessageA(editor_.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  std::vector<std::string> Listed() {
    const HWND list = editor_.Control(tDataSourceEditor::kList);
    std::vector<std::string> lines;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
      char line[256] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line));
      lines.emplace_back(line);
    }
    return lines;
  }

  tTempFolder folder_;
  std::string ini_;
  std::string sqliteDriver_;
  tDataSourceEditor editor_;
};

TEST_F(tDataSourceEditorTest, AddsADataSourceThatUnixOdbcSeesAndConnectsTo) {
  if (sqliteDriver_.empty())
    GTEST_SKIP() << "the SQLite ODBC driver is not installed (apt-get install libsqliteodbc)";
  const std::string database = folder_ / "models.db";
  Fill("Reports", sqliteDriver_, "Database=" + database + "\r\nTimeout=2000\r\n");
  Click(tDataSourceEditor::kAdd);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Reports  (SQLite3)"}));
  EXPECT_EQ(output_of("ODBCINI='" + ini_ + "' odbcinst -q -s"), "[Reports]\n");
  EXPECT_NE(read_file(ini_).find("Database=" + database), std::string::npos) << read_file(ini_);

  const std::string png = (std::filesystem::current_path() / "dsnsetup_editor.png").string();
  ASSERT_TRUE(win32_grab_window(editor_.Window(), png.c_str()));
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), [&] {
    RECT client{};
    GetClientRect(editor_.Window(), &client);
    return static_cast<int>(client.right);
  }());

  // The controls of the form do not overlap: the driver's box ends above the attributes.
  RECT driver{};
  RECT attributes{};
  GetWindowRect(editor_.Control(tDataSourceEditor::kDriver), &driver);
  GetWindowRect(editor_.Control(tDataSourceEditor::kAttributes), &attributes);
  EXPECT_LE(driver.bottom, attributes.top);

  if (std::system("command -v isql >/dev/null") != 0)
    GTEST_SKIP() << "isql is not installed (apt-get install unixodbc)";
  const std::string answer = output_of("echo 'SELECT 6*7;' | ODBCINI='" + ini_ + "' isql -b -v Reports 2>&1");
  EXPECT_NE(answer.find("42"), std::string::npos) << answer;
}

TEST_F(tDataSourceEditorTest, RefusalsAreToldAndNothingIsWritten) {
  struct tCase {
    std::string name;
    std::string driver;
    std::string attributes;
    std::string told;
  };
  const std::vector<tCase> cases = {
      {"", sqliteDriver_, "", "cannot be the name of a data source"},
      {"bad[name]", sqliteDriver_, "", "cannot be the name of a data source"},
      {"NoDriver", "", "", "Choose the driver"},
      {"Keyless", sqliteDriver_, "Database", "has no value"},
      {"Secret", sqliteDriver_, "PWD=hunter2", "Passwords are not stored"},
  };
  for (const tCase& c : cases) {
    if (c.driver.empty() && sqliteDriver_.empty()) continue;
    win32_install_script({{"MessageBox", IDOK, ""}});
    SendMessageA(editor_.Control(tDataSourceEditor::kDriver), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Fill(c.name, c.driver, c.attributes);
    Click(tDataSourceEditor::kAdd);
    ASSERT_EQ(win32_exchanges().size(), 1u) << c.name;
    EXPECT_NE(win32_exchanges()[0].text.find(c.told), std::string::npos) << win32_exchanges()[0].text;
    EXPECT_EQ(read_file(ini_).find("hunter2"), std::string::npos);
  }
  EXPECT_TRUE(Listed().empty());
}

TEST_F(tDataSourceEditorTest, RemovesTheChosenSourceAfterAsking) {
  if (sqliteDriver_.empty())
    GTEST_SKIP() << "the SQLite ODBC driver is not installed (apt-get install libsqliteodbc)";
  for (const char* name : {"First", "Second"}) {
    Fill(name, sqliteDriver_, "Database=/tmp/none.db");
    Click(tDataSourceEditor::kAdd);
  }
  ASSERT_EQ(Listed().size(), 2u);
  SendMessageA(editor_.Control(tDataSourceEditor::kList), LB_SETCURSEL, 0, 0);
  win32_install_script({{"MessageBox", IDNO, "Remove the data source First?"}});
  Click(tDataSourceEditor::kRemove);
  EXPECT_EQ(Listed().size(), 2u);
  win32_install_script({{"MessageBox", IDYES, "Remove the data source First?"}});
  Click(tDataSourceEditor::kRemove);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Second  (SQLite3)"}));
  EXPECT_EQ(output_of("ODBCINI='" + ini_ + "' odbcinst -q -s"), "[Second]\n");
  EXPECT_FALSE(win32_exchanges()[0].mismatch);
}

}  // namespace

}  // namespace data_source_editor_test
