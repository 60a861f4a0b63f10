// The report export on a model of the real layouts into the built report database template:
// every table's rows, values converted as a typed database would take them, the indexes, the
// refusals, the command line, the progress window and the program as a whole.
#include "programs/dictjet/jet_export.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "data/builder/table_builder.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/window.h"
#include "platform/xbase/context.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"
#include "programs/dictjet/progress_window.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class tRecordingProgress : public tJetProgress {
 public:
  void Caption(const std::string& text) override { captions.push_back(text); }
  void Percent(float percent) override { last = percent; }
  std::vector<std::string> captions;
  float last = -1;
};

// A model folder with every copied table in its real layout (from the meta dictionary sources),
// and a program folder with the default domains; a few rows in some of them.
class tJetExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(model_);
    fs::create_directories(program_);
    tTableSource ddm;
    tTableSource ddmidx;
    tSourceError error;
    ASSERT_TRUE(read_table_source_file(DALVO_DATA_SOURCES "/ddm.tbl", ddm, error)) << error.Text();
    ASSERT_TRUE(read_table_source_file(DALVO_DATA_SOURCES "/ddmidx.tbl", ddmidx, error)) << error.Text();
    for (const char* table :
         {"DDGLB", "DDENT", "DDFLD", "DDIDX", "DDREL", "DDFK", "DDAK", "DDTRG", "DDTSP", "DDCHK", "DDDOM",
          "DDCNT", "DDCON", "DDPRC", "DDVEW", "DDSEQ", "DDOTP", "DDOTL"}) {
      Build(ddm, ddmidx, table, table, model_);
    }
    Build(ddm, ddmidx, "DDDEFDOM", "DDDOM", program_);
    fs::copy_file(DALVO_REPORT_TEMPLATE, model_ + "/dalvo_jet.db");
  }

  static void Build(const tTableSource& ddm, const tTableSource& ddmidx, const char* table,
                    const char* layout, const std::string& folder) {
    std::vector<tSourceField> fields;
    std::vector<tSourceTag> tags;
    tSourceError error;
    ASSERT_TRUE(meta_layout_of(ddm, ddmidx, layout, fields, tags, error)) << error.Text();
    tTableSource source;
    source.table = table;
    source.file = table;
    ASSERT_TRUE(build_table_files(source, fields, tags, folder, error)) << error.Text();
  }

  // Appends rows of field texts to a table of the folder; rows named "deleted" are marked so.
  static void AddRows(const std::string& path, const std::vector<std::map<std::string, std::string>>& rows) {
    tXbContext context;
    tXbTable* table = context.OpenTable(path);
    ASSERT_NE(table, nullptr) << path;
    for (const auto& row : rows) {
      ASSERT_EQ(table->StartAppend(), 0);
      for (const auto& [field, text] : row) {
        if (field != "deleted") {
          ASSERT_EQ(table->FieldByName(field)->AssignText(text), 0) << field;
        }
      }
      ASSERT_EQ(table->Append(), 0);
      if (row.count("deleted")) table->MarkDeleted();
    }
    ASSERT_EQ(context.CloseTable(table), 0);
  }

  std::string Sql(const std::string& query) {
    return output_of(
        "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
        "print('|'.join(repr(r) for r in c.execute(sys.argv[2])))\" " +
        model_ + "/dalvo_jet.db \"" + query + "\"");
  }

  tTempFolder folder_;
  std::string model_ = folder_ / "Models/Sales";
  std::string program_ = folder_ / "Dalvo";
};

