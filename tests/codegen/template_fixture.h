#pragma once
// The template engine over a model of the installed tables: a MYSQL 5 model whose fields are
// made the way the program makes them (the entity's field set appends them, the chosen base type
// is applied, then the user's values and the key change), other rows written past the
// descriptors, an engine of the test's own (its system folder is the scratch data
// folder's copy of the installed templates) and a host double that records the messages window
// and names the active model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "tests/support/model_rows.h"

namespace template_test {

// The main view's side as a test sees it: the active model is whatever the test sets, and
// every heading and message line is kept.
class tRecordingHost : public tTemplateHost {
 public:
  tDataModel* GetActiveModel() override { return activeModel; }
  void SetMessageHeading(const tStr& heading) override {
    calls.push_back("heading:" + std::string(heading.Str()));
  }
  void AddMessage(const tStr& text) override { calls.push_back("message:" + std::string(text.Str())); }

  tDataModel* activeModel = nullptr;
  std::vector<std::string> calls;
};

// A base type of the program-wide table: its identifier, D_NAME and whether its length and
// decimals are the field's to set.
struct tBaseTypeRow {
  int32_t id;
  std::string name;
  bool lengthEditable;
  bool decimalsEditable;
};

// A field of the fixture model.
struct tFieldRow {
  int32_t id;
  const char* name;
  const char* type;  // the D_NAME of the base type, "VARCHAR(*)" ... (checked, never stored)
  int32_t len = 0;
  int32_t dec = 0;
  bool key = false;
  bool nullable = true;
  bool counter = false;
  const char* defaultValue = "";
  int32_t baseType = 0;  // the chosen base type, a DDDEFDOM identifier; 0 keeps the default
};

class tTemplateTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Shop", "MYSQL 5");
    if (HasFatalFailure()) return;
    previousHost = set_template_host(&host);
  }
  void TearDown() override {
    engine.Reset(nullptr);
    set_template_host(previousHost);
    tModelRowsTest::TearDown();
  }

  // The system folder of the scratch data folder (native path).
  std::string SystemFolder() const { return dataFolder + "/system.tcl"; }

  tTclObj& Engine() {
    if (!engine) engine.Reset(new tTclObj);
    return *engine;
  }

  // Evaluates the script for the model; the success and the interpreter's result.
  std::pair<bool, std::string> Eval(const std::string& script) {
    const bool ok = Engine().EvalScript(script.c_str(), model.Get());
    return {ok, Engine().GetResult().Str()};
  }
  // The result of a script that must succeed.
  std::string Answer(const std::string& script) {
    auto [ok, result] = Eval(script);
    EXPECT_TRUE(ok) << script << "\n" << result;
    return result;
  }

  int32_t AddEntity(int32_t id, const std::string& name) {
    return AddRow(model_rows::kEnt, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}});
  }
  // A field appended to the entity's fields, its base type applied, then the values a user
  // gives (name, length and decimals where the type takes them, nullability, counter, default)
  // and the key change. The identifier is the row's given one, so that tests can name it.
  int32_t AddField(int32_t entity, int32_t number, const tFieldRow& field) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << field.name;
    if (record <= 0) return record;
    tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
    // A field given a place before the end is moved there, as the fields' list moves it.
    if (row->GetNumber() != number) fields->Renumber(fields->FieldNumber("NUMBER"), record, number);
    EXPECT_TRUE(row->PutFieldLong(field.id, row->Column("IDENTIFIER")));
    if (field.baseType != 0) {
      tRef<tDescriptor> base(model->GetDomainById(field.baseType));
      EXPECT_TRUE(base) << field.baseType;
      if (base) {
        EXPECT_EQ(std::string(field_text(base.Get(), "D_NAME").Str()), field.type) << field.name;
      }
      row->PutFieldLong(field.baseType, row->Column("I_DOMAIN"));
      row->ApplyDomain(field.baseType);
    }
    const std::pair<const char*, std::string> values[] = {{"NAME", field.name},
                                                          {"TITLE", field.name},
                                                          {"NULL", field.nullable ? "T" : "F"},
                                                          {"COUNTER", field.counter ? "T" : "F"},
                                                          {"E_DEFAULT", field.defaultValue}};
    for (const auto& [name, value] : values)
      EXPECT_TRUE(row->PutField(value.c_str(), row->Column(name))) << name;
    // A length left at 0 keeps the type's own.
    if (field.len != 0 && row->IsLenEditable()) row->PutFieldLong(field.len, row->Column("LEN"));
    if (field.len != 0 && row->IsDecEditable()) row->PutFieldLong(field.dec, row->Column("DEC"));
    row->Flush();
    if (field.key) {
      row->PutField("T", row->Column("P_KEY"));
      row->Flush();
    }
    return record;
  }
  // The base types of the model's database system, in the table's order.
  std::vector<tBaseTypeRow> BaseTypes() {
    std::vector<tBaseTypeRow> types;
    const std::string dbms = model->GetSetting("DBMS").Str();
    tBaseDomainsDescr* base = model->GetBaseDomainsDescr();
    if (base == nullptr) return types;
    for (int32_t record = base->First(); record > 0; record = base->Skip(record, 1)) {
      tRef<tDomainDescr> type(static_cast<tDomainDescr*>(base->GetItem(record)));
      if (!type || std::string(type->GetDbms().Str()) != dbms) continue;
      types.push_back({type->GetIdentifier(), field_text(type.Get(), "D_NAME").Str(), type->IsLenEditable(),
                       type->IsDecEditable()});
    }
    return types;
  }

  // An index with its members (field identifier, descending); TYPE "U" is unique.
  int32_t AddIndex(int32_t entity, int32_t id, int32_t number, const std::string& name,
                   const std::string& type, bool primary,
                   const std::vector<std::pair<int32_t, bool>>& members) {
    const int32_t record = AddRow(model_rows::kIdx, {{"IDENTIFIER", std::to_string(id)},
                                                     {"I_ENTITY", std::to_string(entity)},
                                                     {"NUMBER", std::to_string(number)},
                                                     {"NAME", name},
                                                     {"TYPE", type},
                                                     {"P_INDEX", primary ? "T" : "F"},
                                                     {"DESCENDING", "F"}});
    int32_t position = 0;
    for (const auto& [field, descending] : members) {
      AddRow(model_rows::kIbr, {{"I_INDEX", std::to_string(id)},
                                {"I_FIELD", std::to_string(field)},
                                {"NUMBER", std::to_string(++position)},
                                {"FLAGS", descending ? "1" : "0"}});
    }
    return record;
  }

  tRecordingHost host;
  tTemplateHost* previousHost = nullptr;
  tRef<tTclObj> engine;
};

}  // namespace template_test
