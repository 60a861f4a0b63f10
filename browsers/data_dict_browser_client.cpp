// The dictionary-table browser client: the meta dictionary's look of the columns, new rows with
// their defaults, names checked for the database system, storage and table-space references
// shown by name, the xBase decimals rule, the model's "modified" mark and the field-list picker.

#include "browsers/data_dict_browser_client.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "foundation/table_descr.h"
#include "foundation/typed_number.h"
#include "gui/browser/browser_field.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kDefaultText = 30281;
constexpr uint32_t kFieldsWord = 30272;
constexpr uint32_t kInvalidName = 32215;
constexpr uint32_t kMetaValues = 37353;
// Mended: a "|" in a name or title would split the value lists built from them.
constexpr uint32_t kNoBarInName = 38901;
constexpr uint32_t kInvalidDecimals = 38904;
constexpr uint32_t kNotANumber = 38906;

constexpr int32_t kIdWidth = 5;  // identifiers in value lists, right-aligned
constexpr int32_t kMostXbaseDecimals = 15;

std::string right_aligned(int32_t number, int32_t width) {
  std::string text = std::to_string(number);
  if (static_cast<int32_t>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// A named column of a record descriptor; "" when it has none.
std::string column_text(tDescriptor* record, const char* name) {
  if (record == nullptr) return std::string();
  const int32_t handle = record->FindText(name);
  tString text;
  if (handle < 0 || !record->GetField(text, handle)) return std::string();
  return trimmed_text(text).Str();
}

// The "|"-ended parts of an identifier list, as numbers (a part that reads as none gives 0).
std::vector<int32_t> identifiers_of(const std::string& list) {
  std::vector<int32_t> ids;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('|', start);
    if (end == std::string::npos) end = list.size();
    ids.push_back(static_cast<int32_t>(std::strtol(list.substr(start, end - start).c_str(), nullptr, 10)));
    start = end + 1;
  }
  return ids;
}

// The position at which the name belongs in a list sorted without regard to case (after the
// names equal to it).
size_t sorted_place(const std::vector<std::string>& names, const std::string& name) {
  const std::string key = ascii_upper(name);
  size_t place = 0;
  while (place < names.size() && ascii_upper(names[place]) <= key) ++place;
  return place;
}

bool is_name_column(const tStr& name) {
  return name == tStr("NAME") || name == tStr("D_NAME") || name == tStr("V_NAME");
}

}  // namespace

tDataDictBrowserClient::tDataDictBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDalvoBrowserClient(table), agent_(agent) {
  if (agent_) {
    agent_->AddRef();
    SetModel(agent_->GetDataModel());
  }
}

tDataDictBrowserClient::~tDataDictBrowserClient() {
  if (agent_) agent_->Release();
}

tDalvoBrowserClient* tDataDictBrowserClient::Clone() {
  return new tDataDictBrowserClient(GetDescriptor(), agent_);
}

bool tDataDictBrowserClient::IsXbaseModel() {
  tDataModel* model = GetModel();
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return globals != nullptr && globals->IsXbaseModel();
}

void tDataDictBrowserClient::LimitNameEditor(tEdit* edit, int32_t characters) {
  if (edit == nullptr || characters <= 0) return;
  edit->SetLimit(characters);
  tString notice;
  edit->SetLimitNotice(format_res_string(notice, IDS_NAME_CUT_AT_LIMIT, characters));
}

// ---- columns

