#include "dialogs/data_objects_types_dialog.h"

#include <initializer_list>
#include <vector>

#include "agents/edit_dialogs.h"
#include "diagram/document/erd.h"
#include "dialogs/object_type_edit_dialogs.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/main_view.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kObjectText = 32060;     // "Object"
constexpr uint32_t kTableOfText = 32061;    // "Table of"
constexpr uint32_t kArrayText = 32062;      // "Array"
constexpr uint32_t kAttributeText = 32063;  // "Attribute"
constexpr uint32_t kProcedureText = 32064;  // "Procedure"
constexpr uint32_t kFunctionText = 32065;   // "Function"
constexpr uint32_t kDeleteType = 32069;     // "Delete User Defined Type %s ?"
constexpr uint32_t kBodyTitle = 32070;      // "Body Code of Object %s"
constexpr uint32_t kDeleteElement = 32071;  // "Delete element %s ?"
constexpr uint32_t kElementInKey = 32085;   // "Cannot delete attribute %s because it is a part of a PK or FK"
constexpr uint32_t kAttributesInKey = 32088;  // "Cannot delete User Defined Type %s because ..."

enum { kNew = 0, kDelete = 1, kEdit = 2, kBody = 3 };

void move_id(tNumList& ids, int32_t from, int32_t to) {
  const tNumList::tValue value = ids.RemoveAt(from - 1);
  ids.InsertAt(value, to - 1);
}

tDataObjectTypeDescr* type_by_id(tDataModel* model, int32_t id) {
  return dynamic_cast<tDataObjectTypeDescr*>(model->GetDataObjectTypeById(id));
}

tDataObjectTypeElDescr* element_by_id(tDataModel* model, int32_t id) {
  return dynamic_cast<tDataObjectTypeElDescr*>(model->GetDataObjectTypeElById(id));
}

// A flag or code field written only when it differs from the stored text.
void put_if_changed(tDescriptor* record, const char* field, const tStr& value) {
  if (!(tString(object_text(record, field)) == tString(value))) put_field_text(record, field, value);
}

void put_if_changed(tDescriptor* record, const char* field, int32_t value) {
  if (object_long(record, field) != value) put_field_long(record, field, value);
}

const char* flag_text(bool on) {
  return on ? "T" : "F";
}

// One column of a list's header: its title and width in average characters.
struct tColumn {
  const char* title;
  int32_t width;
};

// A header list over a movable list inside a group box, at the group's dialog units, its handlers
// bound to the dialog.
tSortableListBox* make_movable_list(tDataObjectsTypesDialog* dialog, tWindow* group, const tRect& units,
                                    std::initializer_list<tColumn> columns, tHandler selected,
                                    tHandler doubleClicked, tMoveHandler moved, tHeaderList*& header) {
  auto* list = new tSortableListBox(tRect{0, 0, 10, 10}, dialog, false, true, false, true);
  list->AddRef();
  header = new tHeaderList(dialog->DialogUnitsRectToArea(units), group, list, nullptr);
  for (const tColumn& column : columns) header->AddColumn(column.title, column.width);
  header->SyncColumns(false);
  header->Show();
  list->SetHandlers(dialog, selected, doubleClicked, 0);
  list->SetCompareHandler(dialog, moved);
  return list;
}

// What the element dialog gives back after O&K.
struct tElementValues {
  int32_t category = kElemAttribute;
  tString name;
  int32_t typeRef = 0;
  int32_t length = 0;
  int32_t decimals = 0;
  bool ref = false;
  tString spec;
  bool member = false;
};

// What the type dialog gives back after O&K.
struct tTypeValues {
  tString name;
  int32_t category = kObjTypeObject;
  int32_t arraySize = 0;
  tString owner;
};

// Runs the type dialog on the type (null: a new one); false when it was cancelled.
bool run_type_dialog(tDataObjectsTypesDialog* owner, tDataModel* model, tDataObjectTypeDescr* type,
                     tTypeValues& values) {
  tRef<tDotEditDialog> dialog(new tDotEditDialog(owner, model, type));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) values.name = dialog->GetValues(values.category, values.arraySize, values.owner);
  dialog->Kill();
  return accepted;
}

