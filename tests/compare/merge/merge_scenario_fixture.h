#pragma once
// Whole merges of two models made the program's way, for the scenario tests: small generated
// models (entities with keys, children and a domain) on the compare fixture's two open models,
// a merge window that records its lines and answers by script, actions chosen on the compared
// objects, the whole merge as the compare dialog's Update runs it, and afterwards the model's
// integrity check on either model and the merged model's whole MYSQL 5 script (as the program's
// Create / Drop Objects writes it) run on a throwaway MariaDB server.
//
// The generated schema: entities G1..Gn with identifiers kGenEntity + k - 1, each with
//   ID     (INT, the key)            identifier GenField(k, 0)
//   NAME   (VARCHAR 40, not null)    GenField(k, 1)
//   AMOUNT (domain D_AMOUNT)         GenField(k, 2), when the schema has the domain
//   P_ID   (INT)                     GenField(k, 3), in a child only: matched to the parent's ID
// G1 is the root; with fanout f each further entity Gk is a child of G((k - 2) / f + 1) through
// the non-identifying relationship R_Gk (identifier kGenRelation + k, rules "RRRR"). Both models
// use the same identifiers, as the shop of the compare fixture does.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/ddl_script_generator.h"
#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/model_merge.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/integrity.h"
#include "model/model_snapshot.h"
#include "model/script_services.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"
#include "tests/support/mariadb_server.h"

namespace merge_scenario {

constexpr int32_t kGenEntity = 300;
constexpr int32_t kGenRelation = 600;
constexpr int32_t kGenFieldBase = 5000;

// The identifier of the generated entity Gk (k from 1).
constexpr int32_t GenEntity(int32_t k) {
  return kGenEntity + k - 1;
}
// The identifier of field j (0 ID, 1 NAME, 2 AMOUNT, 3 P_ID) of Gk.
constexpr int32_t GenField(int32_t k, int32_t j) {
  return kGenFieldBase + 10 * (k - 1) + j;
}

// What one side's generated model holds.
struct tGeneratedSchema {
  int32_t entities = 3;          // G1..Gn
  int32_t fanout = 2;            // children per parent; 0: no relationships
  bool withDomain = true;        // D_AMOUNT (DECIMAL 10,2) and the AMOUNT fields
  std::vector<int32_t> without;  // the numbers k of entities this side does not have
};

class tMergeScenarioTest : public compare_test::tCompareFixture {
 protected:
  const char* Dbms() const override { return compare_test::kMysql; }

  // A user domain D_AMOUNT on the system's decimal type, as the domains' browser makes one.
  int32_t AddAmountDomain() {
    const compare_test::tSystemTypes& types = compare_test::types_of(model->GetSetting("DBMS").Str());
    return AddDomain("D_AMOUNT", types.decimal, 10, 2);
  }

