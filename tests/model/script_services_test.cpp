// Script services of the model: user script entries from the settings file, path macros, the
// script preview through the template engine, the generated-script question, the choice of
// file editor and the DBMS markers of the model's code lexer.

#include "model/script_services.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/code_documents.h"
#include "tests/model/path_test_support.h"

namespace script_services_test {

namespace {

// The main view as the script services see it: a settings file in memory, and a record of
// what was shown and opened.
class tFakeHost : public tScriptHost {
 public:
  tTmpStr GetIniKeys(const tStr& section) override {
    std::string keys;
    for (const auto& [key, value] : ini[section.Str()]) keys += key + "|";
    return tTmpStr(keys.c_str());
  }
  tTmpStr ReadIniString(const tStr& section, const tStr& key, const tStr& defaultValue) override {
    auto& values = ini[section.Str()];
    auto found = values.find(key.Str());
    return tTmpStr(found == values.end() ? defaultValue.Str() : found->second.c_str());
  }
  void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, bool highlighted,
                      void*) override {
    windows.push_back(std::string(caption.Str()) + "|" + text.Str() + "|" + (readOnly ? "ro" : "rw") + "|" +
                      (highlighted ? "source" : "plain"));
  }
  int32_t AskWithButtons(const tStr& caption, const tStr& message, const tStr& labels) override {
    questions.push_back(std::string(caption.Str()) + "|" + message.Str() + "|" + labels.Str());
    return answer;
  }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void*, bool readOnly, void*) override {
    edits.push_back(std::string("internal:") + fileName.Str() + (readOnly ? ":ro" : ":rw"));
    return true;
  }
  void OpenInEditor(const tStr& fileName) override {
    edits.push_back(std::string("outside:") + fileName.Str());
  }
  // section -> key -> value; std::map keeps the keys in order.
  std::map<std::string, std::map<std::string, std::string>> ini;
  std::vector<std::string> windows, questions, edits;
  int32_t answer = 2;
};

// Code documents that record the marks the model sets on its SQL lexer.
class tRecordingCodeDocuments : public tCodeDocuments {
 public:
  explicit tRecordingCodeDocuments(std::vector<std::string>* marks) : marks_(marks) {}
  tSourceDoc* GetDocument(bool) override { return nullptr; }
  void SetLineComment(const tStr& mark) override { marks_->push_back(std::string("line ") + mark.Str()); }
  void SetBlockCommentStart(const tStr& mark) override {
    marks_->push_back(std::string("begin ") + mark.Str());
  }
  void SetBlockCommentEnd(const tStr& mark) override { marks_->push_back(std::string("end ") + mark.Str()); }
  void SetStringQuote(char quote) override { marks_->push_back(std::string("quote ") + quote); }
  void Detach() override {}

 private:
  std::vector<std::string>* marks_;
};

class tRecordingFactory : public tCodeDocumentFactory {
 public:
  tCodeDocuments* MakeCodeDocuments(tDataModel*) override { return new tRecordingCodeDocuments(&markers); }
  std::vector<std::string> markers;
};

// An engine whose scripts succeed unless they hold "fail"; it echoes the script as output.
class tFakeEngine : public tTemplateEngine {
 public:
  bool RunInitScript(tDataModel*) override { return starts; }
  bool EvalScript(const tStr& script, tDataModel* model) override {
    if (std::string(script.Str()).find("fail") != std::string::npos) return false;
    model->OutputText += "echo:";
    model->OutputText += script;
    return true;
  }
  bool RunClearScript(tDataModel*) override {
    ++clears;
    return clearResult;
  }
  tTmpStr GetResult() override { return tTmpStr("can't read \"x\""); }
  int32_t GetErrorLine() override { return 3; }
  bool starts = true;
  bool clearResult = true;
  int clears = 0;
};

class ScriptServicesTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    previousHost_ = set_script_host(&host);
    previousEngine_ = set_template_engine(&engine);
    previousFactory_ = set_code_document_factory(&factory);
    CreateModel("Shop", "ORACLE");
  }
  void TearDown() override {
    set_script_host(previousHost_);
    set_template_engine(previousEngine_);
    tInstalledModelEnvironment::TearDown();
    set_code_document_factory(previousFactory_);
  }

  // TITLE -> "TEMPLATE|SCRIPT|MODE|ACTION" of the model's scripts.
  std::map<std::string, std::string> Scripts() {
    std::map<std::string, std::string> all;
    tTableDescr* table = model->GetDataDict()->GetTable(12)->GetDescr();
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDescriptor> row(table->GetItem(record));
      all[field_text(row.Get(), "TITLE").Str()] =
          std::string(field_text(row.Get(), "TEMPLATE").Str()) + "|" + field_text(row.Get(), "SCRIPT").Str() +
          "|" + field_text(row.Get(), "MODE").Str() + "|" + field_text(row.Get(), "ACTION").Str();
    }
    return all;
  }
  std::string Folder(const std::string& folder) {
    return folder.back() == '\\' || folder.back() == '/' ? folder : folder + "\\";
  }

  tFakeHost host;
  tFakeEngine engine;
  tRecordingFactory factory;

 private:
  tCodeDocumentFactory* previousFactory_ = nullptr;
  tScriptHost* previousHost_ = nullptr;
  tTemplateEngine* previousEngine_ = nullptr;
};

