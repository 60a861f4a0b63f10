#pragma once
// Two open models on the installed tables for the paste between models: the source is the
// template fixture's model (its Dbms(), MYSQL 5 unless a test says otherwise), the target a
// second model of the database system the test names. Objects of both are made the way the
// program makes them (the entity tool's insert, the sets' Append, the domain's choice of base
// type and length).

#include <gtest/gtest.h>

#include <string>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "model/data_model.h"
#include "tests/codegen/template_fixture.h"

namespace paste_test {

// A user domain of the model as the domain sheet makes it: appended, named, its base type chosen
// (a length and decimals given where the type takes them). Its identifier.
inline int32_t add_domain(tDataModel* owner, const std::string& name, int32_t baseType, int32_t length = 0,
                          int32_t decimals = 0) {
  tDomainsDescr* domains = owner->GetDomainsDescr();
  const int32_t record = domains->Append();
  EXPECT_GT(record, 0) << name;
  if (record <= 0) return 0;
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(domains->GetItem(record)));
  EXPECT_TRUE(put_field_text(domain.Get(), "D_NAME", name.c_str())) << name;
  EXPECT_TRUE(domain->CopyTypeFrom(baseType)) << name;
  // Over a base type that takes a length (decimals) the domain fixes the one given.
  if (length > 0 && tBaseDomainsDescr::IsTypeLenEditable(baseType))
    put_field_long(domain.Get(), "LEN", length);
  if (decimals > 0 && tBaseDomainsDescr::IsTypeDecEditable(baseType))
    put_field_long(domain.Get(), "DEC", decimals);
  domain->Flush();
  return domain->GetIdentifier();
}

class tTwoModelsTest : public template_test::tTemplateTest {
 protected:
  void TearDown() override {
    CloseTarget();
    tTemplateTest::TearDown();
  }

  // Creates the target model of the system in a folder of its own.
  void MakeTarget(const std::string& dbms, const std::string& name = "Target") {
    CloseTarget();
    targetAgent.Reset(new model_test::tRecordingAgent(name));
    target.Reset(new tDataModel(targetAgent.Get()));
    ASSERT_TRUE(target->Create(name.c_str(), ModelFolder(name).c_str(), false, dbms.c_str()))
        << "cannot create model " << name << " for " << dbms;
  }
  void CloseTarget() {
    if (!target) return;
    target->Close();
    target.Reset(nullptr);
    targetAgent.Reset(nullptr);
  }

  // An entity of the model made as the diagram's entity tool makes one; its descriptor.
  static tEntityDescr* NewEntity(tDataModel* owner, const std::string& name) {
    const std::string dbms = owner->GetSetting("DBMS").Str();
    auto* entity = new tEntityDescr(owner, name.c_str(), name.c_str(), dbms.c_str(), false, false);
    EXPECT_TRUE(owner->InsertObject(entity)) << name;
    entity->Flush();
    return entity;
  }

  static int32_t AddDomain(tDataModel* owner, const std::string& name, int32_t baseType, int32_t length = 0,
                           int32_t decimals = 0) {
    return add_domain(owner, name, baseType, length, decimals);
  }

  tRef<model_test::tRecordingAgent> targetAgent;
  tRef<tDataModel> target;
};

}  // namespace paste_test
