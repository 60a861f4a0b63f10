// The layout files every browser window shares: where a file lies (the per-system folder, the
// installation's newer layouts), names from models made safe, the default size, a stored area
// fitted into the parent, the durable replacement of a file, and the record of merged newer
// layouts that each user keeps.

#include "browsers/browser_layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "gui/text/res_module.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace {

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names from a model or a database become one harmless file-name component.
TEST(BrowserLayoutNames, NamesFromModelsBecomeSafeFileNames) {
  struct tCase {
    const char* name;
    const char* safe;
  };
  const tCase cases[] = {
      {"MYSQL_5", "MYSQL_5"},
      {"bentflds.brw", "bentflds.brw"},
      {"a-b_c.9", "a-b_c.9"},
      {"..", "_.."},
      {".", "_."},
      {"", "_"},
      {"../../etc", "..%2F..%2Fetc"},
      {"C:\\x", "C%3A%5Cx"},
      {"two words", "two%20words"},
      {"100%", "100%25"},
      {"K\xC3\x84SE", "K%C3%84SE"},  // UTF-8 bytes are encoded one by one
      {"tab\there", "tab%09here"},
  };
  for (const tCase& c : cases) {
    const tString safe = safe_layout_name(c.name);
    EXPECT_STREQ(safe.Str(), c.safe) << c.name;
    EXPECT_TRUE(is_safe_file_name(safe.Str())) << c.name;
  }
}

// The per-system folder: BROWSE_DIR trimmed, else the first 8 characters of the system's name
// with blanks made '_'; made safe either way.
TEST(BrowserLayoutNames, PerSystemFolder) {
  struct tCase {
    const char* browseDir;
    const char* system;
    const char* folder;
  };
  const tCase cases[] = {
      {"", "INTERBASE 6 DIALECT 3", "INTERBAS"},
      {"", "MYSQL 5", "MYSQL_5"},
      {"", "SQL SERVER 2000", "SQL_SERV"},
      {"  ORA  ", "ORACLE 8", "ORA"},
      {"", "", ""},
      {"../up", "MYSQL 5", "..%2Fup"},
      {"", "A/B C", "A%2FB_C"},
  };
  for (const tCase& c : cases)
    EXPECT_STREQ(system_layout_folder(c.browseDir, c.system).Str(), c.folder) << c.system;
}

TEST(BrowserLayoutNames, NewerLayoutBesideTheGivenFile) {
  tResModule::Get().SetLibrary(test_resource_library());
  struct tCase {
    const char* given;
    const char* newer;
  };
  const tCase cases[] = {
      {"/data/bentflds.brw", "/data/BROWSER.NEW\\bentflds.brw"},
      {"/data/BROWSER.BRW/VFP/bentvwh.brw", "/data/BROWSER.NEW\\BROWSER.BRW/VFP/bentvwh.brw"},
      {"/data/browser.brw/VFP/x.brw", "/data/BROWSER.NEW\\BROWSER.BRW/VFP/x.brw"},
  };
  for (const tCase& c : cases) {
    const tLayoutFileNames names = layout_file_names(c.given, false, nullptr);
    EXPECT_STREQ(names.layout.Str(), c.given);
    EXPECT_STREQ(names.newer.Str(), c.newer) << c.given;
  }
}

TEST(BrowserLayoutArea, DefaultSizeFollowsTheScreen) {
  EXPECT_EQ(default_layout_size(1024).width, 720);
  EXPECT_EQ(default_layout_size(800).height, 450);
  EXPECT_EQ(default_layout_size(799).width, 550);
  EXPECT_EQ(default_layout_size(640).height, 350);
}

