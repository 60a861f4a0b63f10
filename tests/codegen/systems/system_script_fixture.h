#pragma once
// Helpers of the tests of a system's template set on the reference model: the script of an
// action written without a box, the lines of the messages window, a relationship made
// undeclared, a field bound to the model's sequence, the catalog statements of the system filled
// as their readers fill them, the compared forms of the synchronisation, and the alter script of
// the reference model's changes after the unchanged model altered nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "dictionary/core/relation_support.h"
#include "model/ddl_template.h"
#include "tests/codegen/reference/reference_alter.h"
#include "tests/codegen/systems/golden.h"

namespace system_script {

// A catalog statement of the system: object and type (EXIST, GET, DISCONNECT ...).
struct tCatalogCase {
  const char* object;
  const char* type;
};

// A model text and the catalog's text for it, through the COMPARE section of the object and
// property (the property COMPARE_AUTO_GEN stands for that section of CODE); same: whether their
// compared forms are alike.
struct tComparedCase {
  const char* object;
  const char* property;
  const char* model;
  const char* database;
  bool same;
};

// A text a script holds (present) or must not hold.
struct tTextCase {
  const char* text;
  bool present;
};

// A value the model gives and the text the script writes for it.
struct tWrittenCase {
  const char* given;
  const char* written;
};

inline void expect_texts(const std::string& script, const std::vector<tTextCase>& cases) {
  for (const tTextCase& test : cases)
    EXPECT_EQ(script.find(test.text) != std::string::npos, test.present) << test.text;
}

inline std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

class tSystemScriptTest : public server_model::tReferenceAlterTest {
 protected:
  // The script of every object kind with the action, LF line ends; no box may show.
  std::string Generate(const std::string& file, int32_t action) {
    std::string error;
    const std::string script = Script(file, action, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(script.empty());
    return golden::with_lf(script);
  }
  bool Message(const std::string& text) {
    return std::find(host.calls.begin(), host.calls.end(), "message:" + text) != host.calls.end();
  }
  // The CREATE and DROP scripts of the built model, each the golden script of its name in the
  // system's folder, then handed to the system's own check with its label.
  void ExpectGoldenScripts(const std::string& folder,
                           const std::function<void(const std::string&, const char*)>& check) {
    const std::string create = Generate("create.sql", kCrDBCreate);
    EXPECT_TRUE(golden::matches(folder + "/create.sql", create));
    check(create, "create");
    const std::string drop = Generate("drop.sql", kCrDBDrop);
    EXPECT_TRUE(golden::matches(folder + "/drop.sql", drop));
    check(drop, "drop");
  }
  // Each given value as the default of the NOT NULL column V VARCHAR(40) of a new model's table
  // T: the script holds the column's definition followed by the written clause and the end.
  void ExpectDefaultClauses(const char* dbms, const std::string& definition,
                            const std::vector<tWrittenCase>& cases, const std::string& end) {
    int32_t round = 0;
    for (const tWrittenCase& test : cases) {
      SCOPED_TRACE(test.given);
      NewModel("Defaults" + std::to_string(++round), dbms);
      ASSERT_FALSE(HasFatalFailure());
      const int32_t entity = Entity("T");
      Key(entity, Field(entity, "ID", Types().integer));
      const int32_t value = Field(entity, "V", Types().varchar, 40);
      NotNull(value);
      Put(value, "E_DEFAULT", test.given);
      const std::string script = Generate("defaults.sql", kCrDBCreate);
      EXPECT_NE(script.find(definition + test.written + end), std::string::npos) << script;
    }
  }
  // The relationship of that name keeps its rules without a declared key (DECLARE_FK "F").
  void Undeclare(const std::string& relation) {
    tRef<tDescriptor> record(model->GetRelationById(relations.at(relation)));
    ASSERT_TRUE(record) << relation;
    ASSERT_TRUE(put_field_text(record.Get(), "DECLARE_FK", "F"));
    record->Flush();
  }
  // ORDER.ID draws its values from the model's (first) sequence, as the field's sheet sets it.
  void BindOrderIdToSequence() {
    tTableDescr* sequences = model->GetSequencesDescr();
    ASSERT_NE(sequences, nullptr);
    const int32_t record = sequences->First();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> sequence(sequences->GetItem(record));
    Put(FieldId(entities.at("ORDER"), "ID"), "I_SEQUENCE",
        tString(field_text(sequence.Get(), "IDENTIFIER")).Str());
  }
  // The drop script of the triggers, with the tables too or alone; no box may show.
  std::string TriggerDropScript(bool tables) {
    WantAll(kCrDBNothing);
    Want(kCrDBTriggers, kCrDBDrop);
    if (tables) Want(kCrDBEntities, kCrDBDrop);
    const std::size_t shown = boxes.Shown().size();
    const std::string script = golden::with_lf(read_file(Run(tables ? "drop_all.sql" : "drop_triggers.sql")));
    EXPECT_EQ(boxes.Shown().size(), shown);
    return script;
  }
  // The drop script with the tables holds no drop of their trigger (triggerDrop) and names the
  // table Customer; the one of the triggers alone holds it and names no table.
  void ExpectTablesTakeTheirTriggers(const std::string& triggerDrop) {
    struct tCase {
      const char* name;
      bool tables;
      bool triggerDrops;
    };
    const std::vector<tCase> cases = {{"tables and triggers", true, false}, {"triggers alone", false, true}};
    for (const tCase& test : cases) {
      SCOPED_TRACE(test.name);
      const std::string script = TriggerDropScript(test.tables);
      EXPECT_EQ(script.find(triggerDrop) != std::string::npos, test.triggerDrops) << script;
      EXPECT_EQ(script.find("\"Customer\"") != std::string::npos, test.tables) << script;
    }
  }
  // The table's I_STORAGE set to the table space or storage.
  void Store(int32_t entity, int32_t space) {
    tRef<tDescriptor> table(model->GetEntityById(entity));
    ASSERT_TRUE(table);
    ASSERT_TRUE(put_field_text(table.Get(), "I_STORAGE", std::to_string(space).c_str()));
    table->Flush();
  }

  // The catalog statements of the cases as one script, each after a comment line naming it and
  // ended by the separator, every "%s" holding a value; each must be there.
  std::string CatalogScript(const char* dbms, const std::vector<tCatalogCase>& cases,
                            const std::string& separator) {
    tRef<tDdlsDescr> rows(model->NewDdlsDescr(dbms));
    std::string script;
    for (const tCatalogCase& test : cases) {
      std::string code = tString(rows->GetCode(test.object, test.type, "", "")).Str();
      EXPECT_FALSE(server_model::trimmed(code).empty()) << test.object << " " << test.type;
      for (std::size_t at = code.find("%s"); at != std::string::npos; at = code.find("%s", at))
        code.replace(at, 2, "SHOP");
      script += "-- " + std::string(test.object) + " " + test.type + "\n" + code + "\n" + separator + "\n";
    }
    return script;
  }

  // Each case's model and catalog texts through the system's COMPARE section, as the
  // synchronisation runs it: the current text the model's, _database_value the catalog's, the
  // echo and the variable read back.
  void ExpectComparedForms(const char* dbms, const std::vector<tComparedCase>& cases) {
    tRef<tDdlsDescr> rows(model->NewDdlsDescr(dbms));
    for (const tComparedCase& test : cases) {
      SCOPED_TRACE(std::string(test.object) + " " + test.property + ": " + test.model);
      const bool autoGen = std::string(test.property) == "COMPARE_AUTO_GEN";
      const std::string code = tString(rows->GetCode(test.object, autoGen ? "COMPARE_AUTO_GEN" : "COMPARE",
                                                     autoGen ? "CODE" : test.property, ""))
                                   .Str();
      ASSERT_FALSE(server_model::trimmed(code).empty());
      model->CurrentOutputFile = "##^##";
      model->OutputText = "";
      model->CurrentText = test.model;
      Engine().SetVar("_database_value", test.database);
      Answer(code);
      const std::string modelForm = server_model::trimmed(model->OutputText.Str());
      const std::string databaseForm = server_model::trimmed(Engine().GetVar("_database_value").Str());
      EXPECT_EQ(modelForm == databaseForm, test.same) << modelForm << " | " << databaseForm;
    }
  }

  // The alter script of the reference model's changes for the system (reference_alter.h), after
  // the unchanged model altered no table of its own; LF line ends, "" after a failure.
  std::string ChangedAlterScript(const char* dbms, const server_model::tReferenceOptions& options) {
    BuildReference("RefAlter", dbms, options);
    if (HasFatalFailure()) return "";
    const std::vector<server_model::tTableSnapshot> database = Snapshot();
    std::string error;
    const std::string same = golden::with_lf(AlterScript(database, "same.sql", error));
    EXPECT_EQ(error, "");
    for (const char* statement : {"\nALTER TABLE ", "\nCREATE TABLE ", "\nCREATE INDEX ", "\nDROP INDEX "})
      EXPECT_EQ(("\n" + same).find(statement), std::string::npos) << statement << "\n" << same;
    ChangeReference();
    if (HasFatalFailure()) return "";
    const std::string script = golden::with_lf(AlterScript(database, "alter.sql", error));
    EXPECT_EQ(error, "");
    return script;
  }
};

}  // namespace system_script
