// tDataModel::CompareProcedures: the model's stored procedures and functions against the ones
// the database reports for the run's owner, as top-level nodes of the tree. A procedure is
// matched by NAME, else by physical name (without regard to case). The model keeps no text the
// database would give back: the code compared is the code a creation script sends, as the
// procedure's action makes it:
//
//   C  the stored CODE, then the system's PROCEDURE COMPARE template of CODE
//   T  the procedure's template evaluated, then the PROCEDURE COMPARE_TEMPLATE template
//   I  the procedure takes no part, and its database counterpart neither
//
// Other actions have no code; their name, owner and attributes are still compared. Both texts
// are compared in normalised form, upper-cased unless the run compares code with its case.

#include <cmath>
#include <string>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/code_object_compare.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressStep = 32416;  // "Checking %s %s"

std::string trimmed_text(const tStr& text) {
  return tString(tString(text).Trim()).Str();
}

}  // namespace

tTmpStr attribute_pair_value(const tStr& attributes, const tStr& name) {
  const tStrStr pairs(attributes);
  const tString sought = tString(name).Upper();
  for (int32_t field = 1; field + 1 <= pairs.Count(); field += 2) {
    const tString pairName = tString(tString(pairs.Field(field)).Trim()).Upper();
    if (pairName == sought) return tTmpStr(tString(pairs.Field(field + 1)));
  }
  return tTmpStr();
}

namespace code_object_compare {

tWalkBase::tWalkBase(tDataModel* model, const tCodeObjectCompareArgs& args, uint32_t kindCaption,
                     uint32_t keyword)
    : model_(model), args_(args), kind_(tResStr(kindCaption)), keyword_(tResStr(keyword)) {}

bool tWalkBase::OwnerTakesPart(const tStr& objectOwner) const {
  const tString chosen = trimmed_text(args_.owner).c_str();
  if (chosen.IsEmpty() || chosen == tStr("%")) return true;
  const tString own = trimmed_text(objectOwner).c_str();
  return own.IsEmpty() || tString(own.Upper()) == tStr(chosen.Upper());
}

void tWalkBase::Step(const tStr& name) {
  if (args_.counter == nullptr) return;
  *args_.counter += 1.0;
  tDataModelAgent* agent = model_->GetAgent();
  if (agent == nullptr || args_.total <= 0) return;
  tString step;
  format_res_string(step, kIdsProgressStep, kind_, name);
  agent->StepProgress(step, static_cast<int32_t>(std::floor(*args_.counter / args_.total * 100)));
}

tTmpStr tWalkBase::NormalisingTemplate(uint32_t type) {
  tDdlsDescr* ddls = dynamic_cast<tDdlsDescr*>(model_->GetDdlsDescr());
  if (ddls == nullptr) return tTmpStr();
  return ddls->GetCode(keyword_, tResStr(type), "CODE", "");
}

void tWalkBase::Normalise(tTemplateEngine* engine, uint32_t type, const tString& templateCode, tString& code,
                          tString& databaseCode) {
  model_->CurrentText = code;
  model_->OutputText = "";
  engine->SetVariable("_database_value", databaseCode);
  if (engine->EvalScript(templateCode, model_)) {
    code = model_->OutputText;
    databaseCode = engine->GetVariable("_database_value");
    return;
  }
  note_template_failure(model_, keyword_, tResStr(type), "CODE", kind_);
}

void tWalkBase::CompareCode(int32_t id, const tStr& name, const tString& code, const tString& databaseCode) {
  tString modelText = code;
  tString databaseText = trimmed_text(databaseCode).c_str();
  if (!args_.caseSensitiveCode) {
    modelText = modelText.Upper();
    databaseText = databaseText.Upper();
  }
  if (!(tString(tDataModel::NormalizeSqlText(modelText)) == tStr(tDataModel::NormalizeSqlText(databaseText))))
    Differs(id, name, "CODE", modelText, databaseText, "");
}

void tWalkBase::CompareOwnerAndAttributes(tDescriptor* record, int32_t id, const tStr& name,
                                          const tStr& modelOwner, const tStr& databaseOwner,
                                          const tStr& databaseAttributes) {
  model_->CompareOwner(id, name, keyword_, kind_, modelOwner, databaseOwner, args_.root);
  model_->CompareAttributes(record, id, name, keyword_, kind_, databaseAttributes, args_.root);
  if (tSyncObject* node = args_.root->Find(kind_, name, DiffersInDb, id)) node->owner = databaseOwner;
}

void tWalkBase::Differs(int32_t id, const tStr& name, const tStr& property, const tStr& modelValue,
                        const tStr& databaseValue, const tStr& databaseName) {
  args_.root->FindOrAdd(kind_, name, DiffersInDb, id, property, modelValue, databaseValue, databaseName);
}

void tWalkBase::EntriesLeft(tOdbcCodeObjectList* list, const std::function<tTmpStr(tOdbcItem*)>& kindOf) {
  for (int32_t position = 1; position <= list->Count(); ++position) {
    tOdbcItem* entry = list->Item(position);
    tSyncObject* node = args_.root->FindOrAdd(kindOf(entry), entry->Name, NotInModel, 0, "", "", "", "");
    if (node != nullptr) node->owner = entry->Owner;
  }
}

}  // namespace code_object_compare

namespace {

class tProcedureWalk : public code_object_compare::tWalkBase {
 public:
  tProcedureWalk(tDataModel* model, const tCodeObjectCompareArgs& args, tOdbcCodeObjectList* procedures)
      : tWalkBase(model, args, IDS_SYNC_KIND_PROCEDURE, IDS_DDL_PROCEDURE), procedures_(procedures) {}