TEST_F(ScriptServicesTest, UserScriptEntriesAreAddedOnceForTheirDbms) {
  host.ini["Templates"] = {
      {"Orders", "ORACLE,@MODEL@orders.tpl,@DALVO@out\\Orders.sql,,,"},
      {"Only Db", " oracle "},
      {"Nothing", ""},
      {"Elsewhere", "JET,x.tpl,y.sql,"},
      {"Append", ",a.tpl,a.sql,append,"},
  };
  model->LoadUserScripts();
  const std::string modelFolder = Folder(model->GetFolder().Str());
  const std::string dataDir = Folder(globals->DataFolder().Str());
  std::map<std::string, std::string> scripts = Scripts();
  EXPECT_EQ(scripts.count("Elsewhere"), 0u);
  ASSERT_EQ(scripts.count("Orders"), 1u);
  // Mended: the expanded names keep the case the user wrote.
  EXPECT_EQ(scripts["Orders"], modelFolder + "orders.tpl|" + dataDir + "out\\Orders.sql|O|");
  EXPECT_EQ(scripts["Only Db"], "||O|");
  EXPECT_EQ(scripts["Nothing"], "||O|");
  EXPECT_EQ(scripts["Append"], "a.tpl|a.sql|A|");

  host.ini["Templates"]["Orders"] = "ORACLE,changed.tpl,";
  model->LoadUserScripts();
  EXPECT_EQ(Scripts(), scripts);  // a title the model holds is never added again
}

TEST_F(ScriptServicesTest, PathMacrosAreExpandedOnceInAnyCase) {
  const std::string modelFolder = Folder(model->GetFolder().Str());
  const std::string dataDir = Folder(globals->DataFolder().Str());
  struct tCase {
    const char* text;
    std::string expanded;
  };
  const tCase cases[] = {
      {"@model@Orders.TPL", modelFolder + "Orders.TPL"},
      {"@MODEL@a;@MODEL@b", modelFolder + "a;@MODEL@b"},
      {"@Dalvo@t\\x.tcl", dataDir + "t\\x.tcl"},
      {"plain\\Name.sql", "plain\\Name.sql"},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(std::string(model->ExpandPathMacros(one.text).Str()), one.expanded);
}

TEST_F(ScriptServicesTest, APreviewShowsTheOutputOrReportsTheErrorAndAlwaysCleansUp) {
  host.ini[""]["SYNTAX_HIGHLIGHT"] = "1";
  EXPECT_TRUE(model->PreviewScript("puts ok"));
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0], "Preview|echo:puts ok|ro|source");
  EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), "##^##");

  tScriptedMessageBoxes warnings;
  engine.clearResult = false;
  EXPECT_FALSE(model->PreviewScript("a\nb\nfail"));
  EXPECT_EQ(host.windows.size(), 1u);
  ASSERT_EQ(warnings.Shown().size(), 1u);
  EXPECT_EQ(warnings.Shown()[0].text,
            "An error has occurred when running Template\n\nLine: 3\ncan't read \"x\".");
  EXPECT_EQ(engine.clears, 2);

  engine.starts = false;
  EXPECT_FALSE(model->PreviewScript("puts ok"));
  EXPECT_EQ(engine.clears, 2);
  EXPECT_EQ(warnings.Shown().size(), 1u);
}

TEST_F(ScriptServicesTest, AGeneratedScriptIsOfferedUnlessItIsEmpty) {
  const std::string empty = temp / "empty.sql";
  const std::string full = temp / "full.sql";
  std::ofstream(empty).close();
  std::ofstream(full) << "CREATE TABLE X";
  tScriptedMessageBoxes boxesSeen;
  EXPECT_EQ(model->ShowGeneratedScript("Done", "&View|&Submit|Cancel|", empty.c_str()), 0);
  ASSERT_EQ(boxesSeen.Shown().size(), 1u);
  EXPECT_EQ(boxesSeen.Shown()[0].text, "The generated script is empty");
  EXPECT_TRUE(host.questions.empty());

  host.answer = 2;
  EXPECT_EQ(model->ShowGeneratedScript("Done", "&View|&Submit|Cancel|", full.c_str()), 2);
  host.answer = 1;
  EXPECT_EQ(model->ShowGeneratedScript("Done", "&View|&Submit|Cancel|", (temp / "missing.sql").c_str()), 1);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0], "Dalvo|Done|&View|&Submit|Cancel|");
  EXPECT_EQ(boxesSeen.Shown().size(), 1u);
}

TEST_F(ScriptServicesTest, FilesOpenInTheOwnEditorWithoutAnOutsideEditor) {
  struct tCase {
    const char* useExternal;
    const char* external;
    const char* highlight;
    bool internal;  // UsesInternalEditor: the highlighting editor
    bool own;       // the file opens in the program's own window
  };
  const tCase cases[] = {
      {"0", "", "1", true, true},
      {"1", "", "1", true, true},  // switched on but no program named
      {"1", " vim ", "1", false, false},
      {"1", "vim", "0", false, false},
      // No outside editor and no highlighting: still the program's own window, never a
      // desktop opener.
      {"0", "vim", "0", false, true},
      {"0", "", "0", false, true},
  };
  for (const tCase& one : cases) {
    host.ini[""] = {{"use_external_editor", one.useExternal},
                    {"external_editor", one.external},
                    {"SYNTAX_HIGHLIGHT", one.highlight}};
    host.edits.clear();
    EXPECT_EQ(model->UsesInternalEditor(), one.internal);
    model->EditFile("t.sql", nullptr, true, nullptr);
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_EQ(host.edits[0], one.own ? "internal:t.sql:ro" : "outside:t.sql");
  }
}

TEST_F(ScriptServicesTest, TheCodeLexerTakesTheMarkersOfTheModelsDbms) {
  EXPECT_EQ(factory.markers.size(), 4u);  // the create set them already
  factory.markers.clear();
  model->SetLexerMarkers();
  EXPECT_EQ(factory.markers, (std::vector<std::string>{"line --", "begin /*", "end */", "quote '"}));
  EXPECT_EQ(std::string(append_char("ab", 'c').Str()), "abc");
}

}  // namespace

}  // namespace script_services_test