tElementValues element_values(tDotElementEditDialog& dialog) {
  tElementValues values;
  values.category = dialog.GetValues(values.name, values.typeRef, values.length, values.decimals, values.ref,
                                     values.spec, values.member);
  return values;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared services

tTmpStr data_type_text(tDataModel* model, int32_t typeId, bool isObject, int32_t length, int32_t decimals) {
  if (isObject) {
    tRef<tDescriptor> type(model->GetDataObjectTypeById(typeId));
    return type ? object_text(type.Get(), "NAME") : tTmpStr();
  }
  const tTypeObj* type = tBaseDomainsDescr::FindType(typeId);
  if (type == nullptr) return tTmpStr();
  // The type's SQL name: this build's TYPE column holds the one-letter storage class.
  tString text(type->sqlName.IsEmpty() ? type->name : type->sqlName);
  if (type->lenEditable != 0) {
    text += "(";
    text += tString(static_cast<long>(length));
    if (type->decEditable != 0) {
      text += ",";
      text += tString(static_cast<long>(decimals));
    }
    text += ")";
  }
  return tTmpStr(text);
}

int32_t elements_use(tDataModel* model, const tNumList& elementIds, bool checkFields, bool prefix) {
  tWaitCursor wait;
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  return types != nullptr ? types->FindElementUse(elementIds, checkFields, prefix, 0) : 0;
}

int32_t element_use(tDataModel* model, int32_t elementId, bool checkFields, bool prefix) {
  tNumList ids(true);
  ids.Push(elementId);
  return elements_use(model, ids, checkFields, prefix);
}

bool propagate_to_foreign_keys(tDataModel* model, tDataObjectTypeElDescr* attribute, int32_t typeRef,
                               int32_t length, int32_t decimals) {
  tWaitCursor wait;
  tTableDescr* table = model->GetUniFieldsDescr();
  if (table == nullptr || attribute == nullptr) return false;
  const int32_t elementId = attribute->GetIdentifier();
  const int32_t currentType = attribute->GetTypeId();
  const int32_t currentLen = attribute->GetLen();
  const int32_t currentDec = attribute->GetDec();
  // An attribute retyped to a data object type leaves the inheriting fields' base types alone.
  const bool baseType = !is_object_type_ref(typeRef);
  std::vector<int32_t> fieldIds;
  tRef<tTableDescr> links(new tTableDescr(table));
  links->SelectTag("");
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tRecordDescr> link(new tRecordDescr(links.Get(), record));
    bool last = false;
    if (attr_path_holds(object_text(link.Get(), "OBJ_ATTR"), elementId, last) && last)
      fieldIds.push_back(object_long(link.Get(), "I_FIELD"));
  }
  bool changed = false;
  tDataModelAgent* agent = model->GetAgent();
  for (int32_t fieldId : fieldIds) {
    tRef<tDescriptor> record(model->GetFieldById(fieldId));
    auto* field = dynamic_cast<tFieldDescr*>(record.Get());
    if (field == nullptr || object_flag(field, "IS_OBJECT")) continue;
    bool touched = false;
    const int32_t domain = object_long(field, "I_DOMAIN");
    if (baseType && domain == currentType && domain != typeRef) {
      field->ApplyDomain(typeRef);
      put_field_long(field, "I_DOMAIN", typeRef);
      touched = true;
    }
    const int32_t newType = baseType ? typeRef : object_long(field, "I_DOMAIN");
    if (object_long(field, "LEN") == currentLen && currentLen != length &&
        tBaseDomainsDescr::IsTypeLenEditable(newType)) {
      put_field_long(field, "LEN", length);
      touched = true;
    }
    if (object_long(field, "DEC") == currentDec && currentDec != decimals &&
        tBaseDomainsDescr::IsTypeDecEditable(newType)) {
      put_field_long(field, "DEC", decimals);
      touched = true;
    }
    if (!touched) continue;
    field->Flush();
    changed = true;
    if (agent != nullptr) agent->OnEntityChanged(object_long(field, "I_ENTITY"));
  }
  return changed;
}