  void Procedure(tProcedureDescr* procedure);
  void ProceduresLeft();

 private:
  // The procedure's code as the database would report it; produced false when there is none to
  // compare. The database's code goes through the same normalising template.
  void ProduceCode(tProcedureDescr* procedure, tString& code, bool& produced, tString& databaseCode);

  tOdbcCodeObjectList* procedures_;
};

void tProcedureWalk::Procedure(tProcedureDescr* procedure) {
  const int32_t id = field_long(procedure, "IDENTIFIER");
  const tString name = trimmed_text(field_text(procedure, "NAME")).c_str();
  const tString owner = trimmed_text(procedure->GetOwner()).c_str();
  if (!OwnerTakesPart(owner)) return;
  int32_t position = procedures_->FindByName(name);
  if (position == 0) position = procedures_->FindByName(procedure->GetPhysicalName());
  tRef<tOdbcCodeObject> entry(position > 0 ? static_cast<tOdbcCodeObject*>(procedures_->Item(position))
                                           : nullptr);

  model_->CurrentObject = id;
  Step(name);
  if (procedure->GetAction() == 'I') {
    if (entry) procedures_->RemoveAt(procedures_->IndexOf(entry.Get()));
    return;
  }
  if (entry && model_->NamesDiffer(name, entry->Name))
    Differs(id, name, "NAME", name, entry->Name, entry->Name);

  tString code;
  bool produced = false;
  tString databaseCode = entry ? tString(trimmed_text(entry->Text).c_str()) : tString();
  ProduceCode(procedure, code, produced, databaseCode);
  code = trimmed_text(code).c_str();

  if (!entry) {
    if (!code.IsEmpty()) args_.root->FindOrAdd(kind_, name, NotInDb, id, "", "", "", "");
    return;
  }
  if (produced && !code.IsEmpty()) CompareCode(id, name, code, databaseCode);
  CompareOwnerAndAttributes(procedure, id, name, owner, entry->Owner, entry->Options);
  procedures_->RemoveAt(procedures_->IndexOf(entry.Get()));
}

void tProcedureWalk::ProduceCode(tProcedureDescr* procedure, tString& code, bool& produced,
                                 tString& databaseCode) {
  model_->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr) return;
  if (engine->RunInitScript(model_)) {
    model_->OutputText = "";
    switch (procedure->GetAction()) {
      case 'C': {
        code = stored_field_text(procedure, "CODE");
        const tString normalising = NormalisingTemplate(IDS_DDL_COMPARE);
        if (!normalising.IsEmpty() && !tString(code.Trim()).IsEmpty())
          Normalise(engine, IDS_DDL_COMPARE, normalising, code, databaseCode);
        produced = true;
        break;
      }
      case 'T': {
        if (!engine->EvalScript(procedure->GetTemplateText(), model_)) {
          // The procedure's own template: its failure is the procedure's, not the pass's.
          note_template_failure(model_, keyword_, trimmed_text(field_text(procedure, "NAME")).c_str(), "",
                                kind_);
          break;
        }
        code = model_->OutputText;
        const tString normalising = NormalisingTemplate(IDS_DDL_COMPARE_TEMPLATE);
        if (!normalising.IsEmpty())
          Normalise(engine, IDS_DDL_COMPARE_TEMPLATE, normalising, code, databaseCode);
        produced = true;
        break;
      }
      default:
        break;
    }
  }
  engine->RunClearScript(model_);
}

void tProcedureWalk::ProceduresLeft() {
  const tResStr function(IDS_SYNC_KIND_FUNCTION);
  EntriesLeft(procedures_, [&](tOdbcItem* entry) {
    const tString type = trimmed_text(attribute_pair_value(entry->Options, "TYPE")).c_str();
    return tTmpStr(tString(type.Upper()) == tStr("FUNCTION") ? tString(function) : kind_);
  });
}

}  // namespace

void compare_procedures(tDataModel* model, tOdbcCodeObjectList* procedures,
                        const tCodeObjectCompareArgs& args) {
  if (model == nullptr || args.root == nullptr) return;
  tRef<tOdbcCodeObjectList> none;
  if (procedures == nullptr) {
    none.Reset(new tOdbcCodeObjectList);
    procedures = none.Get();
  }
  tProcedureWalk walk(model, args, procedures);
  if (model->GetProceduresDescr() != nullptr) {
    tProceduresDescr all(model);
    tRef<tTableDescr> ordered(all.GetSiblings(0));
    if (ordered) {
      for (int32_t record = ordered->First(); record > 0; record = ordered->Skip(record, 1)) {
        tRef<tDescriptor> item(all.GetItem(record));
        if (auto* procedure = dynamic_cast<tProcedureDescr*>(item.Get())) walk.Procedure(procedure);
      }
    }
  }
  model->CurrentObject = 0;
  if (args.checkMissing) walk.ProceduresLeft();
}

void tDataModel::CompareProcedures(tOdbcObj* odbc, const tStr& connection, const tStr& owner,
                                   bool checkMissing, tOdbcSync* root, double& counter, int32_t total,
                                   bool caseSensitiveCode) {
  tRef<tOdbcCodeObjectList> procedures;
  if (odbc != nullptr) procedures.Reset(odbc->GetProcedures(connection, GetSetting("DBMS"), owner, "", ""));
  compare_procedures(this, procedures.Get(),
                     {tString(owner), checkMissing, root, &counter, total, caseSensitiveCode});
}
