// The procedures client: entities and procedure templates shown by name, unique procedure
// names, numbering over all procedures of the model and the code preview through the template
// engine.

#include "browsers/procedures_browser_client.h"

#include <cstdlib>

#include "browsers/named_object_rules.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/procedure_descr.h"
#include "gui/browser/xbase_browser_client.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "model/proc_template.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kNameInUse = 34407;
constexpr char kPlaceholder[] = "0|XXXXXX|";

tString none_entry() {
  return tString("0|").Concat(tResStr(IDS_CHOICE_NONE)).Concat("|");
}

}  // namespace

tProceduresBrowserClient::tProceduresBrowserClient(tTableDescr* table, tDataModelAgent* agent,
                                                   int32_t allProcedures)
    : tDataDictBrowserClient(table, agent), allProcedures_(allProcedures) {
  if (tDataModel* model = GetModel()) model->CheckProcedureTemplates(false);
}

tProceduresBrowserClient::~tProceduresBrowserClient() = default;

tDalvoBrowserClient* tProceduresBrowserClient::Clone() {
  return new tProceduresBrowserClient(GetDescriptor(), GetAgent(), allProcedures_);
}

tProcedureDescr* tProceduresBrowserClient::ProcedureOf(int32_t record) {
  if (record <= 0 || !IsValidRecord(record)) return nullptr;
  return dynamic_cast<tProcedureDescr*>(GetRecord(record));
}

bool tProceduresBrowserClient::IsColumn(int32_t field, const char* name) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  return column != nullptr && column->name == tStr(name);
}

// ---- columns

tXbaseBrowserField* tProceduresBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* column = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (column == nullptr) return nullptr;
  if (column->name == tStr("NUMBER") && allProcedures_ == 0) {
    // One entity's list has no numbering column: the numbers run over the whole model. The
    // field list never took the column, so it is freed here.
    column->AddRef();
    column->Release();
    return nullptr;
  }
  if (column->name == tStr("I_ENTITY") || column->name == tStr("I_TEMPLATE")) {
    // A placeholder: the real list is built each time the editor opens.
    column->values = kPlaceholder;
    column->displayWidth = kReferenceWidth;
  }
  return column;
}

tString tProceduresBrowserClient::EntityList() {
  tDataModel* model = GetModel();
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  return entities != nullptr ? tString(entities->GetIdNameList()) : none_entry();
}

tString tProceduresBrowserClient::TemplateList() {
  tDataModel* model = GetModel();
  auto* templates =
      model != nullptr ? dynamic_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr()) : nullptr;
  return templates != nullptr ? tString(templates->GetIdNameList()) : none_entry();
}

// ---- cells

bool tProceduresBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (!tDataDictBrowserClient::CanEditCell(record, field)) return false;
  return allProcedures_ != 0 || !IsColumn(field, "I_ENTITY");
}

bool tProceduresBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                             tBrowser* browser, COLORREF background, int32_t alignment) {
  if (IsEditingField(nullptr)) return false;  // any grid of the client
  if (IsColumn(field, "I_ENTITY")) SetValueList(field, EntityList());
  if (IsColumn(field, "I_TEMPLATE")) SetValueList(field, TemplateList());
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

void tProceduresBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDataDictBrowserClient::GetCellValue(record, field, text);
  if (IsOpeningEditor()) return;
  const bool entity = IsColumn(field, "I_ENTITY");
  if (!entity && !IsColumn(field, "I_TEMPLATE")) return;
  const int32_t id = std::atoi(trimmed_text(text).Str());
  tDataModel* model = GetModel();
  text = "";
  if (id <= 0 || model == nullptr) return;
  if (entity) {
    tRef<tEntityDescr> owner(dynamic_cast<tEntityDescr*>(model->GetEntityById(id)));
    if (owner) text = owner->GetTitle();
  } else {
    tRef<tDescriptor> chosen(model->GetProcTemplateById(id));
    if (chosen) text = field_text(chosen.Get(), "NAME");
  }
  last_error().Take();
}

bool tProceduresBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tDataModel* model = GetModel();
  auto* all = model != nullptr ? dynamic_cast<tProceduresDescr*>(model->GetProceduresDescr()) : nullptr;
  if (IsColumn(field, "NAME") && all != nullptr) {
    const bool unique = accept_unique_name(all, record, trimmed_text(text), kNameInUse);
    last_error().Take();
    if (!unique) return false;
  }
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

// ---- new rows, numbering and delete

void tProceduresBrowserClient::RecordAdded(int32_t record) {
  // The procedures' own append has given the row the next number over the whole model: no
  // number of the grid's is taken here.
  fill_record_defaults(GetRecord(record), GetModel(), nullptr);
  const int32_t titleField = FindField("TITLE");
  const int32_t nameField = FindField("NAME");
  if (titleField > 0 && nameField > 0) {
    tString title;
    GetCellValue(record, titleField, title);
    if (trimmed_text(title).IsEmpty()) {
      tString name;
      GetCellValue(record, nameField, name);
      if (tDescriptor* row = GetRecord(record)) row->PutField(name, TableFieldOf(titleField));
    }
  }
  ReleaseRecord();
}

tTableDescr* tProceduresBrowserClient::GetSiblingsDescr() {
  auto* procedures = dynamic_cast<tProceduresDescr*>(GetDescriptor());
  return procedures != nullptr ? procedures->GetSiblings(0) : tDataDictBrowserClient::GetSiblingsDescr();
}

bool tProceduresBrowserClient::RemoveRecord(int32_t record) {
  if (!tDataDictBrowserClient::RemoveRecord(record)) return false;
  // Every procedure after the deleted one has a new number: every row is painted again.
  RepositionBrowsers(true);
  return true;
}

void tProceduresBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  if (tProcedureDescr* procedure = ProcedureOf(record)) name = procedure->GetTitle();
  format_res_string(text, IDS_TREE_DELETE_PROCEDURE, name.Str());
}

// ---- code

void tProceduresBrowserClient::PreviewCode(int32_t record) {
  tDataModel* model = GetModel();
  tRef<tProcedureDescr> procedure(ProcedureOf(record));
  if (!procedure || model == nullptr) return;
  const char action = procedure->GetAction();
  if (action == 'I') return;
  model->CurrentObject = procedure->GetIdentifier();
  model->CurrentObjectName = procedure->GetName();
  model->CurrentText = "";
  model->CurrentObjectOwner = procedure->GetOwner();
  tString script;
  if (action == 'T') {
    script = procedure->GetTemplateText();
  } else if (action == 'C') {
    if (auto* ddls = dynamic_cast<tDdlsDescr*>(model->GetDdlsDescr()))
      script = ddls->GetCode(tResStr(IDS_DDL_PROCEDURE), tResStr(IDS_DDL_CREATE), "", "");
    last_error().Take();
  }
  model->PreviewScript(script);
}