// ---------------------------------------------------------------------------------------------
// tDataObjectsTypesDialog

tDataObjectsTypesDialog::tDataObjectsTypesDialog(tWindow* parent, tDataModel* model, tErd* diagram,
                                                 int32_t typeId)
    : tDialog(tRect{33, 23, 413, 209}, parent), model_(model), diagram_(diagram) {
  model_->AddRef();
  if (diagram_ != nullptr) diagram_->AddRef();
  SetText("User Defined Types");
  SetHelpTopic(kHelpTopic);

  tDialogControls make(this);
  using D = tDataObjectsTypesDialog;
  tGroupBox* types = make.Group(7, 7, 399, 97, tResStr(IDS_TYPE_UDT));
  typeList_ = make_movable_list(this, types, tRect{7, 11, 328, 79},
                                {{"Name", 32}, {"Category", 35}, {"Varray Size", 20}},
                                make_handler(&D::OnTypeSelected), make_handler(&D::OnEditType),
                                make_move_handler(&D::OnTypeMoved), typeHeader_);
  typeButtons_[kNew] = make.Push(349, 18, 50, 14, "New...", make_handler(&D::OnNewType));
  typeButtons_[kDelete] = make.Push(349, 39, 50, 14, "Delete", make_handler(&D::OnDeleteType));
  typeButtons_[kEdit] = make.Push(349, 60, 50, 14, "Edit...", make_handler(&D::OnEditType));
  typeButtons_[kBody] = make.Push(349, 83, 50, 14, "Body...", make_handler(&D::OnBody));
  make.EndGroup();

  tGroupBox* elements = make.Group(7, 108, 399, 73, "Elements");
  elementList_ =
      make_movable_list(this, elements, tRect{7, 11, 328, 55},
                        {{"Name", 32}, {"Category", 17}, {"Static", 7}, {"Ref", 6}, {"Data Type", 20}},
                        make_handler(&D::OnElementSelected), make_handler(&D::OnEditElement),
                        make_move_handler(&D::OnElementMoved), elementHeader_);
  elementButtons_[kNew] = make.Push(349, 119, 50, 14, "New...", make_handler(&D::OnNewElement));
  elementButtons_[kDelete] = make.Push(349, 140, 50, 14, "Delete", make_handler(&D::OnDeleteElement));
  elementButtons_[kEdit] = make.Push(349, 160, 50, 14, "Edit...", make_handler(&D::OnEditElement));
  make.EndGroup();

  close_ = make.Push(302, 188, 50, 14, "&Close", make_handler(&tDataObjectsTypesDialog::OnClose));
  close_->SetDefault(true);
  make.Help(356, 188, 50, 14);

  int32_t selection = 0;
  tRef<tDataObjectsTypeDescr> ordered(new tDataObjectsTypeDescr(model_, true));
  typeList_->SetRedraw(false);
  for (int32_t record = ordered->First(); record > 0; record = ordered->Skip(record, 1)) {
    tRef<tDataObjectTypeDescr> type(new tDataObjectTypeDescr(model_, record));
    typeList_->AddString(GetTypeRowText(type.Get()));
    typeIds_.Push(type->GetIdentifier());
    if (typeId != 0 && type->GetIdentifier() == typeId) selection = typeIds_.Count();
  }
  typeList_->SetRedraw(true);
  if (selection == 0 && typeIds_.Count() > 0) selection = 1;
  typeList_->SetSelection(selection);
  typeList_->SetFocus();
  UpdateAll();
  if (parent != nullptr) CenterInParent();
}

tDataObjectsTypesDialog::~tDataObjectsTypesDialog() {
  if (diagram_ != nullptr) diagram_->Release();
  model_->Release();
}

void tDataObjectsTypesDialog::Cleanup() {
  for (tSortableListBox** list : {&typeList_, &elementList_}) {
    if (*list == nullptr) continue;
    (*list)->SetHandlers(nullptr, nullptr, nullptr, 0);
    (*list)->SetCompareHandler(nullptr, nullptr);
    (*list)->Release();
    *list = nullptr;
  }
  tDialog::Cleanup();
}