tXbaseBrowserField* tDataDictBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDalvoBrowserClient::MakeField(fieldNumber, description);
  if (field == nullptr) return nullptr;
  // A column left out is freed here: the field list never took it.
  auto left_out = [field]() -> tXbaseBrowserField* {
    field->AddRef();
    field->Release();
    return nullptr;
  };
  auto* meta = dynamic_cast<tMetaRecordDescr*>(description);
  tDataModel* model = GetModel();
  if (meta != nullptr) {
    const std::string category = trimmed_text(meta->Column("CATEGORY")).Str();
    const char kind = category.empty() ? ' ' : category[0];
    if (kind == 'X') return left_out();
    if (kind == 'I' || kind == 'L') field->readOnly = true;
    if (kind == 'U' && tString(meta->Column("READ_ONLY")).Str()[0] == 'T') field->readOnly = true;
    // The database system names the meta column that says, per column, whether it has it.
    if (model != nullptr && model->GetGlobalsDescr() != nullptr && model->GetDbmsesDescr() != nullptr) {
      const tString dbms = trimmed_text(model->GetGlobalsDescr()->GetDbms());
      const tString metaField = trimmed_text(model->GetDbmsesDescr()->GetMetaField(dbms));
      if (!metaField.IsEmpty() && trimmed_text(meta->Column(metaField.Str())).Str()[0] == 'F')
        return left_out();
    }
  }
  if (field->type == 'T') {
    field->type = 'M';
  } else if (field->type == 'O') {
    field->type = 'C';
    field->width = 300;
  }
  if (field->name == tStr("I_STORAGE") || field->name == tStr("I_TSPACE")) {
    field->values = DefaultReferenceList();
    field->displayWidth = kReferenceWidth;
  }
  if (meta != nullptr && model != nullptr && model->GetGlobalsDescr() != nullptr) {
    const tString dbms = trimmed_text(model->GetGlobalsDescr()->GetDbms());
    const tString table = trimmed_text(meta->Column("D_NAME"));
    std::string values =
        trimmed_text(model->GetDdlTemplate(dbms, table, tResStr(tResID(kMetaValues)), field->name, "")).Str();
    if (!values.empty()) {
      if (values.back() != '|') values += '|';
      field->values = tString(values.c_str());
    }
  }
  return field;
}

tString tDataDictBrowserClient::DefaultReferenceList() {
  return tString("0|<").Concat(tResStr(tResID(kDefaultText))).Concat(">|");
}

tString tDataDictBrowserClient::ReferenceList(bool storages) {
  std::string list = DefaultReferenceList().Str();
  tDataModel* model = GetModel();
  tTableDescr* entries = model == nullptr ? nullptr
                         : storages       ? model->GetStoragesDescr()
                                          : model->GetTableSpacesDescr();
  if (entries == nullptr) return tString(list.c_str());
  for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
    tRef<tDescriptor> entry(entries->GetItem(record));
    const int32_t id = std::atoi(column_text(entry.Get(), "IDENTIFIER").c_str());
    list += right_aligned(id, kIdWidth) + "|" + column_text(entry.Get(), "NAME") + "|";
  }
  return tString(list.c_str());
}

// ---- cells

void tDataDictBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDalvoBrowserClient::GetCellValue(record, field, text);
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr || IsOpeningEditor()) return;
  const tStr column = description->name;
  const int32_t id = std::atoi(trimmed_text(text).Str());
  tDataModel* model = GetModel();
  // An entity the row refers to (a relationship's parent and child) shows by its name.
  if (column == tStr("I_PARENT") || column == tStr("I_CHILD")) {
    tRef<tDescriptor> entity(id != 0 && model != nullptr ? model->GetEntityById(id) : nullptr);
    const std::string name = column_text(entity.Get(), "NAME");
    if (entity && !name.empty()) text = tString(name.c_str());
    return;
  }
  if (!(column == tStr("I_STORAGE")) && !(column == tStr("I_TSPACE"))) return;
  tRef<tDescriptor> entry(id != 0 && model != nullptr ? model->GetTspById(id) : nullptr);
  const std::string name = column_text(entry.Get(), "NAME");
  text = entry && !name.empty() ? tString(name.c_str()) : tString(" ");
}

bool tDataDictBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  const bool name = is_name_column(description->name);
  if ((name || description->name == tStr("TITLE")) &&
      std::string_view(text.Str()).find('|') != std::string_view::npos) {
    Warn(kNoBarInName);
    return false;
  }
  if (name && !IsAcceptedName(text)) return false;
  return tDalvoBrowserClient::SetCellValue(record, field, text);
}

bool tDataDictBrowserClient::IsAcceptedName(const tStr& text) {
  tDataModel* model = GetModel();
  if (model == nullptr) return !trimmed_text(text).IsEmpty();
  // The model's name check: the system's NAME_RULE with its leading blank (a rule read trimmed
  // would let blanks through), identifiers in xBase systems.
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  const tString dbms = globals != nullptr ? trimmed_text(globals->GetDbms()) : tString();
  if (trimmed_text(text).IsEmpty() || !model->IsValidName(trimmed_text(text), dbms, false)) {
    Warn(kInvalidName);
    return false;
  }
  return model->ConfirmKeyword(trimmed_text(text));
}

bool tDataDictBrowserClient::IsValidValue(const tStr& text, int32_t record, const tStr& fieldName) {
  if (!(fieldName == tStr("DEC")) || !IsXbaseModel())
    return tDalvoBrowserClient::IsValidValue(text, record, fieldName);
  const tString decimalsText = trimmed_text(text);
  if (decimalsText.IsEmpty()) return Refuse(kInvalidDecimals);
  const double decimals = std::strtod(decimalsText.Str(), nullptr);
  if (decimals == 0) return true;
  const double length = std::strtod(CellText(record, "LEN").Str(), nullptr);
  if (length > 2 && decimals <= std::min<double>(length - 2, kMostXbaseDecimals)) return true;
  return Refuse(kInvalidDecimals);
}