  // The generated schema made in the model the helpers work on.
  void MakeGenerated(const tGeneratedSchema& schema) {
    const compare_test::tSystemTypes& types = compare_test::types_of(model->GetSetting("DBMS").Str());
    const int32_t amount = schema.withDomain ? AddAmountDomain() : 0;
    auto has = [&](int32_t k) {
      return std::find(schema.without.begin(), schema.without.end(), k) == schema.without.end();
    };
    for (int32_t k = 1; k <= schema.entities; ++k) {
      if (!has(k)) continue;
      const int32_t entity = GenEntity(k);
      AddEntity(entity, "G" + std::to_string(k));
      AddField(entity, 1,
               {GenField(k, 0), "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
      AddField(entity, 2,
               {GenField(k, 1), "NAME", types.varcharName, 40, 0, false, false, false, "", types.varchar});
      int32_t number = 3;
      if (amount != 0)
        AddField(entity, number++,
                 {GenField(k, 2), "AMOUNT", "D_AMOUNT", 0, 0, false, true, false, "", amount});
      if (k > 1 && schema.fanout > 0)
        AddField(entity, number,
                 {GenField(k, 3), "P_ID", types.integerName, 0, 0, false, true, false, "", types.integer});
    }
    if (schema.fanout <= 0) return;
    for (int32_t k = 2; k <= schema.entities; ++k) {
      const int32_t parent = ParentOf(k, schema.fanout);
      if (!has(k) || !has(parent)) continue;
      AddRelation(kGenRelation + k, GenEntity(parent), GenEntity(k), '1',
                  {{GenField(k, 3), GenField(parent, 0)}}, RuleValues("R_G" + std::to_string(k), "RRRR"));
    }
  }
  static int32_t ParentOf(int32_t k, int32_t fanout) { return (k - 2) / fanout + 1; }

  // Both models generated: the current one from `current`, the compared one from `compared`.
  void MakeGeneratedModels(const tGeneratedSchema& current, const tGeneratedSchema& compared) {
    MakeGenerated(current);
    if (HasFatalFailure()) return;
    OnCompared([&] { MakeGenerated(compared); });
  }

  // The compared object of that kind caption ("Entity", "Trigger" ...) and name: a top-level
  // one, or a member of the composite object named owner (any owner when empty). Null when none.
  static tModelCompareObject* Find(tModelCompare& compare, const std::string& kind, const std::string& name,
                                   const std::string& owner = "") {
    pModelCompareObject_tCollect* results = compare.Results();
    if (results == nullptr) return nullptr;
    for (int32_t i = 1; i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      if (object == nullptr) continue;
      if (owner.empty() && object->kind == kind.c_str() && object->name == name.c_str()) return object;
      if (!owner.empty() && !(object->name == owner.c_str())) continue;
      for (int32_t list = 1; list <= object->MemberListCount(); ++list) {
        pModelCompareObject_tCollect* members = object->MemberList(list);
        for (int32_t m = 1; members != nullptr && m <= members->Count(); ++m) {
          tModelCompareObject* member = members->At(m);
          if (member != nullptr && member->kind == kind.c_str() && member->name == name.c_str())
            return member;
        }
      }
    }
    return nullptr;
  }
  // The action of the object Find finds; a test failure when there is none.
  static tModelCompareObject* SetAction(tModelCompare& compare, const std::string& kind,
                                        const std::string& name, int32_t action,
                                        const std::string& owner = "") {
    tModelCompareObject* object = Find(compare, kind, name, owner);
    EXPECT_NE(object, nullptr) << kind << " " << name << " is not among the differences\n" << Dump(compare);
    if (object != nullptr) object->action = action;
    return object;
  }
  // Every object and every member of the comparison given the action (kCompareIgnore before
  // choosing a few with SetAction, or one direction for everything).
  static void SetEveryAction(tModelCompare& compare, int32_t action) {
    pModelCompareObject_tCollect* results = compare.Results();
    for (int32_t i = 1; results != nullptr && i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      if (object == nullptr) continue;
      object->action = action;
      for (int32_t list = 1; list <= object->MemberListCount(); ++list) {
        pModelCompareObject_tCollect* members = object->MemberList(list);
        for (int32_t m = 1; members != nullptr && m <= members->Count(); ++m)
          if (tModelCompareObject* member = members->At(m)) member->action = action;
      }
    }
  }

  // The whole merge of the comparison's actions, as the compare dialog's Update runs it, into
  // the recording window (its lines of an earlier run cleared).
  tMergeOutcome Merge(tModelCompare& compare) {
    window.lines.clear();
    window.questions.clear();
    window.polls = 0;
    return run_model_merge(&compare, &window);
  }

  // What the model's integrity check (as the model's Check Integrity runs it, views included)
  // reports, one "number:texts" line per finding, and a line when a working table cannot be
  // read through. Empty for a sound model.
  std::vector<std::string> IntegrityFindings(tDataModel* of) {
    model_test::tRecordingAgent* recorder = of == model.Get() ? agent.Get() : otherAgent.Get();
    std::vector<std::string> findings;
    // The tables as stored: what the model still holds in its write buffers is written first.
    if (tDataDict* dict = of->GetDataDict()) {
      for (int32_t index = 0; index < kDictTableCount; ++index) {
        tDictTable* table = dict->GetTable(index);
        if (tTableDescr* descr = table != nullptr ? table->GetDescr() : nullptr) descr->Flush();
      }
    }
    if (!tModelSnapshot(of).CheckTables()) findings.emplace_back("damaged working tables");
    recorder->reports.clear();
    tDbmsesDescr* dbmses = of->GetDbmsesDescr();
    tRef<tDbmsDescr> dbms(dbmses != nullptr ? dbmses->GetDbmsDescr(of->GetSetting("DBMS")) : nullptr);
    const bool redundancyIsError = dbms && dbms->Flag("RED_IND_ER");
    int32_t result = kIntegrityClean;
    std::vector<int32_t> entityIds;
    if (tEntitiesDescr* entities = of->GetEntitiesDescr()) {
      for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
        tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(entities->GetItem(record)));
        if (entity && !entity->IsAttached()) entityIds.push_back(entity->GetId());
      }
    }
    for (const int32_t id : entityIds) {
      result &= of->CheckEntityFields(id);
      result &= of->CheckEntityIndexes(id, redundancyIsError);
      result &= of->CheckEntityViews(id);
      result &= of->CheckEntityRelations(id);
    }
    result &= of->CheckDefaultsCode();
    result &= of->CheckRulesCode();
    result &= of->CheckProceduresCode();
    result &= of->CheckConstraintNames();
    result &= of->CheckAlternateKeys();
    result &= of->CheckTriggerNames();
    result &= of->CheckRelationNames();
    tGlobalsDescr* settings = of->GetGlobalsDescr();
    if (settings != nullptr && settings->IsSqlModel()) {
      result &= of->CheckIndexNames();
      result &= of->CheckDataObjectTypes();
    }
    if (settings != nullptr && settings->IsVfp()) result &= of->CheckConnections();
    findings.insert(findings.end(), recorder->reports.begin(), recorder->reports.end());
    recorder->reports.clear();
    if (result != kIntegrityClean && findings.empty()) findings.push_back("result " + std::to_string(result));
    return findings;
  }
  // Both models' integrity checks find nothing.
  void ExpectIntegrityClean() {
    EXPECT_EQ(IntegrityFindings(model.Get()), std::vector<std::string>{}) << "in the current model";
    EXPECT_EQ(IntegrityFindings(other.Get()), std::vector<std::string>{}) << "in the compared model";
  }