tTmpStr tDataObjectsTypesDialog::GetTypeRowText(tDataObjectTypeDescr* type) {
  static constexpr uint32_t kCategories[] = {kObjectText, kArrayText, kTableOfText};
  const int32_t category = type->GetObjType();
  tString text(type->GetName());
  text += "\t";
  text += tResStr(kCategories[category - 1]);
  text += "\t";
  if (category == kObjTypeArray) text += tString(static_cast<long>(type->GetArraySize()));
  return tTmpStr(text);
}

tTmpStr tDataObjectsTypesDialog::GetElementRowText(tDataObjectTypeElDescr* element) {
  static constexpr uint32_t kCategories[] = {kAttributeText, kProcedureText, kFunctionText};
  const int32_t category = element->GetElemType();
  tString text(element->GetName());
  text += "\t";
  text += tResStr(kCategories[category - 1]);
  text += "\t";
  if (category != kElemAttribute && !element->IsMember()) text += "*";
  text += "\t";
  if (category == kElemAttribute) {
    if (element->IsRef()) text += "*";
    text += "\t";
    text += data_type_text(model_, element->GetTypeId(), element->IsObject(), element->GetLen(),
                           element->GetDec());
  } else {
    text += "\t";
  }
  return tTmpStr(text);
}

tTmpStr tDataObjectsTypesDialog::GetCollectionRowText(tDataObjectTypeDescr* type) {
  tString text(type->GetName());
  text += "\t";
  text += tResStr(type->GetObjType() == kObjTypeArray ? kArrayText : kTableOfText);
  text += "\t\t\t";
  text += data_type_text(model_, type->GetTypeId(), type->IsObject(), type->GetLen(), type->GetDec());
  return tTmpStr(text);
}

tDataObjectTypeDescr* tDataObjectsTypesDialog::SelectedType() {
  const int32_t position = typeList_->GetSelection();
  if (position < 1 || position > typeIds_.Count()) return nullptr;
  return type_by_id(model_, static_cast<int32_t>(typeIds_.Get(position - 1)));
}

void tDataObjectsTypesDialog::UpdateAll() {
  elementList_->SetRedraw(false);
  elementList_->Clear();
  elementIds_.Clear();
  tRef<tDataObjectTypeDescr> type(SelectedType());
  if (type && type->GetObjType() == kObjTypeObject) {
    tRef<tDataObjectsTypeElDescr> elements(model_->NewObjectTypeElsDescr(type->GetIdentifier()));
    for (int32_t record = elements ? elements->First() : -1; record > 0;
         record = elements->NextElement(record)) {
      tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model_, record));
      elementList_->AddString(GetElementRowText(element.Get()));
      elementIds_.Push(element->GetIdentifier());
    }
  } else if (type) {
    elementList_->AddString(GetCollectionRowText(type.Get()));
    elementIds_.Push(0);
  }
  elementList_->SetRedraw(true);
  if (elementList_->GetCount() > 0) elementList_->SetSelection(1);
  const bool selected = static_cast<bool>(type);
  typeButtons_[kNew]->Enable(true);
  typeButtons_[kDelete]->Enable(selected);
  typeButtons_[kEdit]->Enable(selected);
  typeButtons_[kBody]->Enable(true);
  UpdateElementButtons();
}

void tDataObjectsTypesDialog::UpdateElementButtons() {
  tRef<tDataObjectTypeDescr> type(SelectedType());
  const bool object = type && type->GetObjType() == kObjTypeObject;
  const bool element = elementList_->GetSelection() > 0;
  elementButtons_[kNew]->Enable(object);
  elementButtons_[kDelete]->Enable(element && object);
  elementButtons_[kEdit]->Enable(element && type);
}

bool tDataObjectsTypesDialog::OnTypeSelected(tClassX*, int32_t) {
  UpdateAll();
  return true;
}

bool tDataObjectsTypesDialog::OnElementSelected(tClassX*, int32_t) {
  UpdateElementButtons();
  return true;
}

