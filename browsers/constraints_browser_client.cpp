// The constraints client: the checked field shown and chosen as "ENTITY.FIELD" among the fields
// of the constraint's entity.

#include "browsers/constraints_browser_client.h"

#include <string>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/constraint_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIncompleteCheck = 38912;  // a row left without its name or its columns

constexpr int32_t kIdWidth = 5;  // identifiers in value lists, right-aligned
// The placeholder list of I_FIELD: the real one is built for the row whenever its editor opens.
constexpr char kFieldPlaceholder[] = "0|XXXXXX|";

// Pads with blanks on the left up to kIdWidth, so 42 becomes "   42"; a number of five or more
// digits is returned unchanged, since the insert runs just for shorter texts.
std::string right_aligned(int32_t number) {
  std::string text = std::to_string(number);
  if (text.size() < static_cast<size_t>(kIdWidth))
    text.insert(0, static_cast<size_t>(kIdWidth) - text.size(), ' ');
  return text;
}

bool is_field_column(tXbaseBrowserField* column) {
  return column != nullptr && column->name == tStr("I_FIELD");
}

// The trimmed name of the entity, "" when it does not exist.
std::string entity_name(tDataModel* model, int32_t entityId) {
  // An identifier of 0 or below skips the lookup, and the empty reference then gives "" instead of
  // a name.
  tRef<tEntityDescr> entity(entityId > 0 ? new_entity_by_id(model, entityId) : nullptr);
  return entity ? trimmed_text(entity->GetName()).Str() : std::string();
}

}  // namespace

tConstraintsBrowserClient::tConstraintsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tConstraintsBrowserClient::Clone() {
  return new tConstraintsBrowserClient(GetDescriptor(), GetAgent());
}

// The base may return no field; is_field_column tests for null first, so the null is passed on
// untouched.
tXbaseBrowserField* tConstraintsBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (is_field_column(field)) {
    field->values = kFieldPlaceholder;
    field->displayWidth = kFieldWidth;
  }
  return field;
}

tString tConstraintsBrowserClient::FieldChoices(int32_t record) {
  tDataModel* model = GetModel();
  // The empty text returned here differs from a list with no fields, which still holds its "0"
  // entry. BeginCellEdit reads "" as "leave the column's list as it is".
  if (model == nullptr || !IsValidRecord(record) || GetRecord(record) == nullptr) return tString();
  const int32_t entityId = tRef<tConstraintDescr>(new tConstraintDescr(model, record))->GetEntityId();
  const std::string entity = entity_name(model, entityId);
  // The first choice is code 0 with the entity's bare name, the check on the whole entity. For an
  // entity CUSTOMER with a field 42 titled CITY the result is "0|CUSTOMER|   42|CUSTOMER.CITY|".
  std::string list = "0|" + entity + "|";
  tRef<tEntityFieldsDescr> fields(entityId > 0 ? model->NewEntityFieldsDescr(entityId) : nullptr);
  for (int32_t at = fields ? fields->First() : -1; at > 0; at = fields->Skip(at, 1)) {
    tRef<tFieldDescr> row(dynamic_cast<tFieldDescr*>(fields->GetItem(at)));
    if (!row) continue;
    list += right_aligned(row->GetId()) + "|" + entity + "." + trimmed_text(row->GetTitle()).Str() + "|";
  }
  return tString(list.c_str());
}

void tConstraintsBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDataDictBrowserClient::GetCellValue(record, field, text);
  tDataModel* model = GetModel();
  // An editor being opened is given the stored identifier, which its list pairs with the name.
  if (!is_field_column(GetFieldDescription(field)) || IsOpeningEditor() || model == nullptr) return;
  // Leaving early keeps the stored identifier that the base call has put in text.
  if (!IsValidRecord(record) || GetRecord(record) == nullptr) return;
  const int32_t fieldId = static_cast<int32_t>(tString(text).Trim().ToLong());
  const std::string entity =
      entity_name(model, tRef<tConstraintDescr>(new tConstraintDescr(model, record))->GetEntityId());
  // An identifier of 0 shows the entity's name alone, matching the "0" entry that FieldChoices
  // puts first.
  if (fieldId == 0) {
    text = tString(entity.c_str());
    return;
  }
  // The identifier may name a field that no longer exists. The title is then empty and the cell
  // shows the entity with a bare dot, "CUSTOMER.", which tells it apart from a check on the whole
  // entity.
  tRef<tFieldDescr> checked(new_field_by_id(model, fieldId));
  const std::string title = checked ? trimmed_text(checked->GetTitle()).Str() : std::string();
  text = tString((entity + "." + title).c_str());
}

bool tConstraintsBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                              tBrowser* browser, COLORREF background, int32_t alignment) {
  if (IsEditingField(nullptr)) return false;  // one field edit at a time over all grids
  if (is_field_column(GetFieldDescription(field))) {
    // The list belongs to the column while the choices depend on the row's entity, so it is
    // rebuilt at each opening. It must be set before the base call opens the editor, or the user
    // would see the previous row's fields.
    const tString choices = FieldChoices(record);
    if (!choices.IsEmpty()) SetValueList(field, choices);
  }
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

// EndCellEdit in the base client reads this list when the user leaves a row, and warns with the
// returned text if one of the columns is empty or "0".
uint32_t tConstraintsBrowserClient::GetRequiredColumns(std::vector<const char*>& columns) {
  columns = {"NAME", "CODE"};
  return kIncompleteCheck;
}

// An invalid record or an absent model leaves the name empty; the question is still formed, just
// without a name in it.
void tConstraintsBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  if (IsValidRecord(record) && GetModel() != nullptr)
    name = tRef<tConstraintDescr>(new tConstraintDescr(GetModel(), record))->GetTitle();
  format_res_string(text, IDS_TREE_DELETE_CONSTRAINT, name);
}