// A stored area inside the parent stays; partly outside it is centred; larger than the parent
// it is cut to the parent and put inside it, never left larger (the extension by a negative
// offset did); values no window has do not overflow.
TEST(BrowserLayoutArea, StoredAreaIsFittedIntoTheParent) {
  const tRect parent{0, 0, 1000, 700};
  struct tCase {
    const char* name;
    tRect stored;
    tRect fitted;
  };
  const tCase cases[] = {
      {"inside", {10, 20, 600, 400}, {10, 20, 600, 400}},
      {"touching the edges", {0, 0, 1000, 700}, {0, 0, 1000, 700}},
      {"partly right", {800, 100, 600, 400}, {200, 150, 600, 400}},
      {"partly above", {100, -50, 600, 400}, {200, 150, 600, 400}},
      {"wider", {0, 0, 1400, 400}, {0, 150, 1000, 400}},
      {"larger both ways", {-20, -20, 3000, 2000}, {0, 0, 1000, 700}},
      {"far away", {INT_MAX - 5, INT_MAX - 5, 600, 400}, {200, 150, 600, 400}},
      {"absurd size", {0, 0, INT_MAX, INT_MAX}, {0, 0, 1000, 700}},
      {"negative size", {10, 10, -300, -200}, {10, 10, 1, 1}},
  };
  for (const tCase& c : cases) {
    const tRect fitted = fit_layout_area(c.stored, parent);
    EXPECT_EQ(fitted.x, c.fitted.x) << c.name;
    EXPECT_EQ(fitted.y, c.fitted.y) << c.name;
    EXPECT_EQ(fitted.width, c.fitted.width) << c.name;
    EXPECT_EQ(fitted.height, c.fitted.height) << c.name;
    EXPECT_GE(fitted.x, parent.x) << c.name;
    EXPECT_LE(fitted.x + fitted.width, parent.x + parent.width) << c.name;
    EXPECT_LE(fitted.y + fitted.height, parent.y + parent.height) << c.name;
  }
  // A parent not at the origin (an MDI client's area seen from elsewhere).
  const tRect moved = fit_layout_area({0, 0, 300, 200}, {100, 50, 400, 300});
  EXPECT_EQ(moved.x, 150);
  EXPECT_EQ(moved.y, 100);
}

// The writer replaces the file only once the whole record is written: an unfinished or failed
// write leaves the old layout whole and no staged file behind.
TEST(BrowserLayoutWriter, ReplacesTheFileDurably) {
  tTempFolder temp("layout-writer");
  const std::string target = temp / "bentflds.brw";
  std::ofstream(target, std::ios::binary) << "old layout";
  {
    tLayoutWriter writer(target.c_str());
    ASSERT_TRUE(writer.Begin(kEditorLayoutHeader));
    writer.WriteLong(7);
    EXPECT_EQ(read_bytes(target), "old layout") << "the target changed before the commit";
    // Not committed: dropped.
  }
  EXPECT_EQ(read_bytes(target), "old layout");
  {
    tLayoutWriter writer(target.c_str());
    ASSERT_TRUE(writer.Begin(kEditorLayoutHeader));
    writer.WriteLong(7);
    ASSERT_TRUE(writer.Commit());
  }
  tLayoutReader reader(target.c_str());
  ASSERT_TRUE(reader.OpenForReading());
  tString version;
  ASSERT_TRUE(reader.ReadHead(kEditorLayoutHeader, version));
  EXPECT_STREQ(version.Str(), "1.34");
  int32_t value = 0;
  ASSERT_TRUE(reader.ReadLong(value));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(reader.BytesLeft(), 0);
  reader.Close();
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
    entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"bentflds.brw"}) << "a staged file was left behind";
}

// A user who may not write into the layout's folder (an installation's folder) gets a refusal,
// and the file there stays as it was.
TEST(BrowserLayoutWriter, ReadOnlyFolderKeepsTheOldLayout) {
  if (!other_user::can_switch_users()) GTEST_SKIP() << "needs a second user";
  tTempFolder temp("layout-readonly");
  const std::string folder = temp / "installation";
  std::filesystem::create_directories(folder);
  const std::string target = folder + "/bentflds.brw";
  std::ofstream(target, std::ios::binary) << "old layout";
  ASSERT_TRUE(other_user::open_folder_to_all(temp.Path()));
  chmod(folder.c_str(), 0755);
  const int refused = other_user::run_as(other_user::tWho::kUnprivileged, [&] {
    tLayoutWriter writer(target.c_str());
    return writer.Begin(kEditorLayoutHeader) && writer.Commit() ? 1 : 0;
  });
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(read_bytes(target), "old layout");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1);
}

TEST(BrowserLayoutWriter, ReadOnlyLayoutStays) {
  tTempFolder temp("layout-readonly-file");
  const std::string target = temp / "bentflds.brw";
  std::ofstream(target, std::ios::binary) << "kept";
  tFile(target.c_str()).SetAttributes(kAttrReadOnly, true);
  {
    tLayoutWriter writer(target.c_str());
    EXPECT_FALSE(writer.Begin(kEditorLayoutHeader));
  }
  EXPECT_EQ(read_bytes(target), "kept");
}