void tDataObjectsTypesDialog::StoreType(tDataObjectTypeDescr* type, const tStr& name, int32_t category,
                                        int32_t arraySize, const tStr& owner) {
  static constexpr const char* kCodes[] = {"O", "A", "T"};
  put_field_text(type, "OBJ_TYPE", kCodes[category - 1]);
  if (!(tString(type->GetName()) == tString(tString(name).Trim()))) put_field_text(type, "NAME", name);
  put_if_changed(type, "OWNER", tString(tString(owner).Trim()));
  if (category != kObjTypeObject && type->GetTypeId() == 0) {
    const int32_t base = tBaseDomainsDescr::GetDefaultTypeId(model_->GetSetting("DBMS"));
    tRef<tDescriptor> record(base > 0 ? model_->GetDomainById(base) : nullptr);
    if (auto* domain = dynamic_cast<tDomainDescr*>(record.Get())) {
      put_field_long(type, "I_TYPE", base);
      put_field_text(type, "IS_OBJECT", "F");
      put_field_long(type, "LEN", domain->GetLen());
      put_field_long(type, "DEC", domain->GetDec());
    }
  }
  put_field_long(type, "ARRAY_SIZE", category == kObjTypeArray ? arraySize : 0);
  type->Flush();
}

bool tDataObjectsTypesDialog::OnNewType(tClassX*, int32_t) {
  tTypeValues values;
  if (!run_type_dialog(this, model_, nullptr, values)) return true;
  tDataObjectsTypeDescr* types = model_->GetDataObjectsTypeDescr();
  const int32_t record = types != nullptr ? types->Append() : -1;
  if (record <= 0) return true;
  tRef<tDataObjectTypeDescr> type(new tDataObjectTypeDescr(model_, record));
  StoreType(type.Get(), values.name, values.category, values.arraySize, values.owner);
  typeList_->AddString(GetTypeRowText(type.Get()));
  typeIds_.Push(type->GetIdentifier());
  typeList_->SetSelection(typeList_->GetCount());
  UpdateAll();
  return true;
}

bool tDataObjectsTypesDialog::OnEditType(tClassX*, int32_t) {
  tRef<tDataObjectTypeDescr> type(SelectedType());
  if (!type) return true;
  tTypeValues values;
  if (!run_type_dialog(this, model_, type.Get(), values)) return true;
  const tString oldName = type->GetName();
  const int32_t oldSize = type->GetArraySize();
  StoreType(type.Get(), values.name, values.category, values.arraySize, values.owner);
  const bool renamed = !(tString(type->GetName()) == oldName);
  if (renamed || type->GetArraySize() != oldSize) {
    const int32_t position = typeList_->GetSelection();
    typeList_->DeleteItem(position);
    typeIds_.RemoveAt(position - 1);
    typeList_->AddString(GetTypeRowText(type.Get()));
    typeIds_.Push(type->GetIdentifier());
    typeList_->SetSelection(typeList_->GetCount());
    UpdateAll();
  }
  if (renamed) {
    tRef<tEntityFieldsDescr> users(model_->NewDomainFieldsDescr(type->GetIdentifier()));
    for (int32_t record = users ? users->First() : -1; record > 0; record = users->Skip(record, 1)) {
      tRef<tRecordDescr> field(new tRecordDescr(users.Get(), record));
      if (object_flag(field.Get(), "IS_OBJECT")) QueueEntity(object_long(field.Get(), "I_ENTITY"));
    }
  }
  return true;
}

bool tDataObjectsTypesDialog::OnDeleteType(tClassX*, int32_t) {
  tRef<tDataObjectTypeDescr> type(SelectedType());
  if (!type) return true;
  const tString name = type->GetName();
  if (!ask_with_name(kDeleteType, name)) return true;
  tNumList attributes(true);
  if (type->GetObjType() == kObjTypeObject) {
    tRef<tDataObjectsTypeElDescr> elements(model_->NewObjectTypeElsDescr(type->GetIdentifier()));
    for (int32_t record = elements ? elements->First() : -1; record > 0;
         record = elements->NextElement(record)) {
      tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model_, record));
      if (element->GetElemType() == kElemAttribute) attributes.Push(element->GetIdentifier());
    }
    if (attributes.Count() > 0 && GetElementsUse(attributes, true, false) == 1) {
      inform_with_name(kAttributesInKey, name);
      return true;
    }
  }
  // The replacement is chosen before anything is deleted, so that a cancelled choice leaves the
  // indexes with the members that use the type's attributes.
  const int32_t replacement = type->ReassignUsers();
  if (replacement < 0) return true;
  if (replacement > 0) {
    bool changed = false;
    type->RetypeFields(replacement, changed);
    if (changed) entitiesChanged_ = true;
  }
  if (attributes.Count() > 0) RemoveElementsFromIndexes(attributes);
  tDataObjectsTypeDescr* types = model_->GetDataObjectsTypeDescr();
  const int32_t record = type->Record();
  type.Reset(nullptr);
  if (types == nullptr || !types->DeleteAt(record)) return true;
  RemoveRow(typeList_, typeIds_, typeList_->GetSelection());
  UpdateAll();
  return true;
}