bool tDataDictBrowserClient::IsValidSize(const tStr& column, const tStr& text, int32_t typeId, int32_t length,
                                         int32_t decimals) {
  const bool isLength = column == tStr("LEN");
  if (!isLength && !(column == tStr("DEC"))) return true;
  const tString typed = trimmed_text(text);
  int32_t value = 0;
  if (!typed.IsEmpty() &&
      !read_typed_whole(std::string_view(typed.Str(), static_cast<size_t>(typed.Length())), value)) {
    Warn(kNotANumber);
    return false;
  }
  const uint32_t refusal = isLength ? tBaseDomainsDescr::SizeRefusal(typeId, value, decimals)
                                    : tBaseDomainsDescr::SizeRefusal(typeId, length, value);
  if (refusal == 0) return true;
  Warn(refusal);
  return false;
}

// ---- new rows

void tDataDictBrowserClient::RecordAdded(int32_t record) {
  fill_record_defaults(GetRecord(record), GetModel(), nullptr);
  tDalvoBrowserClient::RecordAdded(record);
  const int32_t titleField = FindField("TITLE");
  const int32_t nameField = FindField("NAME");
  if (titleField <= 0 || nameField <= 0) return;
  tString title;
  GetCellValue(record, titleField, title);
  if (!trimmed_text(title).IsEmpty()) return;
  tString name;
  GetCellValue(record, nameField, name);
  if (tDescriptor* row = GetRecord(record)) row->PutField(name, TableFieldOf(titleField));
  ReleaseRecord();
}

// ---- editing

bool tDataDictBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                           tBrowser* browser, COLORREF background, int32_t alignment) {
  if (IsEditingField(browser)) return false;
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  int32_t sourceKind = 0;
  if (main_view() != nullptr && main_view()->ReadIniBool("SYNTAX_HIGHLIGHT", true)) {
    tDescriptor* row = GetRecord(record);
    tRef<tDescriptor> item(row != nullptr && TableFieldOf(field) != 0 ? row->GetItem(TableFieldOf(field))
                                                                      : nullptr);
    if (auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get())) {
      const int32_t syntax = std::atoi(trimmed_text(meta->Column("SYNTAX_HIL")).Str());
      if (syntax == 1 || syntax == 2) sourceKind = syntax;
    }
  }
  if (description->kind != nullptr && description->type == 'M') description->kind->syntaxKind = sourceKind;
  if (description->name == tStr("I_STORAGE")) SetValueList(field, ReferenceList(true));
  if (description->name == tStr("I_TSPACE")) SetValueList(field, ReferenceList(false));
  return tDalvoBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

bool tDataDictBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  if (agent_) agent_->SetModified(true);
  return tDalvoBrowserClient::EndCellEdit(discard, leavingRecord);
}

// ---- notes

void tDataDictBrowserClient::ShowDescription(int32_t record, int32_t field) {
  tMainView* view = main_view();
  if (view == nullptr) return;
  const std::string fieldName = GetFieldName(field).Str();
  tRef<tDescriptor> item;
  if (tDescriptor* row = GetRecord(record); row != nullptr && TableFieldOf(field) != 0)
    item.Reset(row->GetItem(TableFieldOf(field)));
  tRef<tMetaRecordDescr> meta(dynamic_cast<tMetaRecordDescr*>(item.Get()));
  if (!meta || meta->Record() <= 0) {
    tRef<tMetaTableDescr> pseudo(new tMetaTableDescr("DDDUM"));
    const int32_t found = pseudo->FindName(trimmed_text(tString(ascii_upper(fieldName).c_str())));
    meta.Reset(found > 0 ? new tMetaRecordDescr(found) : nullptr);
  }
  tString title(fieldName.c_str());
  tString notes(fieldName.c_str());
  if (meta) {
    std::string text = trimmed_text(meta->Column("NOTES")).Str();
    if (text.empty()) text = trimmed_text(meta->Column("DESCRIPT")).Str();
    text += describe_meta_attribute(meta.Get(), nullptr).Str();
    notes = tString(text.c_str());
    title = trimmed_text(meta->Column("TITLE"));
    if (title.IsEmpty()) title = trimmed_text(meta->Column("NAME"));
  }
  view->ShowTextWindow(title, notes, true, 0, true, nullptr);
}