// A reader can tell a count the rest of the file cannot hold before it loops or allocates.
TEST(BrowserLayoutReader, CountsAreBoundedByTheFile) {
  tTempFolder temp("layout-reader");
  const std::string path = temp / "small.brw";
  std::ofstream(path, std::ios::binary) << std::string(100, 'x');
  tLayoutReader reader(path.c_str());
  ASSERT_TRUE(reader.OpenForReading());
  EXPECT_EQ(reader.BytesLeft(), 100);
  EXPECT_TRUE(reader.CanHold(10, 10));
  EXPECT_FALSE(reader.CanHold(11, 10));
  EXPECT_FALSE(reader.CanHold(-1, 10));
  EXPECT_FALSE(reader.CanHold(INT_MAX, 21));
  EXPECT_FALSE(tLayoutReader((temp / "missing.brw").c_str()).OpenForReading());
}

// The user's record of merged newer layouts: a newer layout is merged once per user, again only
// when the installation changes it (another modification time); the installation's file stays.
TEST(BrowserLayoutMerge, RecordPerUserAndModificationTime) {
  tTempFolder temp("layout-merged");
  const std::string userFolder = temp / "user";
  const std::string installation = temp / "install/BROWSER.NEW";
  std::filesystem::create_directories(userFolder);
  std::filesystem::create_directories(installation);
  const std::string layout = userFolder + "/bentflds.brw";
  const std::string newer = installation + "/bentflds.brw";
  const std::string other = installation + "/bentidxs.brw";
  std::ofstream(newer) << "newer";
  std::ofstream(other) << "other";
  EXPECT_FALSE(was_newer_layout_merged(layout.c_str(), newer.c_str()));
  ASSERT_TRUE(record_newer_layout_merged(layout.c_str(), newer.c_str()));
  EXPECT_TRUE(was_newer_layout_merged(layout.c_str(), newer.c_str()));
  EXPECT_FALSE(was_newer_layout_merged(layout.c_str(), other.c_str()));
  ASSERT_TRUE(record_newer_layout_merged(layout.c_str(), other.c_str()));
  EXPECT_TRUE(was_newer_layout_merged(layout.c_str(), newer.c_str()));
  EXPECT_TRUE(was_newer_layout_merged(layout.c_str(), other.c_str()));
  // Another user: another folder, another record.
  const std::string secondUser = temp / "second/bentflds.brw";
  std::filesystem::create_directories(temp / "second");
  EXPECT_FALSE(was_newer_layout_merged(secondUser.c_str(), newer.c_str()));
  // The installation ships a changed newer layout.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, newer.c_str(), times, 0), 0);
  EXPECT_FALSE(was_newer_layout_merged(layout.c_str(), newer.c_str()));
  ASSERT_TRUE(record_newer_layout_merged(layout.c_str(), newer.c_str()));
  EXPECT_TRUE(was_newer_layout_merged(layout.c_str(), newer.c_str()));
  EXPECT_TRUE(std::filesystem::exists(newer));
  // One line per newer layout, however often it was merged.
  const std::string record = read_bytes(merged_layouts_record(layout.c_str()).Str());
  EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 2) << record;
}

}  // namespace

// ---- the table-and-form record in real windows