bool tDataObjectsTypesDialog::OnBody(tClassX*, int32_t) {
  tRef<tDataObjectTypeDescr> type(SelectedType());
  if (!type) return true;
  tString title;
  format_res_string(title, kBodyTitle, tString(type->GetName()).Str());
  tMainView* view = main_view();
  const bool highlight = view == nullptr || view->ReadIniBool("SYNTAX_HIGHLIGHT", true);
  const tRect area = view != nullptr ? view->GetEditWindowArea()
                                     : tRect{tTextWindow::kCentred, tTextWindow::kCentred, 500, 300};
  tRef<tTextWindow> window(new tTextWindow(view != nullptr ? view->AsView() : nullptr, title, area, false,
                                           false, true, !highlight,
                                           highlight ? model_->GetSourceDoc(false) : nullptr));
  const tString code = type->GetCode();
  window->AppendText(code);
  const bool kept = window->ExecuteModal(false);
  if (view != nullptr) view->SetEditWindowArea(window->GetOuterArea());
  const tString text = window->GetText();
  window->Kill();
  if (kept && !(text == code)) {
    put_field_text(type.Get(), "CODE", text);
    type->Flush();
  }
  return true;
}

void tDataObjectsTypesDialog::StoreElement(tDataObjectTypeElDescr* element, const tStr& name,
                                           int32_t category, int32_t typeRef, int32_t length,
                                           int32_t decimals, const tStr& spec, bool member, bool ref) {
  static constexpr const char* kCodes[] = {"A", "P", "F"};
  const int32_t id = element->GetIdentifier();
  put_field_text(element, "ELEM_TYPE", kCodes[category - 1]);
  if (!(tString(element->GetName()) == tString(tString(name).Trim()))) {
    if (category == kElemAttribute) {
      RemoveElementFromIndexes(id);
      MarkForeignKeyEntitiesChanged(id);
    }
    put_field_text(element, "NAME", name);
  }
  if (category == kElemAttribute) {
    const bool isObject = is_object_type_ref(typeRef);
    const int32_t typeId = isObject ? object_type_ref_to_id(typeRef) : typeRef;
    if (element->IsObject() && typeId != element->GetTypeId()) RemoveElementFromIndexes(id);
    if (isObject != element->IsObject() || typeId != element->GetTypeId()) {
      put_field_text(element, "IS_OBJECT", flag_text(isObject));
      put_field_long(element, "I_TYPE", typeId);
    }
    put_if_changed(element, "LEN", length);
    put_if_changed(element, "DEC", decimals);
    if (ref != element->IsRef()) put_field_text(element, "REF", flag_text(ref));
  } else {
    put_if_changed(element, "SPEC", spec);
    if (member != element->IsMember()) put_field_text(element, "MEMBER", flag_text(member));
  }
  element->Flush();
}

