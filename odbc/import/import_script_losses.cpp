#include "odbc/import/import_script_losses.h"

#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "model/template_context_scope.h"
#include "odbc/import/import_common.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kMsgNoScript = 43450;  // "%s: a create script of the table cannot be written: %s"
constexpr uint32_t kChecking = 43451;     // "Checking the Tables Against %s"

// The run switches of a create run that writes everything, the model's own back at the end with
// its template context.
class tFullCreateRun {
 public:
  explicit tFullCreateRun(tDataModel* model)
      : model_(model),
        context_(model),
        pk_(model->CreatePk),
        ak_(model->CreateAk),
        indexes_(model->CreateIndexes),
        checks_(model->CreateChecks) {
    model->CreatePk = model->CreateAk = model->CreateIndexes = model->CreateChecks = true;
  }
  ~tFullCreateRun() {
    model_->CreatePk = pk_;
    model_->CreateAk = ak_;
    model_->CreateIndexes = indexes_;
    model_->CreateChecks = checks_;
  }
  tFullCreateRun(const tFullCreateRun&) = delete;
  tFullCreateRun& operator=(const tFullCreateRun&) = delete;

 private:
  tDataModel* model_;
  tTemplateContextScope context_;
  bool pk_, ak_, indexes_, checks_;
};

}  // namespace

void name_script_losses(tDataModel* model, const tNumList& entityIds) {
  tTemplateEngine* engine = template_engine();
  if (model == nullptr || engine == nullptr || entityIds.Count() == 0) return;
  const tString dbms = model->GetSetting("DBMS");
  const tString table = model->GetDdlTemplate(dbms, tResStr(IDS_DDL_TABLE), tResStr(IDS_DDL_CREATE), "", "");
  const tString foreignKey =
      model->GetDdlTemplate(dbms, tResStr(IDS_DDL_FK), tResStr(IDS_DDL_CREATE), "", "");
  if (tString(table).Trim().IsEmpty() && tString(foreignKey).Trim().IsEmpty()) return;
  tFullCreateRun run(model);
  if (!engine->RunInitScript(model)) return;
  // As long as generating the tables' script: the agent's progress window, table by table, as
  // for the reading itself.
  tDataModelAgent* agent = model->GetAgent();
  tString caption;
  if (agent != nullptr) agent->StartProgress(format_res_string(caption, kChecking, dbms));
  // One object's section into the model's text, which nobody reads; a section that fails names
  // the table with the template's own words, as the generation would stop on it.
  const auto evaluate = [&](const tString& code, int32_t object, const tStr& entityName) {
    if (tString(code).Trim().IsEmpty()) return;
    model->CurrentObject = object;
    model->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
    model->OutputText = "";
    if (engine->EvalScript(code, model)) return;
    tString message;
    const tString result = engine->GetResult();
    format_res_string(message, kMsgNoScript, entityName, result);
    add_message_line(message);
  };
  for (int32_t index = 0; index < entityIds.Count(); ++index) {
    const int32_t entityId = static_cast<int32_t>(entityIds.Get(index));
    tRef<tDescriptor> entity(entityId > 0 ? model->GetEntityById(entityId) : nullptr);
    if (!entity) continue;
    const tString name = field_text(entity.Get(), "NAME");
    if (agent != nullptr && !agent->StepProgress(name, (index + 1) * 100 / entityIds.Count())) break;
    model->CurrentObjectName = name;
    model->CurrentObjectParentName = "";
    evaluate(table, entityId, name);
    tRef<tRelationsDescr> relations(model->NewChildRelationsDescr(entityId));
    for (int32_t record = relations ? relations->First() : 0; record > 0;
         record = relations->Skip(record, 1)) {
      tRef<tDescriptor> relation(relations->GetItem(record));
      if (!relation || field_letter(relation.Get(), "NORMAL") == 'F') continue;
      model->CurrentObjectName = field_text(relation.Get(), "NAME");
      evaluate(foreignKey, field_long(relation.Get(), "IDENTIFIER"), name);
    }
  }
  if (agent != nullptr) agent->EndProgress();
  engine->RunClearScript(model);
}
