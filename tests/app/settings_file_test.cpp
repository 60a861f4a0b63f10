// The settings file of the main frame: value forms over small fixture files, the defaults of a
// missing file, the saved keys in their order, an outside INI reader's view of the file, a save
// and reload that keeps every member, the key list, and passwords that never reach the file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "graphics/resource_manager.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/text/message_box.h"
#include "platform/win32/profile.h"
#include "tests/app/shell_test_support.h"

namespace settings_file_test {

namespace {

class SettingsFileTest : public ShellTest {};

TEST_F(SettingsFileTest, ValueFormsReadAsTheyShould) {
  WriteSettings(
      "[Dalvo]\n"
      "on1=  yes \non2= true\non3=1\non4=\ton \non5=ON\n"
      "off1=no\noff2=0\noff3=off\noff4=x\noff5=\n"
      "n_low=0\nn_high=500\nn_letters=abc\nn_sign=  -3xyz\n"
      "area3=1,2,3\narea4=1,2,3,4\nareaempty=\n");
  tDalvoView& view = Open();
  for (const char* key : {"on1", "on2", "on3", "on4", "on5"}) {
    EXPECT_TRUE(view.ReadIniBool(key, false)) << key;
  }
  for (const char* key : {"off1", "off2", "off3", "off4", "off5"}) {
    EXPECT_FALSE(view.ReadIniBool(key, true)) << key;
  }
  EXPECT_TRUE(view.ReadIniBool("absent", true));
  EXPECT_FALSE(view.ReadIniBool("absent", false));

  EXPECT_EQ(view.ReadIniNumber("n_low", 50, 1, 100), 1);
  EXPECT_EQ(view.ReadIniNumber("n_high", 50, 1, 100), 100);
  EXPECT_EQ(view.ReadIniNumber("n_letters", 50, 1, 100), 1);
  EXPECT_EQ(view.ReadIniNumber("n_sign", 2, -10, 24), -3);
  EXPECT_EQ(view.ReadIniNumber("absent", 70, 1, 100), 70);

  const tRect fallback{340, 280, 300, 200};
  EXPECT_EQ(view.ReadIniArea("area3", fallback), fallback);
  EXPECT_EQ(view.ReadIniArea("area4", fallback), (tRect{1, 2, 3, 4}));
  EXPECT_EQ(view.ReadIniArea("areaempty", fallback), fallback);
  EXPECT_EQ(view.ReadIniArea("absent", fallback), fallback);
}

// What a library reads through the main view is the frame's setting in memory, whatever default
// the reader would give; keys the frame does not keep still come from the file or that default.
TEST_F(SettingsFileTest, ReadersThroughTheMainViewGetTheSettingsInMemory) {
  struct tCase {
    const char* what;
    const char* file;
    bool scrollbars;
    const char* dbms;
    const char* gridX;
  };
  for (const tCase& test :
       {tCase{"a first run", "", false, "VFP", "50"},
        tCase{"a file", "[Dalvo]\nscrollbars=ON\ndefault_dbms=oracle\ngrid_x=30\n", true, "ORACLE", "30"}}) {
    SCOPED_TRACE(test.what);
    Close();  // the frame before writes its settings back as it closes
    WriteSettings(test.file);
    tDalvoView& view = Open();
    tMainView* main = &view;
    main->SetIniSection("");
    EXPECT_EQ(main->ReadIniBool("scrollbars", !test.scrollbars), test.scrollbars);
    EXPECT_STREQ(main->ReadIniString("default_dbms", "AS400").Str(), test.dbms);
    EXPECT_STREQ(main->ReadIniString("GRID_X", "20").Str(), test.gridX) << "keys read without regard to case";
    // A change in memory is what the next reader gets, before anything is saved.
    view.Settings().scrollbars = !test.scrollbars;
    view.Settings().default_dbms = "DB2";
    EXPECT_EQ(main->ReadIniBool("scrollbars", test.scrollbars), !test.scrollbars);
    EXPECT_STREQ(main->ReadIniString("default_dbms", "").Str(), "DB2");
    // Not kept by the frame: the file, else the reader's default; another section is the file's.
    EXPECT_TRUE(main->ReadIniBool("no_check", true));
    main->SetIniSection("Print");
    EXPECT_STREQ(main->ReadIniString("default_dbms", "none").Str(), "none");
    main->SetIniSection("");
  }
}

TEST_F(SettingsFileTest, TheLoadClampsAndCompletesWhatTheFileHolds) {
  const std::string longText(300, 'a');
  // 253 ASCII bytes, then a two-byte character across the 254-byte cut.
  const std::string cutInside = std::string(253, 'b') + "\xC3\xA9" + "tail";
  WriteSettings(
      "[Dalvo]\ngrid_x=0\ngrid_y=letters\nvertex_width=5\ndisplay_relation_label=-3\n"
      "messages_window=1,2,3\nnotes_window=5,6,7,8\n"
      "external_editor=" +
      longText + "\nFIELD_NAME_TEMPLATE=" + cutInside +
      "\n"
      "entity_cap=first\ndefault_dbms=oracle\nspecific_help=Only text\n"
      "[Reports]\nreport_margins=100,\n");
  tDalvoView& view = Open();
  const tShellSettings& s = view.Settings();
  EXPECT_EQ(s.grid_x, 1);
  EXPECT_EQ(s.grid_y, 1);
  EXPECT_EQ(s.vertex_width, 20);
  EXPECT_EQ(s.display_relation_label, 0);
  EXPECT_EQ(s.messages_window, (tRect{340, 280, 300, 200}));
  EXPECT_EQ(s.notes_window, (tRect{5, 6, 7, 8}));
  EXPECT_EQ(std::string(s.external_editor.Str()), longText.substr(0, 254));
  EXPECT_EQ(std::string(s.field_name_template.Str()), std::string(253, 'b'));
  EXPECT_EQ(std::string(s.entity_cap.Str()), "FIRST");
  EXPECT_EQ(std::string(s.default_dbms.Str()), "ORACLE");
  EXPECT_TRUE(s.specific_help_text.IsEmpty());
  EXPECT_EQ(s.report_margins[0], 100);
  EXPECT_EQ(s.report_margins[1], 0);
  EXPECT_EQ(s.report_margins[3], 0);

  WriteSettings("[Dalvo]\nspecific_help= Our help , our.chm \n[Reports]\nreport_margins=1,-2,3,4,\n");
  view.LoadSettings();
  EXPECT_EQ(std::string(s.specific_help_text.Str()), "Our help");
  EXPECT_EQ(std::string(s.specific_help_file.Str()), "our.chm");
  EXPECT_EQ(s.report_margins[1], -2);
  EXPECT_EQ(s.report_margins[3], 4);
}

// The load hands the style table's text fonts to the application view: the text-window font
// (66, 67) both for the windows and for their printing, the code font (70, 71) and the print
// font (72, 73).
TEST_F(SettingsFileTest, TheLoadHandsTheTextFontsToTheApplicationView) {
  tDalvoView& view = Open();
  tResourceManager* styles = view.GetStyles();
  ASSERT_NE(styles, nullptr);
  const auto face = [](tFont* font) {
    return font != nullptr ? std::string(font->GetLogFont()->lfFaceName) : "";
  };
  const auto font = [&](int32_t index) { return dynamic_cast<tFont*>(styles->GetResource(index)); };
  const auto colour = [&](int32_t index) {
    auto* pen = dynamic_cast<tPen*>(styles->GetResource(index));
    return pen != nullptr ? static_cast<int32_t>(pen->GetColor()) : -1;
  };
  struct tCase {
    const char* what;
    tFont* handed;
    int32_t handedColour;
    int32_t fontIndex;
  };
  const tCase cases[] = {
      {"text windows", view.GetTextFont(), view.GetTextFontValue(), 66},
      {"printed text windows", view.GetTextPrintFont(), view.GetTextPrintFontValue(), 66},
      {"code windows", view.GetEditorFont(), view.GetEditorFontValue(), 70},
      {"printing", view.GetPrintFont(), view.GetPrintFontValue(), 72},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_NE(test.handed, nullptr);
    EXPECT_EQ(face(test.handed), face(font(test.fontIndex)));
    EXPECT_EQ(test.handed->GetLogFont()->lfHeight, font(test.fontIndex)->GetLogFont()->lfHeight);
    EXPECT_EQ(test.handedColour, colour(test.fontIndex + 1));
  }
}

TEST_F(SettingsFileTest, TheDataFolderAlwaysEndsWithASeparator) {
  struct tCase {
    const char* line;  // of the file, or "" for no key
    std::string folder;
  };
  const std::string program = home.Path() + "/";
  const tCase cases[] = {
      {"", program},
      {"data_directory=\n", program},
      {"data_directory=/data/models\n", "/data/models\\"},
      {"data_directory=/data/models\\\n", "/data/models\\"},
  };
  tDalvoView& view = Open();
  for (const tCase& c : cases) {
    WriteSettings(std::string("[Dalvo]\n") + c.line);
    view.LoadSettings();
    EXPECT_EQ(std::string(view.Settings().data_directory.Str()), c.folder) << c.line;
  }
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndTheSaveWritesEveryKeyInOrder) {
  tDalvoView& view = Open();
  const tShellSettings defaults;
  const tShellSettings& s = view.Settings();
  EXPECT_EQ(s.confirm_line, defaults.confirm_line);
  EXPECT_EQ(s.title_box, false);
  EXPECT_EQ(s.grid_x, 50);
  EXPECT_EQ(s.vertex_width, 100);
  EXPECT_EQ(s.display_relation_label, 2);
  EXPECT_EQ(s.max_entities_per_diagram, 70);
  EXPECT_EQ(std::string(s.default_dbms.Str()), "VFP");
  EXPECT_EQ(std::string(s.date_format.Str()), "DD/MM/YY");
  EXPECT_EQ(s.report_margins[2], -32768);
  EXPECT_EQ(s.print_margins, (tRect{0, 0, 0, 0}));
  EXPECT_FALSE(view.IsMaximized());
  EXPECT_FALSE(std::ifstream(Path("dalvo.INI")).good()) << "reading writes nothing";

  view.SetArea(tRect{10, 20, 800, 600});
  view.SaveConnectionSettings();
  view.SaveSettings();
  std::ifstream golden(std::string(DALVO_TEST_DATA) + "/default_settings.ini", std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(ReadFile("dalvo.INI"), expected.str());
}

TEST_F(SettingsFileTest, ASavedFileReopensWithEveryMemberAndAnOutsideReaderAgrees) {
  tDalvoView& view = Open();
  tShellSettings& s = view.Settings();
  s.confirm_line = false;
  s.title_box = true;
  s.show_printer_grid = true;
  s.auto_expand = false;
  s.display_embedded = true;
  s.syntax_highlight = false;
  s.vfp_views = true;
  s.delphi_code = true;
  s.use_external_editor = true;
  s.grid_x = 7;
  s.grid_y = 99;
  s.vertex_width = 321;
  s.display_relation_label = 4;
  s.messages_window = {1, 2, 3, 4};
  s.notes_window = {5, 6, 7, 8};
  s.text_window = {9, 10, 11, 12};
  view.SetEditWindowArea({13, 14, 15, 16});
  view.EditWindowArea() = {13, 14, 15, 16};
  s.print_margins = {500, 600, 700, 800};
  s.codepage = "1252";
  s.default_dbms = "ORACLE";
  s.external_editor = "/usr/bin/my editor";
  s.first_article = "Ein";
  s.entity_cap = "ALL";
  s.script_file_extention = "SQL";
  s.def_numerators = true;
  s.report_margins[0] = 10;
  s.report_margins[1] = -32768;
  s.report_margins[2] = 30;
  s.report_margins[3] = 40;
  view.SetArea(tRect{30, 40, 700, 500});
  view.SaveSettings();

  const std::map<std::string, std::string> outside = read_with_configparser(Path("dalvo.INI"));
  EXPECT_EQ(outside.at("Dalvo.confirm_line"), "OFF");
  EXPECT_EQ(outside.at("Dalvo.title_box"), "ON");
  EXPECT_EQ(outside.at("Dalvo.grid_y"), "99");
  EXPECT_EQ(outside.at("Dalvo.notes_window"), "5,6,7,8");
  EXPECT_EQ(outside.at("Dalvo.external_editor"), "/usr/bin/my editor");
  EXPECT_EQ(outside.at("Dalvo.window"), "30,40,700,500");
  EXPECT_EQ(outside.at("Reports.report_margins"), "10,-32768,30,40,");
  EXPECT_EQ(outside.at("Print.Margins"), "500,600,700,800");
  EXPECT_EQ(outside.at("Numerators.def_numerators"), "ON");

  const std::string first = ReadFile("dalvo.INI");
  s = tShellSettings();
  view.LoadSettings();
  EXPECT_FALSE(s.confirm_line);
  EXPECT_TRUE(s.title_box);
  EXPECT_TRUE(s.show_printer_grid);
  EXPECT_FALSE(s.auto_expand);
  EXPECT_TRUE(s.display_embedded);
  EXPECT_FALSE(s.syntax_highlight);
  EXPECT_TRUE(s.vfp_views && s.delphi_code && s.use_external_editor);
  EXPECT_EQ(s.grid_x, 7);
  EXPECT_EQ(s.vertex_width, 321);
  EXPECT_EQ(s.display_relation_label, 4);
  EXPECT_EQ(s.text_window, (tRect{9, 10, 11, 12}));
  EXPECT_EQ(s.edit_window, (tRect{13, 14, 15, 16}));
  EXPECT_EQ(s.print_margins, (tRect{500, 600, 700, 800}));
  EXPECT_EQ(std::string(s.codepage.Str()), "1252");
  EXPECT_EQ(std::string(s.first_article.Str()), "Ein");
  EXPECT_EQ(std::string(s.script_file_extention.Str()), "SQL");
  EXPECT_TRUE(s.def_numerators);
  EXPECT_EQ(s.report_margins[1], -32768);
  EXPECT_EQ(s.report_margins[3], 40);
  EXPECT_EQ(s.window, (tRect{30, 40, 700, 500}));
  view.SaveSettings();
  EXPECT_EQ(ReadFile("dalvo.INI"), first) << "a reload and save change nothing";
}

TEST_F(SettingsFileTest, TheKeyListOfASectionIsWhole) {
  std::string many = "[Templates]\n";
  std::string expected;
  for (int key = 0; expected.size() < 5000; ++key) {
    const std::string name = "template_number_" + std::to_string(key);
    many += name + "=x\n";
    expected += name + "|";
  }
  WriteSettings("[Two]\na=1\nb=2\n[Empty]\n" + many);
  tDalvoView& view = Open();
  view.SetIniSection("Print");
  EXPECT_EQ(std::string(view.ReadIniKeyList("Two").Str()), "a|b|");
  EXPECT_EQ(std::string(view.ReadIniKeyList("Missing").Str()), "");
  EXPECT_EQ(std::string(view.ReadIniKeyList("Empty").Str()), "");
  EXPECT_EQ(std::string(view.ReadIniKeyList("Templates").Str()), expected);
  EXPECT_GT(expected.size(), 5000u);
  // The current section stays what it was.
  view.WriteIniString("probe", "1");
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, view.GetSettingsFileName().Str()));
  EXPECT_NE(ReadFile("dalvo.INI").find("[Print]\nprobe=1"), std::string::npos);
}

// The close writes the settings file once, whatever it holds and however many keys it writes; a
// read-only file stays as it was and the user is told; a linked one is written through the link.
TEST_F(SettingsFileTest, TheCloseWritesTheFileOnceAndTellsWhenItCannot) {
  std::vector<std::string> told;
  const tMessageBoxAnswerer previous = set_message_box_answerer([&told](const tMessageBoxRequest& request) {
    told.push_back(request.text);
    return default_message_box_answer(request);
  });
  struct tCase {
    const char* what;
    bool readOnly;
    bool linked;
  };
  for (const tCase& test : {tCase{"a plain file", false, false}, tCase{"a read-only file", true, false},
                            tCase{"a link", false, true}}) {
    SCOPED_TRACE(test.what);
    Close();
    told.clear();
    const std::string original = "[Dalvo]\ngrid_x=30\n; " + std::string(1 << 20, 'c') + "\n";
    std::filesystem::remove(Path("dalvo.INI"));
    std::filesystem::remove(Path("elsewhere.INI"));
    if (test.linked) {
      std::ofstream(Path("elsewhere.INI"), std::ios::binary) << original;
      std::filesystem::create_symlink(Path("elsewhere.INI"), Path("dalvo.INI"));
    } else {
      WriteSettings(original);
    }
    if (test.readOnly) std::filesystem::permissions(Path("dalvo.INI"), std::filesystem::perms::owner_read);
    tDalvoView& view = Open();
    view.Settings().grid_x = 31;
    const unsigned long before = profile_file_writes();
    Close();
    EXPECT_EQ(profile_file_writes(), before + 1);
    const std::string written = ReadFile("dalvo.INI");
    if (test.readOnly) {
      EXPECT_EQ(written, original);
      EXPECT_EQ(std::filesystem::status(Path("dalvo.INI")).permissions(), std::filesystem::perms::owner_read);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(Path("dalvo.INI")), std::string::npos) << told[0];
      // Its writes are given up with the file made writable again, not kept for the next close.
      std::filesystem::permissions(Path("dalvo.INI"), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
      WritePrivateProfileStringA(nullptr, nullptr, nullptr, Path("dalvo.INI").c_str());
    } else {
      EXPECT_TRUE(told.empty());
      EXPECT_NE(written.find("grid_x=31"), std::string::npos);
      EXPECT_NE(written.find(std::string(1 << 20, 'c')), std::string::npos) << "the rest is kept";
    }
    EXPECT_EQ(std::filesystem::is_symlink(Path("dalvo.INI")), test.linked);
  }
  set_message_box_answerer(previous);
}

TEST_F(SettingsFileTest, PasswordsAreStartValuesAndNeverWritten) {
  WriteSettings(
      "[odbc]\nodbc dbms=ORACLE\nodbc uid=scott\nodbc password=tiger\nmdb password=m1\n"
      "paradox password=p1\n");
  tDalvoView& view = Open();
  EXPECT_EQ(std::string(view.Connections().odbc_password.Str()), "tiger");
  EXPECT_EQ(std::string(view.Connections().mdb_password.Str()), "m1");
  view.Connections().paradox_password = "typed during the run";
  Close();  // the close path writes the connection keys and the settings

  const std::map<std::string, std::string> outside = read_with_configparser(Path("dalvo.INI"));
  int odbcKeys = 0;
  for (const auto& [key, value] : outside) odbcKeys += key.rfind("odbc.", 0) == 0 ? 1 : 0;
  EXPECT_EQ(odbcKeys, 13);
  EXPECT_EQ(outside.at("odbc.odbc password"), "");
  EXPECT_EQ(outside.at("odbc.mdb password"), "");
  EXPECT_EQ(outside.at("odbc.paradox password"), "");
  EXPECT_EQ(outside.at("odbc.odbc uid"), "scott");
  const std::string text = ReadFile("dalvo.INI");
  for (const char* secret : {"tiger", "m1", "typed during the run"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
}

// The main window's saved place comes back inside the screen's work area: moved in when it lies
// off the screen, shrunk to the work area when it is larger; a place inside stays as it was.
TEST_F(SettingsFileTest, TheSavedMainWindowAreaIsFittedToTheScreen) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  const int width = work.right - work.left;
  const int height = work.bottom - work.top;
  const int half = width / 2;
  const int third = height / 3;
  struct tCase {
    const char* name;
    tRect saved;
    tRect fitted;
  };
  const tCase cases[] = {
      {"inside", {work.left + 10, work.top + 20, half, third}, {work.left + 10, work.top + 20, half, third}},
      {"off to the right and below",
       {work.right + 500, work.bottom + 300, half, third},
       {work.right - half, work.bottom - third, half, third}},
      {"off to the left and above", {-3000, -2000, half, third}, {work.left, work.top, half, third}},
      {"larger than the screen",
       {work.left + 40, work.top + 40, width * 2, height * 3},
       {work.left, work.top, width, height}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Close();  // the close writes the settings back: the file is written after it
    WriteSettings("[Dalvo]\nwindow=" + std::to_string(test.saved.x) + "," + std::to_string(test.saved.y) +
                  "," + std::to_string(test.saved.width) + "," + std::to_string(test.saved.height) + "\n");
    tDalvoView& view = Open();
    EXPECT_EQ(view.Settings().window, test.fitted);
    EXPECT_EQ(view.GetAreaInParent(), test.fitted);
  }
}

}  // namespace

}  // namespace settings_file_test
