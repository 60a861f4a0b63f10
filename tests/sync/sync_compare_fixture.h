#pragma once
// A MYSQL 5 model made the program's way with the real template engine installed as the model's
// engine, a tree over the model's own DDL templates, the messages-window lines kept, and the DDL
// rows the comparison tests need added to the program-wide table before the model is made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/text/message_lines.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "sync/sync_tree.h"
#include "tests/codegen/template_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/sync/recorded_lines.h"

namespace sync_test {

// A DDL row of the model's system: object, type, property, ACTION and code.
struct tDdlRow {
  const char* object;
  const char* type;
  const char* property;
  int action;
  std::string code;
};

// Every property a tree holds, one text per property: kind|name|status|id|property|model|db|dbname;
// a node without properties gives one text with the last four parts empty.
inline std::vector<std::string> node_lines(tSyncCollect& list) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= list.ChildCount(); ++position) {
    tSyncObject* node = list.Child(position);
    const std::string head = std::string(node->kind.Str()) + "|" + node->name.Str() + "|" +
                             std::to_string(node->status) + "|" + std::to_string(node->objectId);
    if (node->properties.empty()) lines.push_back(head + "||||" + node->databaseName.Str());
    for (size_t at = 0; at < node->properties.size(); ++at)
      lines.push_back(head + "|" + node->properties[at].Str() + "|" + node->modelValues[at].Str() + "|" +
                      node->databaseValues[at].Str() + "|" + node->databaseName.Str());
  }
  return lines;
}

// An attribute list as the catalog readers deliver it: each name and value followed by char 22.
inline std::string attribute_list(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string text;
  for (const auto& [name, value] : pairs) text += name + '\x16' + value + '\x16';
  return text;
}

class tSyncCompareTest : public template_test::tTemplateTest {
 protected:
  // The DDL rows of the test, added to MYSQL 5's.
  virtual std::vector<tDdlRow> DdlRows() const = 0;

  void PrepareData() override {
    for (const tDdlRow& row : DdlRows())
      model_test::append_row(dataFolder + "/ddl", {{"DBMS", "MYSQL 5"},
                                                   {"OBJECT", row.object},
                                                   {"TYPE", row.type},
                                                   {"PROPERTY", row.property},
                                                   {"ACTION", std::to_string(row.action)},
                                                   {"CODE", row.code}});
  }
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    previousEngine = set_template_engine(&Engine());
    previousLines = set_message_lines(&lines);
    templates = std::make_unique<tModelSyncTemplates>(model.Get());
    NewRoot();
  }
  void TearDown() override {
    root.Reset(nullptr);
    templates.reset();
    set_message_lines(previousLines);
    set_template_engine(previousEngine);
    tTemplateTest::TearDown();
  }

  void NewRoot() { root.Reset(new tOdbcSync(templates.get())); }

  tRecordedLines lines;
  tMessageLines* previousLines = nullptr;
  tTemplateEngine* previousEngine = nullptr;
  std::unique_ptr<tModelSyncTemplates> templates;
  tRef<tOdbcSync> root;
};

}  // namespace sync_test
