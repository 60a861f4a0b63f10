#pragma once
// A MYSQL 5 model with Delphi modules made the way the Data Modules dialog makes them (the module
// appended, then the names and type the user gives; entries added from entities and views as
// the Select Tables and Queries dialog adds them), a generator over it with the test's own
// engine, and a host double that records the messages window, the form conversions and answers
// the module choice by script. The output folder and the project file live in the test's
// temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "delphi/delphi_generation_host.h"
#include "delphi/delphi_generator.h"
#include "delphi/form_file.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "model/data_dict.h"
#include "tests/codegen/template_fixture.h"
#include "views/log_view.h"
#include "views/view_items.h"

namespace delphi_test {

// Every DELPHI section of the scratch table replaced by one that writes "OBJECT/TYPE:id" as a
// line of the current output file, and fails when the global ::fail names it.
inline void replace_sections_with_recorders(const std::string& dataFolder) {
  tRef<tTableDescr> ddl(new tTableDescr((dataFolder + "/ddl").c_str(), true, true));
  int32_t replaced = 0;
  for (int32_t record = ddl->First(); record > 0; record = ddl->Skip(record, 1)) {
    tRef<tDescriptor> row(ddl->GetItem(record));
    if (tString(object_text(row.Get(), "DBMS").Trim()).Compare("DELPHI") != 0) continue;
    const std::string label = std::string(tString(object_text(row.Get(), "OBJECT").Trim()).Str()) + "/" +
                              tString(object_text(row.Get(), "TYPE").Trim()).Str();
    const std::string code = "if {[info exists ::fail] && $::fail eq \"" + label + "\"} {error \"broken " +
                             label + "\"}\n_emit \"" + label + ":[_cur_object]\\n\"";
    ASSERT_TRUE(row->PutField(code.c_str(), ddl->FieldNumber("CODE")));
    row->Flush();
    ++replaced;
  }
  ddl->Flush();
  ddl->Close();
  EXPECT_EQ(replaced, 18) << "the shipped DELPHI sections";
}

class tRecordingGenerationHost : public tDelphiGenerationHost {
 public:
  void ClearMessages() override {
    calls.push_back("clear");
    newMessages = false;
  }
  bool HasNewMessages() override { return newMessages; }
  void ShowMessages() override { calls.push_back("show"); }
  void AddMessageLine(const tStr& text) override {
    messages.push_back(text.Str());
    newMessages = true;
  }
  void AddMessage(const tStr& text) override {
    messages.push_back(std::string("+") + text.Str());
    newMessages = true;
  }
  // Copies the text form as the binary one unless the test gave a message for the file.
  tTmpStr ConvertForm(const tStr& textFile, const tStr& binaryFile) override {
    const std::string from = textFile.Str();
    const std::string to = binaryFile.Str();
    conversions.push_back(std::filesystem::path(from).filename().string() + ">" +
                          std::filesystem::path(to).filename().string());
    const auto failure = conversionErrors.find(std::filesystem::path(from).filename().string());
    if (failure != conversionErrors.end()) return tTmpStr(failure->second.c_str());
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return error ? tTmpStr("cannot copy") : tTmpStr();
  }
  int32_t RunModuleChoice(std::vector<tDelphiModuleChoiceItem>& items) override {
    std::string shown;
    for (const tDelphiModuleChoiceItem& item : items)
      shown += (item.selected ? "+" : "-") + std::string(item.name.Str());
    choices.push_back(shown);
    if (choiceAnswers.empty()) return kChoiceCancel;
    auto answer = choiceAnswers.front();
    choiceAnswers.erase(choiceAnswers.begin());
    return answer(items);
  }
  void SaveProjectSettings() override { calls.push_back("save"); }
  void BeginWait() override { calls.push_back("wait"); }
  void EndWait() override { calls.push_back("end wait"); }

