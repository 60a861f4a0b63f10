#pragma once
// The DDL script generator over a model of the installed tables: a host double for the
// generator's window side (messages window, connect step, script window), a script-host double
// that answers the View/Submit question and records the editors opened, and the model's
// selection set and created-tables list.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/ddl_script_generator.h"
#include "codegen/ddl/ddl_script_host.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "foundation/num_list.h"
#include "model/script_services.h"
#include "odbc/odbc_host.h"
#include "tests/codegen/template_fixture.h"

namespace ddl_test {

// The window side of a run. Messages are the template host's "message:" lines since the last
// ClearMessages.
class tHostDouble : public tDdlScriptHost, public tOdbcEchoWindow {
 public:
  explicit tHostDouble(std::vector<std::string>& templateCalls) : calls_(templateCalls) {}
  void ClearMessages() override {
    clearedAt_ = calls_.size();
    events.push_back("ClearMessages");
  }
  bool HasNewMessages() override {
    for (std::size_t index = clearedAt_; index < calls_.size(); ++index)
      if (calls_[index].rfind("message:", 0) == 0) return true;
    return false;
  }
  void ShowMessages() override { events.push_back("ShowMessages"); }
  bool ConnectOdbc(const tStr& connection) override {
    events.push_back("ConnectOdbc(" + std::string(connection.Str()) + ")");
    return connect ? connect() : false;
  }
  tOdbcEchoWindow* OpenScriptWindow(const tStr& caption) override {
    events.push_back("OpenScriptWindow(" + std::string(caption.Str()) + ")");
    return this;
  }
  void CloseScriptWindow(tOdbcEchoWindow*) override { events.push_back("CloseScriptWindow"); }
  void* EditorOwner() override { return this; }

  // The script window.
  void ClearText() override { echo.clear(); }
  void AppendText(const tStr& text) override { echo += text.Str(); }
  void AppendLine(const tStr& text) override { echo += std::string(text.Str()) + "\r\n"; }
  tTmpStr GetText() override { return tTmpStr(echo.c_str()); }
  void Repaint() override {}
  void AddToolButton(const tStr&, std::function<void()>) override {}

  std::function<bool()> connect;
  std::vector<std::string> events;
  std::string echo;

 private:
  std::vector<std::string>& calls_;
  std::size_t clearedAt_ = 0;
};

// The question with buttons and the editors.
class tScriptHostDouble : public tScriptHost {
 public:
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  tTmpStr ReadIniString(const tStr&, const tStr& key, const tStr& defaultValue) override {
    const auto found = ini.find(key.Str());
    return tTmpStr(found == ini.end() ? defaultValue : tStr(found->second.c_str()));
  }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  int32_t AskWithButtons(const tStr&, const tStr& message, const tStr& labels) override {
    asked.push_back(std::string(message.Str()) + " " + labels.Str());
    return answer;
  }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void*, bool readOnly, void*) override {
    edited.push_back(std::string(readOnly ? "read:" : "edit:") + fileName.Str());
    return opens;
  }
  void OpenInEditor(const tStr& fileName) override {
    edited.push_back(std::string("open:") + fileName.Str());
  }

  int32_t answer = 3;                      // Cancel
  bool opens = true;                       // the program's own editor takes the file
  std::map<std::string, std::string> ini;  // the default section's settings
  std::vector<std::string> asked;
  std::vector<std::string> edited;
};

class tGeneratorTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    previousScriptHost = set_script_host(&scriptHost);
  }
  void TearDown() override {
    generator.reset();
    set_script_host(previousScriptHost);
    tTemplateTest::TearDown();
  }

  tCrDBSet* Set() { return model_crdb_set(model.Get()); }
  tDdlScriptGenerator& Generator(tOdbcObj* odbc = nullptr) {
    if (!generator)
      generator =
          std::make_unique<tDdlScriptGenerator>(model.Get(), Set(), created.Get(), &ddlHost, &Engine(), odbc);
    return *generator;
  }
  // Sets the action (and the list) of the entry of a kind.
  void Want(int32_t kind, int32_t action, std::initializer_list<int32_t> ids = {}) {
    for (int32_t position = 1; position <= Set()->Count(); ++position) {
      if (Set()->GetKindAt(position) != kind) continue;
      Set()->SetActionAt(position, action);
      tNumList list;
      for (const int32_t id : ids) list.Push(id);
      Set()->SetIdsAt(position, list);
      return;
    }
    ADD_FAILURE() << "no entry of kind " << kind;
  }
  void WantAll(int32_t action) {
    for (int32_t position = 1; position <= Set()->Count(); ++position) Set()->SetActionAt(position, action);
  }
  std::string Run(const std::string& name = "script.sql", bool checkExist = false) {
    const std::string file = temp / name;
    Generator().GenerateScript(file.c_str(), checkExist);
    return file;
  }
  // A field's values changed as its sheet changes them.
  void ChangeField(int32_t entity, int32_t fieldId,
                   const std::vector<std::pair<const char*, std::string>>& values) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!row || row->GetId() != fieldId) continue;
      for (const auto& [name, value] : values)
        EXPECT_TRUE(row->PutField(value.c_str(), row->Column(name))) << name;
      EXPECT_TRUE(row->Flush());
      return;
    }
    ADD_FAILURE() << "no field " << fieldId;
  }
  // A field deleted from its entity's fields list, as the fields sheet deletes one.
  void DeleteField(int32_t entity, int32_t fieldId) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!row || row->GetId() != fieldId) continue;
      row.Reset(nullptr);
      EXPECT_TRUE(fields->DeleteAt(record));
      return;
    }
    ADD_FAILURE() << "no field " << fieldId;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }
  std::vector<int32_t> Created() {
    std::vector<int32_t> ids;
    for (int32_t index = 0; index < created->Count(); ++index)
      ids.push_back(static_cast<int32_t>(created->Get(index)));
    return ids;
  }

  tHostDouble ddlHost{host.calls};
  tScriptHostDouble scriptHost;
  tScriptHost* previousScriptHost = nullptr;
  tRef<tNumList> created{new tNumList(true)};
  std::unique_ptr<tDdlScriptGenerator> generator;
};

}  // namespace ddl_test