#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace browser_layout_test {
namespace {

class TFLayoutTest : public TFBrowserTest {
 protected:
  void ExpectDefaultLayout(const std::string& what) {
    EXPECT_EQ(GridColumns(), AllColumns()) << what;
    EXPECT_EQ(Form()->GetTabCount(), 0) << what;
    for (int32_t width : GridWidths()) {
      EXPECT_GE(width, 1) << what;
      EXPECT_LE(width, tTableBrowser::kLargestColumnWidth) << what;
    }
    const tRect area = window->GetWindowArea();
    EXPECT_EQ(area.width, 720) << what;
    EXPECT_EQ(area.height, 450) << what;
  }
};

// Written on closing, read when the window opens again: columns with their order and widths,
// the form's tabs, the window's area and the splitter's position.
TEST_F(TFLayoutTest, RoundTripOfEveryBlock) {
  OpenView(Layout("bentflds.brw"));
  tNumList columns(false);
  for (const char* name : {"NAME", "NUMBER", "DESCRIPT"}) columns.Push(client->FindField(name));
  Grid()->ReloadFields();
  tNumList hide(false);
  for (int32_t position = 1; position <= client->GetFieldCount(); ++position)
    if (!columns.Contains(client->GetFieldAt(position))) hide.Push(client->GetFieldAt(position));
  Grid()->HideFields(hide);
  Grid()->SetFieldOrder(columns);
  Grid()->SetColumnArea(tRect{0, 0, 150, 20}, 1);
  Grid()->SetColumnArea(tRect{0, 0, 60, 20}, 2);
  tNumList tabs(false);
  for (const char* name : {"NAME", "DESCRIPT"}) tabs.Push(client->FindField(name));
  Form()->SetFieldOrder(tabs);
  Form()->GoToField(client->FindField("DESCRIPT"));
  Composite()->GetPane()->SetPane(140, Composite()->GetCanvas(), Form(), tDalvoCompositTFBrowser::kSplitMode);
  window->SetArea(tRect{60, 40, 640, 420});
  pump();
  const std::vector<std::string> names = GridColumns();
  const std::vector<int32_t> widths = GridWidths();
  const tRect area = window->GetNormalArea();
  grab(window->GetHandle(), "tf_layout_before_close");
  CloseView();

  // The file begins with the header and the version the writer writes.
  const std::string bytes = ReadBytes(Layout("bentflds.brw"));
  EXPECT_EQ(bytes.substr(0, layout_head("1.34").Bytes().size()), layout_head("1.34").Bytes());

  bool loaded = false;
  OpenView(Layout("bentflds.brw"), false, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(GridColumns(), names);
  EXPECT_EQ(GridWidths(), widths);
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"NAME", "DESCRIPT"}));
  EXPECT_EQ(client->GetFieldName(Form()->GetCurrentField()), tString("DESCRIPT"));
  EXPECT_EQ(Composite()->GetPane()->GetSplitPosition(), 140);
  const tRect again = window->GetNormalArea();
  EXPECT_EQ(again.x, area.x);
  EXPECT_EQ(again.y, area.y);
  EXPECT_EQ(again.width, area.width);
  EXPECT_EQ(again.height, area.height);
  const QImage picture = grab(window->GetHandle(), "tf_layout_reopened");
  ASSERT_FALSE(picture.isNull());
  // The form below the grid shows its two tabs.
  EXPECT_GT(Form()->GetWindowArea().height, 100);
  // Written again unchanged: the same bytes.
  CloseView();
  EXPECT_EQ(ReadBytes(Layout("bentflds.brw")), bytes);
}

// Files of older versions as their programs wrote them: each read, the older ones' windows
// grown by a fifth up to 720 by 450, "1.01" with 16-bit values.
TEST_F(TFLayoutTest, HandMadeFilesOfEveryVersion) {
  struct tCase {
    const char* version;
    tRect stored;
    int32_t width;
    int32_t height;
    std::vector<std::string> tabs;
  };
  const std::vector<tCase> cases = {
      {"1.34", {30, 20, 600, 400}, 600, 400, {"NAME", "TYPE"}},
      {"1.33", {30, 20, 600, 400}, 720, 450, {}},
      {"1.33", {30, 20, 500, 300}, 600, 360, {}},
      {"1.32", {30, 20, 500, 300}, 600, 360, {}},
      {"1.01", {30, 20, 500, 300}, 600, 360, {}},
      {"1.00", {30, 20, 500, 300}, 600, 360, {}},
  };
  for (const tCase& c : cases) {
    const std::vector<tLayoutColumn> columns = {{"NAME", 0, 0, 120, 20}, {"Number", 0, 0, 50, 20}};
    WriteLayout("old.brw", tf_layout(c.version, columns, "NUMBER", c.tabs, c.stored, 90, ""));
    bool loaded = false;
    OpenView(Layout("old.brw"), false, &loaded);
    EXPECT_TRUE(loaded) << c.version;
    // A column is found by its name or, as older files kept it, by its title.
    EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "NUMBER"})) << c.version;
    EXPECT_EQ(GridWidths(), (std::vector<int32_t>{120, 50})) << c.version;
    EXPECT_EQ(TabNames(), c.tabs) << c.version;
    const tRect area = window->GetWindowArea();
    EXPECT_EQ(area.width, c.width) << c.version;
    EXPECT_EQ(area.height, c.height) << c.version;
    EXPECT_EQ(Composite()->GetPane()->GetSplitPosition(), 90) << c.version;
    CloseView();
    // Saved, it is a "1.34" file.
    tLayoutReader reader(Layout("old.brw").c_str());
    ASSERT_TRUE(reader.OpenForReading());
    tString version;
    EXPECT_TRUE(reader.ReadHead(kEditorLayoutHeader, version));
    EXPECT_STREQ(version.Str(), "1.34");
  }
}