  std::vector<std::string> calls;
  std::vector<std::string> messages;                    // lines, and "+" before each appended text
  std::vector<std::string> conversions;                 // "text form>binary form", file names only
  std::map<std::string, std::string> conversionErrors;  // by text form file name
  std::vector<std::string> choices;                     // each choice shown: "+name" selected, "-name" not
  std::vector<std::function<int32_t(std::vector<tDelphiModuleChoiceItem>&)>> choiceAnswers;
  bool newMessages = false;
};

// The same, with the forms converted by the program's own converter.
class tFormConvertingHost : public tRecordingGenerationHost {
 public:
  tTmpStr ConvertForm(const tStr& textFile, const tStr& binaryFile) override {
    return convert_form_file(textFile, binaryFile);
  }
};

// The names and type of a module as the names dialog takes them.
struct tModuleNames {
  std::string name;
  std::string unit;
  std::string parentName;
  std::string parentUnit;
  int32_t type = 0;  // 0 data module, 1 form
};

class tDelphiTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    outFolder = temp / "out";
    std::filesystem::create_directories(outFolder);
    generator = std::make_unique<tDelphiGenerator>(model.Get(), &host, &Engine());
  }
  void TearDown() override {
    generator.reset();
    // Read-only files go with their folder: their folder is writable.
    tTemplateTest::TearDown();
  }

  // A module appended to the modules and given the names as the names dialog writes them.
  int32_t AddModule(const tModuleNames& names) {
    tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model.Get()));
    const int32_t record = modules->Append();
    EXPECT_GT(record, 0);
    tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(modules->GetItem(record)));
    const std::pair<const char*, std::string> values[] = {{"NAME", names.name},
                                                          {"UNIT", names.unit},
                                                          {"P_NAME", names.parentName},
                                                          {"P_UNIT", names.parentUnit},
                                                          {"TYPE", std::to_string(names.type)}};
    for (const auto& [field, value] : values)
      EXPECT_TRUE(module->PutField(value.c_str(), module->FindText(field)));
    module->Flush();
    return module->GetIdentifier();
  }
  void PutModule(int32_t moduleId, const char* field, const std::string& value) {
    tRef<tDelphiModuleDescr> module(generator->GetModuleById(moduleId));
    ASSERT_TRUE(module);
    ASSERT_TRUE(module->PutField(value.c_str(), module->FindText(field)));
    module->Flush();
  }
  std::string ModuleText(int32_t moduleId, const char* field) {
    tRef<tDelphiModuleDescr> module(generator->GetModuleById(moduleId));
    if (!module) return "?";
    tString value;
    module->GetField(value, module->FindText(field));
    return tString(value.Trim()).Str();
  }
  // An entry made from an entity (a table) or a view (a query) as the tables dialog adds it:
  // named after the model's patterns, taking all fields.
  int32_t AddEntry(int32_t moduleId, const std::string& name, int32_t objectId, bool query) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    tString entryName;
    const int32_t record = entries->AddEntry(name.c_str(), objectId, entryName, query);
    EXPECT_GT(record, 0) << name;
    tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
    return entry->GetIdentifier();
  }
  // The Delphi fields of an entry, in their order.
  std::vector<int32_t> EntryFields(int32_t entryId) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    std::vector<int32_t> ids;
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      ids.push_back(field->GetIdentifier());
    }
    return ids;
  }
  // A view of one entity whose select list holds the given fields, stored as the view dialog
  // stores its columns.
  int32_t AddView(const std::string& name, int32_t entityId, const std::vector<int32_t>& fieldIds) {
    const int32_t viewId =
        AddObject(model->GetLogViewsDescr(), {{"V_NAME", name}, {"I_ENTITY", std::to_string(entityId)}});
    tRef<tLogView> view(new_log_view());
    EXPECT_TRUE(view->Build(viewId, model.Get(), nullptr, true));
    view->LoadColumns("DDVELVWN", kViewSelectList);
    tEntItem* item = view->GetEntities()->FindEntity(entityId);
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return viewId;
    view->LoadFields(item);
    tPathItem* direct = item->pathItems.FindByPathId(0);
    EXPECT_NE(direct, nullptr);
    if (direct == nullptr) return viewId;
    for (int32_t fieldId : fieldIds) direct->columns.AddColumn(item->fields.FindField(fieldId), 0, false);
    view->SaveColumns(kViewSelectList);
    return viewId;
  }

  std::string Out(const std::string& name) const { return outFolder + "/" + name; }
  std::string Folder() const { return outFolder + "/"; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  static bool Writable(const std::string& path) {
    const auto perms = std::filesystem::status(path).permissions();
    return (perms & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
  }
  static bool AnyWrite(const std::string& path) {
    const auto perms = std::filesystem::status(path).permissions();
    return (perms & (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                     std::filesystem::perms::others_write)) != std::filesystem::perms::none;
  }
  // The names of the output folder's files, sorted.
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(outFolder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The texts of the warnings shown so far.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }
  tModuleNames Shop() const { return {"dmShop", "UShop", "dmShopBase", "UShopBase", 0}; }

  tRecordingGenerationHost host;
  std::unique_ptr<tDelphiGenerator> generator;
  std::string outFolder;
};

}  // namespace delphi_test