// ---- the field-list picker

bool tDataDictBrowserClient::PickFieldIds(tDescriptor* record, const tStr& columnName, int32_t entityId,
                                          const tStr& caption, uint16_t helpContext) {
  tDataModel* model = GetModel();
  if (record == nullptr || model == nullptr) return false;
  const int32_t column = record->FindText(columnName);
  if (column < 0) return false;
  tString stored;
  record->GetField(stored, column);

  tPickChoice choice;
  choice.caption = caption.Str();
  choice.itemWord = tResStr(tResID(kFieldsWord)).Str();
  choice.helpTopic = helpContext;
  std::vector<std::string> combined;  // both sides' names in sorted order
  for (const int32_t id : identifiers_of(trimmed_text(stored).Str())) {
    tRef<tDescriptor> field(id > 0 ? model->GetFieldById(id) : nullptr);
    if (!field) continue;
    const std::string name = column_text(field.Get(), "NAME");
    choice.selected.labels.push_back(name);
    choice.selected.numbers.push_back(id);
    choice.selected.kinds.push_back(0);
    combined.insert(combined.begin() + static_cast<std::ptrdiff_t>(sorted_place(combined, name)), name);
  }
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  for (int32_t at = fields ? fields->First() : -1; at > 0; at = fields->Skip(at, 1)) {
    tRef<tFieldDescr> field(dynamic_cast<tFieldDescr*>(fields->GetItem(at)));
    if (!field || !field->IsPhysical()) continue;
    const int32_t id = field->GetId();
    if (std::find(choice.selected.numbers.begin(), choice.selected.numbers.end(), id) !=
        choice.selected.numbers.end())
      continue;
    const std::string name = trimmed_text(field->GetName()).Str();
    const auto place = static_cast<std::ptrdiff_t>(sorted_place(choice.available.labels, name));
    choice.available.labels.insert(choice.available.labels.begin() + place, name);
    choice.available.numbers.insert(choice.available.numbers.begin() + place, id);
    choice.available.kinds.push_back(0);
    combined.insert(combined.begin() + static_cast<std::ptrdiff_t>(sorted_place(combined, name)), name);
  }
  // Each name's place in the combined order: where it returns when moved between the sides.
  auto place_of = [&combined](const std::string& name, std::vector<bool>& taken) {
    for (size_t position = 0; position < combined.size(); ++position)
      if (!taken[position] && combined[position] == name) {
        taken[position] = true;
        return static_cast<int32_t>(position + 1);
      }
    return 0;
  };
  std::vector<bool> taken(combined.size(), false);
  for (const std::string& name : choice.selected.labels)
    choice.selected.order.push_back(place_of(name, taken));
  for (const std::string& name : choice.available.labels)
    choice.available.order.push_back(place_of(name, taken));

  if (!run_pick_dialog(choice)) return false;
  std::string list;
  for (const int32_t id : choice.selected.numbers) list += std::to_string(id) + "|";
  record->PutField(list.c_str(), column);
  pendingText_ = tString(list.c_str());
  if (tBrowserField* kind = EditedKind()) kind->SetEditorText(GetFieldNamesText(pendingText_));
  return true;
}

tString tDataDictBrowserClient::GetFieldNamesText(const tStr& identifierList) {
  std::string list = identifierList.Str();
  if (!list.empty() && list.back() != '|') list += '|';
  const std::vector<int32_t> ids = identifiers_of(list);
  tDataModel* model = GetModel();
  std::string names;
  for (size_t part = 0; part < ids.size(); ++part) {
    tRef<tDescriptor> field(model != nullptr && ids[part] > 0 ? model->GetFieldById(ids[part]) : nullptr);
    if (field) names += column_text(field.Get(), "NAME");
    if (part + 1 < ids.size()) names += ",";
  }
  return tString(names.c_str());
}

tString tDataDictBrowserClient::GetEntityFieldList(int32_t entityId) {
  tDataModel* model = GetModel();
  if (model == nullptr) return tString();
  std::string list;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  for (int32_t at = fields ? fields->First() : -1; at > 0; at = fields->Skip(at, 1)) {
    tRef<tFieldDescr> field(dynamic_cast<tFieldDescr*>(fields->GetItem(at)));
    if (!field || !field->IsPhysical()) continue;
    list += right_aligned(field->GetId(), kIdWidth) + "|" + trimmed_text(field->GetName()).Str() + "|";
  }
  return tString(list.c_str());
}