bool tDataObjectsTypesDialog::OnNewElement(tClassX*, int32_t) {
  tRef<tDataObjectTypeDescr> type(SelectedType());
  if (type && type->GetObjType() == kObjTypeObject) {
    tRef<tDotElementEditDialog> dialog(new tDotElementEditDialog(this, model_, type.Get(), this, nullptr));
    if (dialog->Execute(false) == 1) {
      const tElementValues v = element_values(*dialog);
      tRef<tDataObjectsTypeElDescr> elements(model_->NewObjectTypeElsDescr(type->GetIdentifier()));
      const int32_t record = elements ? elements->Append() : -1;
      if (record > 0) {
        tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model_, record));
        StoreElement(element.Get(), v.name, v.category, v.typeRef, v.length, v.decimals, v.spec, v.member,
                     v.ref);
        elementList_->AddString(GetElementRowText(element.Get()));
        elementIds_.Push(element->GetIdentifier());
        elementList_->SetSelection(elementList_->GetCount());
      }
    }
    dialog->Kill();
  }
  UpdateElementButtons();
  return true;
}

bool tDataObjectsTypesDialog::OnEditElement(tClassX*, int32_t) {
  tRef<tDataObjectTypeDescr> type(SelectedType());
  const int32_t position = elementList_->GetSelection();
  if (!type || position < 1 || position > elementIds_.Count()) return true;
  const int32_t id = static_cast<int32_t>(elementIds_.Get(position - 1));
  tRef<tDataObjectTypeElDescr> element(id != 0 ? element_by_id(model_, id) : nullptr);
  if (id != 0 && !element) return true;
  tRef<tDotElementEditDialog> dialog(
      new tDotElementEditDialog(this, model_, type.Get(), this, element.Get()));
  if (dialog->Execute(false) != 1) {
    dialog->Kill();
    return true;
  }
  const tElementValues v = element_values(*dialog);
  dialog->Kill();
  tString row;
  if (element) {
    StoreElement(element.Get(), v.name, v.category, v.typeRef, v.length, v.decimals, v.spec, v.member, v.ref);
    row = GetElementRowText(element.Get());
  } else {
    const bool isObject = is_object_type_ref(v.typeRef);
    const int32_t typeId = isObject ? object_type_ref_to_id(v.typeRef) : v.typeRef;
    if (isObject != type->IsObject() || typeId != type->GetTypeId()) {
      put_field_text(type.Get(), "IS_OBJECT", flag_text(isObject));
      put_field_long(type.Get(), "I_TYPE", typeId);
    }
    put_if_changed(type.Get(), "LEN", v.length);
    put_if_changed(type.Get(), "DEC", v.decimals);
    type->Flush();
    row = GetCollectionRowText(type.Get());
  }
  elementList_->DeleteItem(position);
  elementList_->AddString(row, position);
  elementList_->SetSelection(position);
  UpdateElementButtons();
  return true;
}

bool tDataObjectsTypesDialog::OnDeleteElement(tClassX*, int32_t) {
  const int32_t position = elementList_->GetSelection();
  if (position < 1 || position > elementIds_.Count()) return true;
  const int32_t id = static_cast<int32_t>(elementIds_.Get(position - 1));
  tRef<tDataObjectTypeElDescr> element(id != 0 ? element_by_id(model_, id) : nullptr);
  if (!element) return true;
  const tString name = element->GetName();
  if (!ask_with_name(kDeleteElement, name)) return true;
  if (GetElementUse(id, true, false) == 1) {
    inform_with_name(kElementInKey, name);
    return true;
  }
  RemoveElementFromIndexes(id);
  const int32_t record = element->Record();
  element.Reset(nullptr);
  tDataObjectsTypeElDescr* elements = model_->GetDataObjectsTypeElDescr();
  if (elements == nullptr || !elements->DeleteAt(record)) return true;
  RemoveRow(elementList_, elementIds_, position);
  UpdateElementButtons();
  return true;
}

bool tDataObjectsTypesDialog::OnClose(tClassX*, int32_t) {
  if (orderChanged_) {
    for (int32_t index = 0; index < typeIds_.Count(); ++index) {
      tRef<tDataObjectTypeDescr> type(type_by_id(model_, static_cast<int32_t>(typeIds_.Get(index))));
      if (!type) continue;
      put_if_changed(type.Get(), "NUMBER", index + 1);
      type->Flush();
    }
  }
  if (entitiesChanged_)
    if (tDataModelAgent* agent = model_->GetAgent()) agent->ApplyChanges();
  Accept();
  return true;
}