// A file cut short anywhere, or damaged, is refused whole: every column of the source, no
// tabs, the default size; never a crash nor a grid without visible columns.
TEST_F(TFLayoutTest, DamagedFilesAreRefusedWhole) {
  const tTypedBytes good = tf_layout("1.34", {{"NAME", 0, 0, 120, 20}, {"NUMBER", 0, 0, 50, 20}}, "NAME",
                                     {"NAME"}, {30, 20, 600, 400}, 90, "");
  // Every cut that loses more than the trailing sort-order string.
  const size_t sortBytes = 3;
  for (size_t cut = 0; cut + sortBytes < good.Bytes().size(); cut += 3) {
    WriteLayout("cut.brw", good.Cut(cut));
    bool loaded = true;
    OpenView(Layout("cut.brw"), false, &loaded);
    EXPECT_FALSE(loaded) << "cut at " << cut;
    ExpectDefaultLayout("cut at " + std::to_string(cut));
    CloseView();
  }
  struct tCase {
    const char* name;
    tTypedBytes bytes;
  };
  tTypedBytes hugeColumns = layout_head("1.34");
  hugeColumns.Short(32767).Str("NAME");
  tTypedBytes negativeColumns = layout_head("1.34");
  negativeColumns.Short(-5).Str("");
  tTypedBytes hugeTabs = layout_head("1.34");
  hugeTabs.Append(grid_block({{"NAME"}}, "NAME")).Long(0x7FFFFFFF).Str("NAME");
  tTypedBytes negativeTabs = layout_head("1.34");
  negativeTabs.Append(grid_block({{"NAME"}}, "NAME")).Long(-1).Str("");
  tTypedBytes hugeString = layout_head("1.34");
  hugeString.Short(1).Short(-1);  // a name of 65535 bytes that is not there
  const std::vector<tCase> cases = {
      {"empty file", tTypedBytes()},
      {"foreign header", layout_head("1.34", "Dalvo Inspector").Append(good.Cut(0))},
      {"unknown version", layout_head("2.00")},
      {"newer version", layout_head("1.35")},
      {"huge column count", hugeColumns},
      {"negative column count", negativeColumns},
      {"huge tab count", hugeTabs},
      {"negative tab count", negativeTabs},
      {"string past the end", hugeString},
      {"garbage", tTypedBytes().Raw("\x13\x37\xFF\xFF\x00\x01garbage", 14)},
  };
  for (const tCase& c : cases) {
    WriteLayout("damaged.brw", c.bytes);
    bool loaded = true;
    OpenView(Layout("damaged.brw"), false, &loaded);
    EXPECT_FALSE(loaded) << c.name;
    ExpectDefaultLayout(c.name);
    CloseView();
  }
}

// Widths no grid gives a column (none, negative, beyond any screen) and an absurd window area
// are not taken: every column keeps a width it can be seen with, the window fits the screen.
TEST_F(TFLayoutTest, AbsurdWidthsAndAreasAreBounded) {
  const std::vector<tLayoutColumn> columns = {{"NAME", 0, 0, 0, 20},
                                              {"NUMBER", 0, 0, -400, 20},
                                              {"TYPE", 0, 0, 2000000000, 20},
                                              {"LEN", -99999, -99999, 60, -5}};
  WriteLayout("absurd.brw", tf_layout("1.34", columns, "NAME", {}, {-5000, -7000, 90000, 80000}, 32000, ""));
  bool loaded = false;
  OpenView(Layout("absurd.brw"), false, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "NUMBER", "TYPE", "LEN"}));
  for (int32_t width : GridWidths()) {
    EXPECT_GE(width, 1);
    EXPECT_LE(width, 2000);
  }
  const tRect screen = tGUI::Get().GetScreenArea();
  const tRect area = window->GetWindowArea();
  // The window system may keep a frame's few pixels off the screen's edge.
  EXPECT_LE(area.width, screen.width);
  EXPECT_LE(area.height, screen.height);
  EXPECT_NEAR(area.x, screen.x, 4);
  EXPECT_NEAR(area.y, screen.y, 4);
  // The splitter leaves the grid rows to show.
  EXPECT_GE(Grid()->GetWindowArea().height, tDalvoCompositTFBrowser::kSmallestGridHeight - 20);
  const QImage picture = grab(window->GetHandle(), "tf_layout_absurd");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(count_text_lines(picture, QRect(0, 40, picture.width(), 200)), 2) << "no visible columns";
}

