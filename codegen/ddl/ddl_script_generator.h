#pragma once
// tDdlScriptGenerator: one run of the DDL script generator and the steps around it, for the open
// model: the script file emptied, the template context set, the DDL sections of the model's
// database system evaluated per object in the fixed order of passes (what each kind's entry of
// the selection set and, when asked, the object's existence in the connected database call
// for), the foreign keys and check constraints of the tables the run created, and at the end
// the View/Submit question. Also the script's submission and the naming pass after it.
//
// Headless: boxes go through the message-box seam, progress through the model agent, the
// messages window, the connect step and the script window through tDdlScriptHost. The
// create/drop dialog owns one generator and forwards to it. Holds counted references to the
// model, the set and the created-tables list; the interpreter and the ODBC object are the
// program's unless a caller gives its own.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tCrDBObject;
class tCrDBSet;
class tDataModel;
class tDdlScriptHost;
class tDescriptor;
class tNumList;
class tOdbcObj;
class tTableDescr;
class tTclObj;

class tDdlScriptGenerator {
 public:
  tDdlScriptGenerator(tDataModel* model, tCrDBSet* set, tNumList* createdTables, tDdlScriptHost* host,
                      tTclObj* engine = nullptr, tOdbcObj* odbc = nullptr);
  ~tDdlScriptGenerator();
  tDdlScriptGenerator(const tDdlScriptGenerator&) = delete;
  tDdlScriptGenerator& operator=(const tDdlScriptGenerator&) = delete;

  // A whole run over the script file (trimmed here) with the existence check on or off.
  void GenerateScript(const tStr& scriptFileName, bool checkExist);
  // Opens the script for editing with the model's source document.
  void EditScript(const tStr& scriptFileName);
  // Runs the script on the model's connection, then the naming pass when SET_NAMES asks for it.
  void SubmitScript(const tStr& scriptFileName);

  // The passes: true to go on, false after a failure they reported.
  bool WriteKind(tTclObj* engine, int32_t kind, tTableDescr* table, const tStr& objectKey, bool checkExist,
                 const tStr& nameField);
  bool WriteObject(tTclObj* engine, int32_t id, const tStr& name, const tStr& parentName, const tStr& owner,
                   const tStr& objectKey, int32_t action, bool checkExist);
  bool WriteProcedures(tTclObj* engine, bool checkExist);
  bool WriteViews(tTclObj* engine, bool checkExist);
  bool WriteTriggers(tTclObj* engine, bool checkExist);
  bool WriteForeignKeys(tTclObj* engine, bool checkExist);
  bool WriteConstraints(tTclObj* engine, bool checkExist);

  // The naming pass over the kinds the set had the script act on.
  void SetDatabaseObjectsNames();
  // One non-entity entry of the naming pass: its switch, its list and the total.
  void AddNamingTotal(tCrDBObject* entry, tRef<tNumList>& list, double& total, tTableDescr* table, bool& on);
  // Appends every record's IDENTIFIER to the list; how many were appended.
  static int32_t CollectIdentifiers(tTableDescr* table, tNumList* list);

 private:
  // The code of a section of the model's database system ("" when it has none).
  tTmpStr SectionCode(const tStr& objectKey, const tStr& typeKey);
  // Evaluates a section (nothing for an empty one); a failure is reported with the label.
  bool EvalSection(tTclObj* engine, const tStr& code, const tStr& label);
  bool EvalNamedSection(tTclObj* engine, const tStr& objectKey, const tStr& typeKey);
  // The existence answer of an object: 2 without the check.
  int32_t ExistenceOf(bool checkExist, const tStr& objectKey, const tStr& name, const tStr& parentName,
                      const tStr& owner);
  // The decision over DROP_CREATE, DROP and CREATE for one object; the create step is given.
  template <typename CreateStep, typename DropStep>
  bool Decide(tTclObj* engine, const tStr& objectKey, int32_t action, int32_t exists, bool withDropCreate,
              const CreateStep& create, const DropStep& drop);
  // The walk shared by the passes over a kind: false when the kind writes nothing.
  bool KindIsOn(int32_t kind, tNumList** ids);
  // The foreign keys of tables outside the run that point at a table the run re-created.
  bool WriteReferringForeignKeys(tTclObj* engine, bool checkExist);
  // Warns of a set-null rule of the relationship on a field that takes no nulls.
  void WarnSetNullOnNotNull(tDescriptor* relation);
  // Whether the entity has a field that is a column (not a logical one).
  bool HasPhysicalField(int32_t entityId);
  // Whether every physical field of the entity has a length and decimals its type can take;
  // each one that has not is named in the messages window.
  bool HasWritableSizes(int32_t entityId, const tStr& entityName);
  // A line of the run's own in the messages window: the run ends with warnings.
  void Warn(const tStr& subject, const char* text);

  tRef<tDataModel> model_;
  tRef<tCrDBSet> set_;
  tRef<tNumList> createdTables_;
  tDdlScriptHost* host_;
  tTclObj* engine_;
  tOdbcObj* odbc_;
  tString scriptFile_;  // the run's script file, set again before every section
  tString dbms_;
  tNumList recreated_;   // tables of the run dropped and created again
  bool warned_ = false;  // the run wrote a warning of its own into the messages window
};
