// The globals client: the model's settings record in a one-row grid, with the confirmed change
// of database system, the physical location carried into the entities, the Jet file filter and
// the primary-index choice a system requires.

#include "browsers/globals_browser_client.h"

#include <string>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "gui/app_view.h"
#include "gui/browser/xbase_browser_client.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "resources/res_ids.h"

namespace {

// Both the row shown and each value stored go through the model's own settings descriptor.
// tGlobalsTableDescr pins the cloned table to its first record and answers that row with the
// model's descriptor. The client picks its special cases by column name: the choice list is set
// when a column is made, the file filter before the editor opens, and the question about a new
// system before the store. A location is read before the store and carried into the entities only
// after the store succeeded.
constexpr uint32_t kChangeDbmsQuestion = 32404;

// The DDGLB table of the model, the root the one-row table is a clone of.
tTableDescr* settings_table(tDataModel* model) {
  // Each link may be missing; the null that results is what Row() tests for again later.
  tDataDict* dictionary = model != nullptr ? model->GetDataDict() : nullptr;
  tDictTable* table = dictionary != nullptr ? dictionary->GetTable(kDdGlb) : nullptr;
  return table != nullptr ? table->GetDescr() : nullptr;
}

}  // namespace

// ---- the one-row table

tGlobalsTableDescr::tGlobalsTableDescr(tDataModel* model)
    : tTableDescr(settings_table(model)), model_(model) {
  // The reference lasts until the destructor, since GetItem reaches the settings through model_.
  if (model_ != nullptr) model_->AddRef();
  if (!SelectTag("")) last_error().Take();
}

tGlobalsTableDescr::~tGlobalsTableDescr() {
  if (model_ != nullptr) model_->Release();
}

int32_t tGlobalsTableDescr::Row() {
  if (model_ == nullptr || settings_table(model_) == nullptr) return -1;
  // Named by its class on purpose: the override of First() calls Row(), so a plain call would
  // recurse without end.
  const int32_t first = tTableDescr::First();
  // An error left by looking into an empty table is dropped; callers learn of it through -1 alone.
  last_error().Take();
  return first > 0 ? first : -1;
}

int32_t tGlobalsTableDescr::Skip(int32_t record, int32_t count) {
  const int32_t row = Row();
  // Only a step of zero from the row stays on it. With the row at 1, Skip(1, 0) gives 1, while
  // Skip(1, 1) and Skip(2, 0) give -1, which ends a walk.
  return count == 0 && record > 0 && record == row ? row : -1;
}

tDescriptor* tGlobalsTableDescr::GetItem(int32_t record) {
  // Record 0 is let through without asking Row(), so the layout is available even when the table
  // has no row.
  if (model_ == nullptr || (record != 0 && record != Row())) return nullptr;
  return model_->GetGlobalsDescr();
}

// ---- the client

tGlobalsBrowserClient::tGlobalsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tGlobalsBrowserClient::~tGlobalsBrowserClient() = default;

tDalvoBrowserClient* tGlobalsBrowserClient::Clone() {
  return new tGlobalsBrowserClient(GetDescriptor(), GetAgent());
}

bool tGlobalsBrowserClient::IsColumn(int32_t field, const char* name) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  // An exact comparison, with no trimming or change of case; an unknown position is simply not the
  // column.
  return column != nullptr && column->name == tStr(name);
}

tXbaseBrowserField* tGlobalsBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* column = tDataDictBrowserClient::MakeField(fieldNumber, description);
  tDataModel* model = GetModel();
  if (column == nullptr || model == nullptr || !(column->name == tStr("DBMS"))) return column;
  // The list is taken when the column is made; without a systems table the column keeps the base's
  // values.
  if (tDbmsesDescr* dbmses = model->GetDbmsesDescr()) column->values = dbmses->GetDbmsCombo();
  return column;
}

bool tGlobalsBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (readOnly_ || !tDataDictBrowserClient::CanEditCell(record, field)) return false;
  if (!IsColumn(field, "PRIM_INDEX")) return true;
  tDataModel* model = GetModel();
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return true;
  // A system that requires primary indexes keeps the model's "yes": the grid cannot take it back.
  const bool required = trimmed_text(model->GetSetting("PRIM_INDEX")) == tStr("T");
  // Both must hold. A stored "F" stays editable even where HasPi is true, so the choice can still
  // be switched on.
  return !(required && dbmses->HasPi(model->GetSetting("DBMS")));
}

bool tGlobalsBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                          COLORREF background, int32_t alignment) {
  tDataModel* model = GetModel();
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  // The filter has to be set before the base call below, which opens the editor, and is left alone
  // when this browser is already editing.
  if (IsColumn(field, "DB_FILE") && settings != nullptr && settings->IsJet() && !IsEditingField(browser))
    SetFileFilter(tString(tResStr(IDS_MDB_FILTER)).Concat(tResStr(IDS_FILTER_ALL_FILES)));
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

tString tGlobalsBrowserClient::ComparableLocation(const tStr& location) {
  std::string text = tString(trimmed_text(location).Upper()).Str();
  // "c:\data" and "C:\Data\" both become "C:\DATA\", so case and a missing last backslash do not
  // make two locations differ.
  if (text.empty() || text.back() != '\\') text += '\\';
  return tString(text.c_str());
}

void tGlobalsBrowserClient::CarryLocation(const tStr& oldLocation, const tStr& newLocation) {
  tDataModel* model = GetModel();
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  if (entities == nullptr) return;
  const tString old = ComparableLocation(oldLocation);
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tEntityDescr> entity(new tEntityDescr(record, model));
    // An empty location compares as "\", so when the model had none, the entities without one take
    // the new location too.
    if (!(ComparableLocation(entity->FieldText("PHLOCATION")) == tStr(old))) continue;
    // The text is stored as typed; the comparable form serves only the test above.
    entity->PutField(newLocation, entity->FindText("PHLOCATION"));
    entity->Flush();
  }
  last_error().Take();
}

bool tGlobalsBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tDataModel* model = GetModel();
  if (IsColumn(field, "DBMS")) {
    tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
    // Without entities nothing depends on the system yet, so the change goes through unasked.
    const bool hasEntities = entities != nullptr && entities->First() > 0;
    last_error().Take();
    if (hasEntities) {
      tMainView* view = main_view();
      // With no main view there is nobody to confirm, and the change is refused.
      if (view == nullptr || !view->AskOkCancel(tResStr(tResID(kChangeDbmsQuestion)), 1)) return false;
    }
    tWaitCursor wait;
    return tDataDictBrowserClient::SetCellValue(record, field, text);
  }
  if (!IsColumn(field, "LOCATIONPH")) return tDataDictBrowserClient::SetCellValue(record, field, text);
  tString old;
  tDescriptor* settings = IsValidRecord(record) ? GetRecord(record) : nullptr;
  // Read before the store overwrites it; TableFieldOf turns the grid's column into the table's
  // field.
  const bool known = settings != nullptr && settings->GetField(old, TableFieldOf(field));
  // The entities follow only a location the record took: a refused one leaves them as they were.
  if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
  // If the old location could not be read there is nothing to compare the entities with, and none
  // is touched.
  if (known) CarryLocation(old, text);
  return true;
}