void tDataObjectsTypesDialog::OnTypeMoved(tSortableListBox*, tListMove& move) {
  if (move.from == move.to || move.from < 1 || move.to < 1) return;
  move_id(typeIds_, move.from, move.to);
  orderChanged_ = true;
}

void tDataObjectsTypesDialog::OnElementMoved(tSortableListBox*, tListMove& move) {
  if (move.from == move.to || move.from < 1 || move.to < 1) return;
  move_id(elementIds_, move.from, move.to);
  RenumberElements();
}

void tDataObjectsTypesDialog::RenumberElements() {
  int32_t number = 0;
  for (int32_t index = 0; index < elementIds_.Count(); ++index) {
    const auto id = static_cast<int32_t>(elementIds_.Get(index));
    if (id == 0) continue;
    ++number;
    tRef<tDataObjectTypeElDescr> element(element_by_id(model_, id));
    if (!element) continue;
    put_if_changed(element.Get(), "NUMBER", number);
    element->Flush();
  }
}

void tDataObjectsTypesDialog::PropagateToForeignKeys(tDataObjectTypeElDescr* attribute, int32_t typeRef,
                                                     int32_t length, int32_t decimals) {
  if (propagate_to_foreign_keys(model_, attribute, typeRef, length, decimals)) entitiesChanged_ = true;
}

int32_t tDataObjectsTypesDialog::GetElementUse(int32_t elementId, bool checkFields, bool prefix) {
  return element_use(model_, elementId, checkFields, prefix);
}

int32_t tDataObjectsTypesDialog::GetElementsUse(const tNumList& elementIds, bool checkFields, bool prefix) {
  return elements_use(model_, elementIds, checkFields, prefix);
}

void tDataObjectsTypesDialog::RemoveElementsFromIndexes(const tNumList& elementIds) {
  if (tDataObjectsTypeDescr* types = model_->GetDataObjectsTypeDescr())
    types->RemoveElementsFromIndexes(elementIds, true, 0);
}

void tDataObjectsTypesDialog::RemoveElementFromIndexes(int32_t elementId) {
  tNumList ids(true);
  ids.Push(elementId);
  RemoveElementsFromIndexes(ids);
}

void tDataObjectsTypesDialog::MarkForeignKeyEntitiesChanged(int32_t elementId) {
  tWaitCursor wait;
  tTableDescr* table = model_->GetUniFieldsDescr();
  if (table == nullptr) return;
  tRef<tTableDescr> links(new tTableDescr(table));
  links->SelectTag("");
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tRecordDescr> link(new tRecordDescr(links.Get(), record));
    bool last = false;
    if (!attr_path_holds(object_text(link.Get(), "OBJ_ATTR"), elementId, last)) continue;
    tRef<tDescriptor> field(model_->GetFieldById(object_long(link.Get(), "I_FIELD")));
    if (field) QueueEntity(object_long(field.Get(), "I_ENTITY"));
  }
}

void tDataObjectsTypesDialog::QueueEntity(int32_t entityId) {
  if (tDataModelAgent* agent = model_->GetAgent()) agent->OnEntityChanged(entityId);
  entitiesChanged_ = true;
}

void tDataObjectsTypesDialog::RemoveRow(tSortableListBox* list, tNumList& ids, int32_t position) {
  if (position < 1) return;
  list->DeleteItem(position);
  ids.RemoveAt(position - 1);
  list->SetSelection(selection_after_removal(position, list->GetCount()));
}

int32_t run_data_objects_types_dialog(tWindow* parent, tDataModel* model, tErd* diagram, int32_t typeId) {
  if (model == nullptr) return 0;
  tRef<tDataObjectsTypesDialog> dialog(new tDataObjectsTypesDialog(parent, model, diagram, typeId));
  return dialog->Execute(true);
}

tObjectTypesDialog* data_objects_types_runner() {
  class tRunner : public tObjectTypesDialog {
   public:
    int32_t Run(tDataModel* model, tErd* diagram, int32_t typeId) override {
      tMainView* view = main_view();
      return run_data_objects_types_dialog(view != nullptr ? view->AsView() : nullptr, model, diagram,
                                           typeId);
    }
  };
  static tRunner runner;
  return &runner;
}