  // The model's database script as "Create / Drop Objects From DataBase" writes it with every
  // kind created (tables, keys, indexes, foreign keys, check constraints, triggers, views ...),
  // into a file of that name in the test's folder; its path.
  std::string WriteCreateScript(tDataModel* of, const std::string& name) {
    const std::string file = temp / name;
    ddl_test::tHostDouble ddlHost{host.calls};
    ddl_test::tScriptHostDouble scriptHost;
    tScriptHost* previousScriptHost = set_script_host(&scriptHost);
    host.activeModel = of;
    tCrDBSet* set = model_crdb_set(of);
    for (int32_t position = 1; set != nullptr && position <= set->Count(); ++position)
      set->SetActionAt(position, kCrDBCreate);
    tRef<tNumList> created(new tNumList(true));
    {
      tDdlScriptGenerator generator(of, set, created.Get(), &ddlHost, &Engine(), nullptr);
      generator.GenerateScript(file.c_str(), false);
    }
    set_script_host(previousScriptHost);
    host.activeModel = model.Get();
    return file;
  }

  // The model's MYSQL 5 create script (WriteCreateScript) run on a fresh database of that name
  // on the throwaway MariaDB server. Skips the test (GTEST_SKIP) when MariaDB is not installed
  // and fails when it is but cannot be started: call it last, or test IsSkipped() after it.
  void ExpectScriptRunsOnMariaDb(tDataModel* of, const std::string& database) {
    ASSERT_EQ(std::string(tString(tString(of->GetSetting("DBMS")).Trim()).Str()), compare_test::kMysql);
    const std::string script = WriteCreateScript(of, database + ".sql");
    ASSERT_FALSE(read_file(script).empty()) << "no script was written";
    mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
    if (!server.Available()) {
      if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
      GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
    }
    std::string output;
    ASSERT_TRUE(server.CreateDatabase(database, output)) << output;
    // The file as it stands: it carries the client's DELIMITER around its trigger bodies.
    EXPECT_TRUE(server.RunScript(database, script, output)) << output << "\n" << read_file(script);
  }
  // A query on that database of the throwaway server: its rows, tab-separated, one a line.
  static std::string QueryMariaDb(const std::string& database, const std::string& sql) {
    std::string output;
    EXPECT_TRUE(mariadb_test::tMariaDbServer::Shared().Query(database, sql, output)) << output;
    return output;
  }

  // A comparison of the entities alone (no domains, views or procedures).
  static compare_test::tCompareRun EntitiesOnlyRun() {
    compare_test::tCompareRun run;
    run.domains = false;
    run.views = false;
    run.procedures = false;
    return run;
  }

  // The differences a new comparison of the run finds, as the compare fixture dumps them; ""
  // when the models are equal in what the run compares.
  std::string Remaining(const compare_test::tCompareRun& run = {}) { return Compare(run); }

  tRecordingMergeWindow window;
};

// The same with a FIREBIRD (DIALECT 3) compared model.
class tCrossSystemMergeScenarioTest : public tMergeScenarioTest {
 protected:
  const char* ComparedDbms() const override { return compare_test::kFirebird; }
};

}  // namespace merge_scenario