TEST_F(tJetExportTest, CopiesEveryRowConvertedAndMakesTheIndexes) {
  AddRows(model_ + "/DDENT.dbf", {{{"IDENTIFIER", "1"}, {"NAME", "CUSTOMER"}},
                                  {{"IDENTIFIER", "2"}, {"NAME", "GONE"}, {"deleted", ""}},
                                  {{"IDENTIFIER", "3"}, {"NAME", "ORDER"}}});
  AddRows(model_ + "/DDFLD.dbf",
          {{{"IDENTIFIER", "10"},
            {"I_ENTITY", "1"},
            {"NAME", "CUSTNO"},
            {"LEN", "12"},
            {"DEC", "2"},
            {"NULL", "T"}},
           {{"IDENTIFIER", "11"}, {"I_ENTITY", "1"}, {"NAME", "NOTE"}, {"NULL", "F"}}});
  AddRows(program_ + "/DDDEFDOM.dbf", {{{"IDENTIFIER", "90001"}, {"D_NAME", "TEXT(*)"}}});
  tRecordingProgress progress;
  tJetExportResult result;
  ASSERT_TRUE(run_jet_export({model_ + "\\", program_}, progress, result)) << result.error;
  EXPECT_TRUE(result.refusals.empty());
  EXPECT_EQ(result.rows, 5);
  EXPECT_EQ(progress.captions.front(), "Copying Table DDGLB");
  EXPECT_EQ(progress.captions.back(), "Copying Table DDDEFDOM");
  EXPECT_EQ(progress.last, 100.0f);

  if (std::system("/usr/bin/python3 -c 'import sqlite3' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 has no sqlite3";
  EXPECT_EQ(Sql("SELECT IDENTIFIER, NAME FROM DDENT ORDER BY rowid"), "(1, 'CUSTOMER')|(3, 'ORDER')\n");
  // Numbers as whole numbers (an empty one 0), truth values 1 and 0, texts trimmed.
  EXPECT_EQ(Sql("SELECT NAME, LEN, DEC, [NULL], TITLE FROM DDFLD ORDER BY rowid"),
            "('CUSTNO', 12, 2, 1, '')|('NOTE', 0, 0, 0, '')\n");
  EXPECT_EQ(Sql("SELECT IDENTIFIER FROM DDDEFDOM"), "(90001,)\n");
  EXPECT_EQ(Sql("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name IN ('DDENT','DDFLD','DDREL') "
                "ORDER BY name"),
            "('DDENT_1',)|('DDENT_2',)|('DDFLD_1',)|('DDFLD_2',)|('DDREL_1',)|('DDREL_2',)|('DDREL_3',)|('"
            "DDREL_4',)\n");
  EXPECT_EQ(Sql("SELECT sql FROM sqlite_master WHERE name='DDFLD_2'"),
            "('CREATE INDEX \"DDFLD_2\" ON \"DDFLD\" (\"i_entity\", \"name\")',)\n");
}

// A column the model's table lacks takes the empty text, which an INTEGER column refuses.
TEST_F(tJetExportTest, RefusedValuesAreCollectedAndTheRestIsCopied) {
  output_of(
      "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
      "c.execute('ALTER TABLE DDENT ADD COLUMN EXTRA_NO INTEGER'); c.commit()\" " +
      model_ + "/dalvo_jet.db");
  AddRows(model_ + "/DDENT.dbf", {{{"IDENTIFIER", "1"}, {"NAME", "CUSTOMER"}}});
  tRecordingProgress progress;
  tJetExportResult result;
  ASSERT_TRUE(run_jet_export({model_, program_ + "\\"}, progress, result)) << result.error;
  ASSERT_EQ(result.refusals.size(), 1u);
  EXPECT_EQ(result.refusals[0], "DDENT:EXTRA_NO record 1: \"\" is not a whole number");
  EXPECT_EQ(Sql("SELECT NAME, EXTRA_NO FROM DDENT"), "('CUSTOMER', None)\n");
}

TEST_F(tJetExportTest, AMissingTableEndsTheRunAndKeepsWhatWasCopied) {
  AddRows(model_ + "/DDENT.dbf", {{{"IDENTIFIER", "1"}, {"NAME", "CUSTOMER"}}});
  fs::remove(model_ + "/DDTSP.dbf");
  tRecordingProgress progress;
  tJetExportResult result;
  EXPECT_FALSE(run_jet_export({model_, program_ + "\\"}, progress, result));
  EXPECT_EQ(result.errorNumber, 8001);
  EXPECT_NE(result.error.find("Can't open dbf Table"), std::string::npos) << result.error;
  EXPECT_EQ(Sql("SELECT count(*) FROM DDENT"), "(1,)\n");
  EXPECT_EQ(Sql("SELECT count(*) FROM DDTSP"), "(0,)\n");
}

TEST(JetCommandLine, MarkersInEitherOrderAndCase) {
  struct tCase {
    std::vector<std::string> arguments;
    bool parsed;
    std::string model;
    std::string program;
  };
  const std::vector<tCase> cases = {
      {{"/T=C:\\Models\\Sales\\/X=C:\\Dalvo\\"}, true, "C:\\Models\\Sales", "C:\\Dalvo\\"},
      {{"/x=/opt/Dalvo /t=/home/Ann/Sales/"}, true, "/home/Ann/Sales", "/opt/Dalvo\\"},
      {{"/T=/m/My", "Models\\", "/X=/p"}, true, "/m/My Models", "/p\\"},
      {{"/T=/m"}, false, "", ""},
      {{}, false, "", ""},
  };
  for (const tCase& c : cases) {
    tJetExportFolders folders;
    EXPECT_EQ(parse_jet_command_line(c.arguments, folders), c.parsed);
    if (!c.parsed) continue;
    EXPECT_EQ(folders.modelFolder, c.model);
    EXPECT_EQ(folders.programFolder, c.program);
  }
}

TEST_F(tJetExportTest, TheProgressWindowShowsTheTableAndHowFar) {
  tJetProgressWindow window;
  ASSERT_NE(window.Window(), nullptr);
  window.Caption("Copying Table DDFLD");
  window.Percent(40.0f);
  const std::string png = fs::current_path() / "dictjet_progress.png";
  ASSERT_TRUE(win32_grab_window(window.Window(), png.c_str()));
  // The bar is filled to 40 % of its width.
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  const int y = image.height() / 2;
  const QColor filled = image.pixelColor(image.width() * 25 / 100, y);
  const QColor empty = image.pixelColor(image.width() * 75 / 100, y);
  EXPECT_GT(filled.blue() - filled.red(), 80) << filled.name().toStdString();
  EXPECT_LT(std::abs(empty.blue() - empty.red()), 30) << empty.name().toStdString();
  char caption[64] = {};
  GetWindowTextA(window.Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Copying Table DDFLD");
}

TEST_F(tJetExportTest, TheProgramCopiesAndEndsByItself) {
  AddRows(model_ + "/DDENT.dbf", {{{"IDENTIFIER", "1"}, {"NAME", "CUSTOMER"}}});
  const std::string command = std::string(DICTJET_PROGRAM) + " '/X=" + program_ + "/T=" + model_ + "\\'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Sql("SELECT NAME FROM DDENT"), "('CUSTOMER',)\n");
  EXPECT_EQ(std::system((std::string(DICTJET_PROGRAM) + " /T=only").c_str()) >> 8, 2);
}

}  // namespace