// With the per-system flag the file in BROWSER.BRW\<system folder> wins when it exists, and the
// layout is saved back there; without it, the caller's file is used.
TEST_F(TFLayoutTest, PerSystemFolderWinsWhenItExists) {
  tResModule::Get().SetLibrary(test_resource_library());
  const std::string system = system_layout_folder(model.Get()).Str();
  EXPECT_EQ(system, "MYSQL_5");
  const std::string perSystem = "BROWSER.BRW/" + system + "/bentflds.brw";
  WriteLayout("bentflds.brw", tf_layout("1.34", {{"NAME"}}, "NAME", {}, {30, 20, 600, 400}, 0, ""));
  OpenView(Layout("bentflds.brw"), true);
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME"}))
      << "the caller's file, as no system file exists";
  CloseView();
  WriteLayout(perSystem, tf_layout("1.34", {{"NUMBER"}, {"NAME"}}, "NAME", {}, {30, 20, 600, 400}, 0, ""));
  const std::string callers = ReadBytes(Layout("bentflds.brw"));
  OpenView(Layout("bentflds.brw"), true);
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NUMBER", "NAME"}));
  EXPECT_EQ(
      std::string(Composite()->GetLayoutFile().Str()),
      Layout("bentflds.brw").substr(0, Layout("").size()) + "BROWSER.BRW\\" + system + "\\bentflds.brw");
  Grid()->SetColumnArea(tRect{0, 0, 40, 20}, 1);
  CloseView();
  EXPECT_EQ(ReadBytes(Layout("bentflds.brw")), callers) << "the caller's file was written";
  OpenView(Layout("bentflds.brw"), true);
  EXPECT_EQ(GridWidths().front(), 40);
  // Without the flag the caller's own file.
  OpenView(Layout("bentflds.brw"), false);
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME"}));
}

// The installation's newer layout adds the columns it shows and the user's grid lacks, each at
// its place, skipping hidden entries and names the source lacks; once per user: the file in the
// read-only installation folder stays, and merging again needs a changed newer layout.
TEST_F(TFLayoutTest, NewerLayoutIsMergedOncePerUser) {
  tResModule::Get().SetLibrary(test_resource_library());
  const std::vector<tLayoutColumn> user = {{"NAME", 0, 0, 120, 20}, {"NUMBER", 0, 0, 50, 20}};
  WriteLayout("bentflds.brw", tf_layout("1.34", user, "NAME", {}, {30, 20, 600, 400}, 0, ""));
  const std::vector<tLayoutColumn> newer = {{"NAME", 0, 0, 120, 20},
                                            {"TYPE", 0, 0, 77, 20},
                                            {"DESCRIPT", 0, 0, 90, 20, true},
                                            {"NO_SUCH_COLUMN", 0, 0, 90, 20},
                                            {"LEN", 0, 0, 44, 20}};
  const std::string newerFile =
      WriteLayout("BROWSER.NEW/bentflds.brw", tf_layout("1.34", newer, "NAME", {}, {0, 0, 600, 400}, 0, ""));
  const std::string installation = std::filesystem::path(newerFile).parent_path();
  chmod(installation.c_str(), 0555);
  OpenView(Layout("bentflds.brw"));
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "TYPE", "NUMBER", "LEN"}));
  EXPECT_EQ(GridWidths(), (std::vector<int32_t>{120, 77, 50, 44}));
  CloseView();
  EXPECT_TRUE(std::filesystem::exists(newerFile)) << "the installation's file was deleted";
  // The user takes the added columns away again: the newer layout does not come back.
  WriteLayout("bentflds.brw", tf_layout("1.34", user, "NAME", {}, {30, 20, 600, 400}, 0, ""));
  OpenView(Layout("bentflds.brw"));
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "NUMBER"}));
  CloseView();
  // The installation updates its newer layout: merged again.
  chmod(installation.c_str(), 0755);
  struct timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, newerFile.c_str(), times, 0), 0);
  chmod(installation.c_str(), 0555);
  OpenView(Layout("bentflds.brw"));
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "TYPE", "NUMBER", "LEN"}));
  CloseView();
  chmod(installation.c_str(), 0755);
}

}  // namespace
}  // namespace browser_layout_test
}  // namespace browsers_test
