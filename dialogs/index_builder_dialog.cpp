/*
 * Edits one index: which columns it has, their order, the conversions applied to each, and its
 * primary and foreign marks. run_index_builder constructs the dialog, then calls Load, Execute
 * and, on OK, Store. Load turns the entity's fields into candidates in available_ and puts those
 * that are members into columns_; both lists share the same column objects, so settings survive a
 * move between them. ShowColumn copies a column's element into the controls, StoreColumn copies
 * them back, and BuildExpression rebuilds the key text from all elements. That text in the
 * expression line is what OnOk checks and Store writes; the dictionary rows are untouched until
 * Store.
 */
#include "dialogs/index_builder_dialog.h"

#include <algorithm>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/index_parser.h"
#include "resources/res_ids.h"

namespace {

// The dialog's area in dialog units, and the bottom edge of the available columns' list inside
// its group (the index columns' list reaches down to it once "Descending Order" goes).
constexpr tRect kDialogUnits{68, 30, 461, 246};
// Top plus height of the available columns' list, in units inside its group: 137.
constexpr int32_t kListBottom = 11 + 126;

bool is_numeric_letter(char type) {
  return type == 'B' || type == 'F' || type == 'I' || type == 'N' || type == 'Y';
}

// Both letters get the date controls, but their defaults in ShowColumn differ: Dtos for D, Ttoc
// for T.
bool is_date_letter(char type) {
  return type == 'D' || type == 'T';
}

bool is_text_letter(char type) {
  return type == 'C' || type == 'M';
}

// A typed number: a leading, optionally signed decimal number after blanks; anything else is 0.
// Digits beyond what fits stop the number rather than overflow it.
int32_t typed_number(const tString& text) {
  const char* at = text.Str();
  while (*at == ' ' || *at == '\t') ++at;
  bool negative = false;
  // The sign is consumed in either case; only a minus changes the result, so "+12" and "12" are
  // the same.
  if (*at == '+' || *at == '-') negative = *at++ == '-';
  // The limit is tested before a digit is added, so at most nine significant digits are taken and
  // the largest result is 999999999, which fits. "12345678901" gives 123456789, "12abc" gives 12.
  int64_t value = 0;
  while (*at >= '0' && *at <= '9' && value < 100000000) value = value * 10 + (*at++ - '0');
  return static_cast<int32_t>(negative ? -value : value);
}

// This and the next three helpers accept null, because the conversion controls and the "Descending
// Order" box may have been removed from the dialog.
tString text_of(tWindow* control) {
  return control != nullptr ? control->GetText() : tString();
}

bool checked(tButton* button) {
  return button != nullptr && button->GetCheck();
}

void set_check(tButton* button, bool on) {
  if (button != nullptr) button->SetCheck(on);
}

void enable(tWindow* control, bool on) {
  if (control != nullptr) control->Enable(on);
}

// Zero is shown as an empty field; typed_number reads an empty field as 0, so the value survives
// the way back.
tString number_or_empty(bool shown, int32_t value) {
  return shown && value != 0 ? tString(static_cast<long>(value)) : tString();
}

// Writes only when the stored value (trimmed) differs from the new one (trimmed), so that an
// unchanged dialog leaves the rows as they were.
bool put_text_if_changed(tDescriptor* row, const char* name, const tStr& value) {
  // A missing row counts as a failure, an unchanged value as success, so callers can add the
  // results up with &=.
  if (row == nullptr) return false;
  if (tString(field_text(row, name)) == tString(tString(value).Trim())) return true;
  return put_field_text(row, name, value);
}

bool put_long_if_changed(tDescriptor* row, const char* name, int32_t value) {
  if (row == nullptr) return false;
  if (field_long(row, name) == value) return true;
  return put_field_long(row, name, value);
}

// The column's position in a list of columns, from 1; 0 when it is not there.
int32_t position_in(const std::vector<std::shared_ptr<tIndexBuilderColumn>>& columns,
                    const tIndexBuilderColumn* column) {
  // Compares addresses, not fields: the same column object stands in available_ and columns_,
  // which makes a position in one list findable from the other.
  for (size_t at = 0; at < columns.size(); ++at)
    if (columns[at].get() == column) return static_cast<int32_t>(at + 1);
  return 0;
}

// Moves a window left by some pixels and narrows it by others, in its parent.
void shift_window(tWindow* window, int32_t left, int32_t narrower) {
  if (window == nullptr) return;
  tRect area = window->GetAreaInParent();
  area.x -= left;
  area.width -= narrower;
  window->SetArea(area);
}

}  // namespace

tIndexBuilderDialog::tIndexBuilderDialog(tWindow* parent, tDataModel* model)
    : tDialog(kDialogUnits, parent), model_(model) {
  // The count is held for the life of the dialog, since OnOk looks the index up in this model; the
  // destructor gives it back.
  if (model_ != nullptr) model_->AddRef();
  SetText(tStr("Index Constructor"));
  tDialogControls make(this);

  // Positions are the classic layout's; labels and check boxes get the room up to the next
  // control, a little more than it gave them, since this toolkit's font runs wider.
  infoGroup_ = make.Group(7, 7, 447, 59, tStr("Index Info"));
  make.EndGroup();
  // Labels and check boxes are made as children of their group, with positions counted from the
  // group, not from the dialog.
  auto label = [this](tGroupBox* group, int32_t x, int32_t y, int32_t width, const char* text) {
    auto* box = new tTextBox(InGroup(x, y, width, 8), group);
    box->SetText(tStr(text));
    return box;
  };
  auto check = [this](tGroupBox* group, int32_t x, int32_t y, int32_t width, int32_t height, const char* text,
                      tHandler handler, int32_t value) {
    auto* box = new tCheckBox(InGroup(x, y, width, height), group, true);
    box->SetText(tStr(text));
    if (handler != nullptr) box->SetHandler(this, handler, value);
    return box;
  };
  label(infoGroup_, 6, 11, 33, "Entity:");
  entityText_ = label(infoGroup_, 58, 11, 300, "");
  primaryBox_ = check(infoGroup_, 372, 11, 70, 10, "Primary Index",
                      make_handler(&tIndexBuilderDialog::OnPrimaryClicked), 0);
  label(infoGroup_, 6, 24, 51, "Relationship: ");
  relationText_ = label(infoGroup_, 58, 24, 300, "");
  foreignBox_ = check(infoGroup_, 372, 24, 70, 10, "Foreign Index",
                      make_handler(&tIndexBuilderDialog::OnForeignClicked), 0);
  label(infoGroup_, 5, 42, 46, "Expression:");
  expression_ = new tEditLine(InGroup(52, 39, 388, 13), infoGroup_);
  // The key is only ever built from the columns. GetExpression reads this control, so its text
  // must follow each change of a column or of the order.
  expression_->SetReadOnly(true);

  availableGroup_ = make.Group(7, 73, 104, 145, tStr("Available Columns"));
  make.EndGroup();
  availableList_ = new tListBox(InGroup(7, 11, 90, 126), availableGroup_);
  // A double click adds just as ">" does, and in the other list it removes as "<" does; both
  // handlers therefore check the button's state themselves.
  availableList_->SetHandlers(this, make_handler(&tIndexBuilderDialog::OnAvailableSelected),
                              make_handler(&tIndexBuilderDialog::OnAdd), 0);

  addButton_ = make.Push(118, 114, 15, 14, tStr(">"), make_handler(&tIndexBuilderDialog::OnAdd));
  removeButton_ = make.Push(118, 148, 15, 14, tStr("<"), make_handler(&tIndexBuilderDialog::OnRemove));

  columnsGroup_ = make.Group(140, 73, 104, 145, tStr("Index Columns"));
  make.EndGroup();
  // The reorderable list stands where a plain list box would.
  indexList_ = new tSortableListBox(InGroup(7, 11, 90, 111), columnsGroup_);
  indexList_->SetHandlers(this, make_handler(&tIndexBuilderDialog::OnColumnSelected),
                          make_handler(&tIndexBuilderDialog::OnRemove), 0);
  indexList_->SetCompareHandler(this, make_move_handler(&tIndexBuilderDialog::OnColumnMoved));
  descending_ = check(columnsGroup_, 7, 128, 75, 10, "Descending Order",
                      make_handler(&tIndexBuilderDialog::OnConversionChanged), 0);

  BuildConversionControls();

  okButton_ = make.OkCancelHelp(296, 225, 50, 54, make_handler(&tIndexBuilderDialog::OnOk));
  // The row's other two buttons follow the default one in the dialog's children.
  for (int32_t position = 1; position <= GetChildCount(); ++position) {
    auto* button = dynamic_cast<tPushButton*>(GetChild(position));
    // OkCancelHelp returns only the default button. The other two are found by their captions, so
    // these texts must stay equal to those it gives them; RemoveConversionControls needs both to
    // move them.
    if (button == nullptr || button == okButton_ || button == addButton_ || button == removeButton_) continue;
    if (button->GetText() == tStr("Cancel")) cancelButton_ = button;
    if (button->GetText() == tStr("&Help")) helpButton_ = button;
  }
  SetHelpTopic(kHelpTopic);
  CenterInParent();
}

// Makes the five conversion groups. The number given to each control reaches OnConversionChanged:
// with 1 the column is shown again after storing, with 0 it is only stored.
void tIndexBuilderDialog::BuildConversionControls() {
  tConversionControls& c = conversions_;
  const tHandler changed = make_handler(&tIndexBuilderDialog::OnConversionChanged);
  auto group = [this](int32_t x, int32_t y, int32_t width, int32_t height, const char* text) {
    auto* box = new tGroupBox(DialogUnitsToArea(x, y, width, height), this);
    box->SetText(tStr(text));
    return box;
  };
  auto check = [&](tGroupBox* in, int32_t x, int32_t y, int32_t width, const char* text, int32_t value) {
    auto* box = new tCheckBox(InGroup(x, y, width, 10), in, true);
    box->SetText(tStr(text));
    box->SetHandler(this, changed, value);
    return box;
  };
  auto radio = [&](tGroupBox* in, int32_t x, int32_t y, int32_t width, const char* text, int32_t value) {
    auto* button = new tRadioButton(InGroup(x, y, width, 10), in);
    button->SetText(tStr(text));
    button->SetHandler(this, changed, value);
    return button;
  };
  auto line = [&](tGroupBox* in, int32_t x, int32_t y, int32_t width, int32_t height) {
    auto* field = new tEditLine(InGroup(x, y, width, height), in);
    // Edit lines pass 0, so typing stores the value without the fields being written again under
    // the user's hands.
    field->SetChangeHandler(this, changed, 0);
    return field;
  };

  // The first group's pointer also tells RemoveConversionControls whether the controls still
  // exist.
  tGroupBox* logical = c.groups[0] = group(252, 73, 101, 28, "Logical");
  c.iif = check(logical, 7, 13, 80, "Use IIF Expression", 0);

  tGroupBox* date = c.groups[1] = group(251, 105, 101, 43, "Date");
  c.dtos = radio(date, 7, 11, 33, "Dtos", 0);
  c.dtoc = radio(date, 44, 11, 33, "Dtoc", 0);
  c.ttoc = radio(date, 7, 26, 33, "Ttoc", 0);
  c.dateNone = radio(date, 44, 25, 37, "None", 0);

  tGroupBox* numeric = c.groups[2] = group(251, 152, 101, 66, "Numeric");
  c.str = radio(numeric, 7, 17, 32, "Str", 1);
  c.strLength = line(numeric, 50, 14, 20, 13);
  c.strDecimals = line(numeric, 74, 14, 20, 13);
  c.binToC = radio(numeric, 7, 33, 37, "BinToc", 1);
  c.binToCSize = new tEditComboBox(InGroup(50, 33, 44, 10), numeric);
  // ShowColumn selects these by position: item 1 is size 1, item 2 is size 2, item 3 is size 4,
  // item 4 is "None". StoreColumn reads the text instead, and "None" reads as 0.
  for (const char* size : {"1", "2", "4", "None"}) c.binToCSize->AddString(tStr(size));
  c.binToCSize->SetHandlers(this, changed, nullptr, 0);
  c.numericNone = radio(numeric, 7, 49, 32, "None", 1);

  tGroupBox* text = c.groups[3] = group(359, 73, 95, 101, "String");
  c.subStr = check(text, 7, 13, 39, "SubStr", 1);
  c.subStrStart = line(text, 46, 11, 20, 13);
  c.subStrLength = line(text, 70, 11, 20, 13);
  c.padR = check(text, 7, 30, 32, "Padr", 1);
  c.padRFill = line(text, 46, 29, 20, 13);
  c.padRLength = line(text, 70, 29, 20, 13);
  c.left = check(text, 7, 48, 32, "Left", 1);
  c.leftLength = line(text, 46, 46, 20, 14);
  c.upper = check(text, 7, 67, 44, "UPPER", 0);
  c.lower = check(text, 7, 84, 38, "lower", 0);

  tGroupBox* null = c.groups[4] = group(359, 186, 95, 32, "Null");
  c.nvl = check(null, 7, 13, 33, "NVL:", 1);
  c.nvlExpression = line(null, 41, 11, 48, 14);
}

tIndexBuilderDialog::~tIndexBuilderDialog() {
  // The columns and their elements go while the model is still counted.
  columns_.clear();
  available_.clear();
  if (model_ != nullptr) model_->Release();
}

tTmpStr tIndexBuilderDialog::GetExpression() {
  return tTmpStr(text_of(expression_));
}

// ---------------------------------------------------------------------------------------------
// Loading

bool tIndexBuilderDialog::Load(tDataModel* model, int32_t indexId) {
  // Order matters from here on: the system flags and the relationship are needed by the
  // candidates, the candidates by the members, and the removal of controls by the first filling of
  // the lists. False means that the index or its entity was not found.
  if (model == nullptr) return false;
  tRef<tIndexDescr> index(new_index_by_id(model, indexId));
  if (!index) return false;
  tRef<tEntityDescr> entity(new_entity_by_id(model, index->GetEntityId()));
  if (!entity) return false;
  indexId_ = indexId;
  xBase_ = index->IsXbase();
  perColumnOrder_ = index->AllowsAscDesc();

  entityText_->SetText(entity->GetName());
  SetText(tString("Index Constructor - ").Concat(index->GetName()));

  // Kept apart from the box, which the user may change: Store compares the two to see what to
  // clear or set.
  wasPrimary_ = index->IsPrimary();
  primaryBox_->SetCheck(wasPrimary_);

  // Set before BuildCandidates, which marks the fields migrated through this relationship and
  // counts them into migratedCount_.
  relationId_ = index->GetRelationId();
  migratedCount_ = 0;
  notNormal_ = false;
  tRef<tRelationDescr> relation(relationId_ != 0 ? new_relation_by_id(model, relationId_) : nullptr);
  if (relation) {
    notNormal_ = relation->IsUnnormalized();
    relationText_->SetText(relation->GetTitle());
  } else {
    relationText_->SetText(tStr(""));
  }

  tGlobalsDescr* settings = model->GetGlobalsDescr();
  const tString modelDbms = settings != nullptr ? tString(settings->GetDbms()) : tString();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  const bool modelHasPi = dbmses != nullptr && dbmses->HasPi(modelDbms);
  // An index that is primary may be unticked unless the model's system has the PI property; one
  // that is not may be ticked only if its relationship is unnormalized. UpdateControls also reads
  // the enabled state of this box as the lock on the columns.
  primaryBox_->Enable(wasPrimary_ ? !modelHasPi : notNormal_);
  foreignBox_->Enable(relationId_ != 0);
  foreignBox_->SetCheck(relationId_ != 0);

  // Candidates are appended, so both lists start empty.
  columns_.clear();
  available_.clear();
  BuildCandidates(model, entity->GetId());

  // The members in key order; one whose field is no candidate any more is left out here and
  // deleted when the dialog is stored.
  {
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    // The record numbers are collected first and the members read afterwards, so the walk is
    // finished before the rows are used.
    std::vector<int32_t> records;
    for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1))
      records.push_back(record);
    for (int32_t record : records) {
      tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
      const tString attrPath = member->GetObjAttr();
      for (const std::shared_ptr<tIndexBuilderColumn>& candidate : available_) {
        tIndexField* element = candidate->element.Get();
        // The attribute path has to agree too, as one object-typed field gives several candidates
        // with the same field id.
        if (element->GetFieldId() != member->GetFieldId() || element->GetAttrPath() != attrPath) continue;
        // A second member row of the same column is not shown twice; Store deletes it.
        if (IndexPosition(candidate.get()) == 0) {
          columns_.push_back(candidate);
          // Takes the stored conversions into the shared element, which still stands in available_
          // as well.
          element->LoadFrom(*member);
        }
        break;
      }
    }
  }

  // Done before the first ShowColumn, which uses the conversion controls only for an index with
  // xBase_ set.
  if (!xBase_) RemoveConversionControls();
  if ((settings != nullptr && settings->IsXbaseModel()) || !perColumnOrder_) RemoveDescendingBox();

  RefreshLists();
  UpdateControls();
  if (wasPrimary_) {
    availableList_->SetFocus();
  } else {
    indexList_->SetFocus();
  }
  // The selection set by RefreshLists is shown explicitly, and the states are updated once more
  // because several depend on the ticks ShowColumn has just set.
  if (tIndexBuilderColumn* selected = SelectedColumn()) ShowColumn(selected);
  UpdateControls();
  return true;
}

// Candidates are walked in the entity's field order. A field takes part when it is physical (or
// the model's system indexes logical fields too) and its base type is indexable; an object-typed
// field gives one candidate per indexable attribute of its type.
void tIndexBuilderDialog::BuildCandidates(tDataModel* model, int32_t entityId) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  // Stays false when the settings, the list of systems or the system's own entry is missing, so
  // then only physical fields are offered.
  bool logicalIndexable = false;
  if (settings != nullptr && dbmses != nullptr) {
    tRef<tDbmsDescr> dbms(dbmses->GetDbmsDescr(settings->GetDbms()));
    logicalIndexable = dbms && dbms->Flag("S_IDX_COMP");
  }
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model, record));
    if (!field->IsPhysical() && !logicalIndexable) continue;
    if (!tBaseDomainsDescr::IsTypeIndexable(field->GetTypeId())) continue;
    std::unique_ptr<tIndexFieldSource> source = make_index_field_source(field.Get());
    if (field->IsObject()) {
      tRef<tDescriptor> found(model->GetDataObjectTypeById(field->GetDomainId()));
      auto* type = dynamic_cast<tDataObjectTypeDescr*>(found.Get());
      // An object-typed field whose type is not found gives no candidates.
      if (type == nullptr) continue;
      tStringList paths;
      type->CollectAttrPaths(paths, true, "");
      const tString keyPaths = field->GetPkObjAttr();
      for (int32_t item = 1; item <= paths.Count(); ++item) {
        const tString path = *paths.At(item);
        auto column = std::make_shared<tIndexBuilderColumn>();
        column->element.Reset(new tIndexField(source.get(), path, attribute_path_name(model, path, true)));
        column->key = field->IsKey() && keyPaths.Find(path) >= 0;
        available_.push_back(std::move(column));
      }
      continue;
    }
    auto column = std::make_shared<tIndexBuilderColumn>();
    column->element.Reset(new tIndexField(source.get(), "", ""));
    // Only plain fields are marked with the relationship. The mark keeps a column from being
    // removed, and the count tells OnColumnMoved how many must stand in front.
    if (relationId_ != 0 && field->GetParentFieldId(relationId_) != 0) {
      ++migratedCount_;
      column->relationId = relationId_;
    }
    column->key = field->IsKey();
    available_.push_back(std::move(column));
  }
}

// SQL systems take no conversions: their groups go and the dialog narrows by the room they took,
// keeping the right margin the "Index Info" group had.
void tIndexBuilderDialog::RemoveConversionControls() {
  // Makes a second call harmless, since the dialog would otherwise be narrowed twice.
  if (conversions_.groups[0] == nullptr) return;
  for (tGroupBox* group : conversions_.groups) group->Kill();
  // Clears the pointers to the controls just destroyed, so that helpers such as enable and checked
  // see null.
  conversions_ = tConversionControls();

  const int32_t infoRight = 7 + 447;
  const int32_t columnsRight = 140 + 104;
  // In units: the dialog is 461 wide, the columns group ends at 244 and the right margin is 461 -
  // 454 = 7, so 461 - 244 - 7 = 210 are cut and 251 remain.
  const int32_t cut =
      DialogUnitsToPixels(kDialogUnits.width - columnsRight - (kDialogUnits.width - infoRight));
  for (tWindow* narrowed : {static_cast<tWindow*>(infoGroup_), static_cast<tWindow*>(entityText_),
                            static_cast<tWindow*>(relationText_), static_cast<tWindow*>(expression_)})
    shift_window(narrowed, 0, cut);
  // These stand at the right and move left by the cut, keeping their widths; the ones before keep
  // their left edge and lose width. The entity text shrinks from 300 to 90 units and so ends at
  // 148, before the check boxes at 372 - 210 = 162.
  for (tWindow* moved : {static_cast<tWindow*>(okButton_), static_cast<tWindow*>(cancelButton_),
                         static_cast<tWindow*>(helpButton_), static_cast<tWindow*>(primaryBox_),
                         static_cast<tWindow*>(foreignBox_)})
    shift_window(moved, cut, 0);
  const tArea size = GetWindowSize();
  SetSize(size.width - cut, size.height);
  // The size has changed since the constructor centred the dialog.
  CenterInParent();
}

void tIndexBuilderDialog::RemoveDescendingBox() {
  if (descending_ == nullptr) return;
  descending_->Kill();
  // Null tells the later code that the box is gone; UpdateControls, ShowColumn and StoreColumn
  // test for it.
  descending_ = nullptr;
  tRect area = indexList_->GetAreaInParent();
  const tRect bottom = InGroup(7, kListBottom, 1, 1);
  const tRect top = InGroup(7, 11, 1, 1);
  // Both edges are converted from units before subtracting, which gives the 137 - 11 = 126 units
  // of the neighbouring list.
  area.height = bottom.y - top.y;
  indexList_->SetArea(area);
}

// ---------------------------------------------------------------------------------------------
// Lists, expression and control states

void tIndexBuilderDialog::RefreshLists() {
  // Fills one list from its columns, row for row, so that position minus 1 is the index. With
  // xBase_ the rows show the type text, otherwise the name, in lower case either way.
  auto fill = [this](tListBox* list, const std::vector<std::shared_ptr<tIndexBuilderColumn>>& columns) {
    list->SetRedraw(false);
    list->Clear();
    for (const std::shared_ptr<tIndexBuilderColumn>& column : columns) {
      const tIndexField* element = column->element.Get();
      const tString& text = xBase_ ? element->GetTypeText() : element->GetName();
      list->AddString(tString(text.Lower()));
    }
    list->SetRedraw(true);
    // Selects the first row whatever was selected before; OnAdd and OnRemove set their own
    // selection afterwards.
    if (!columns.empty()) list->SetSelection(1);
  };
  fill(availableList_, available_);
  fill(indexList_, columns_);
  BuildExpression();
}

void tIndexBuilderDialog::BuildExpression() {
  tString key;
  const bool single = columns_.size() == 1 && xBase_;
  // A lone column without conversions is written as its bare name; otherwise the elements append
  // their parts to the key in the order of columns_.
  if (single && columns_[0]->element->IsPlain()) {
    columns_[0]->element->GetNameText(key, false);
  } else {
    for (const std::shared_ptr<tIndexBuilderColumn>& column : columns_)
      column->element->AppendKeyText(key, false);
    // Building drops what the column's type does not take (UPPER on a number); a single column
    // left plain by that is its bare name, as the index parser writes it back.
    if (single && columns_[0]->element->IsPlain()) columns_[0]->element->GetNameText(key, false);
  }
  // Replaces the whole text, so an index without columns ends up with an empty key.
  expression_->SetText(key);
}

// Null when nothing is selected. The pointer stays valid through a removal from columns_, because
// available_ holds the column too.
tIndexBuilderColumn* tIndexBuilderDialog::SelectedColumn() {
  const int32_t position = indexList_->GetSelection();
  if (position < 1 || position > static_cast<int32_t>(columns_.size())) return nullptr;
  return columns_[static_cast<size_t>(position - 1)].get();
}

int32_t tIndexBuilderDialog::IndexPosition(const tIndexBuilderColumn* column) const {
  return position_in(columns_, column);
}

int32_t tIndexBuilderDialog::AvailablePosition(const tIndexBuilderColumn* column) const {
  return position_in(available_, column);
}

void tIndexBuilderDialog::UpdateControls() {
  // An enabled box means the primary mark is still open to change, and the columns are then held
  // fast. Confirming the clearing disables the box and so frees them.
  const bool locked = primaryBox_->IsEnabled();
  tIndexBuilderColumn* selected = SelectedColumn();
  const bool foreign = foreignBox_->GetCheck();
  // Adding is possible in spite of the lock when the relationship is unnormalized; removing is
  // not.
  addButton_->Enable(availableList_->GetSelection() > 0 && (!locked || notNormal_));
  // A column migrated through the index's relationship stays as long as "Foreign Index" is ticked.
  removeButton_->Enable(!locked && selected != nullptr && (!foreign || selected->relationId != relationId_));
  const char type = selected != nullptr ? selected->element->GetType() : '\0';
  if (descending_ != nullptr) {
    descending_->Enable(selected != nullptr &&
                        (perColumnOrder_ || selected->element->HasFlag(tIndexField::kFlagDesc)));
  }
  // Without xBase_ the conversion controls have been removed, and there is nothing further to
  // update.
  if (!xBase_) return;

  tConversionControls& c = conversions_;
  const bool single = IsSingle();
  const bool numeric = type == 'B' || type == 'F' || type == 'I' || type == 'N';
  const bool date = is_date_letter(type);
  enable(c.str, numeric);
  enable(c.binToC, numeric);
  enable(c.binToCSize, checked(c.binToC));
  // "None" is offered only when IsSingle holds; otherwise ShowColumn ticks a conversion for a
  // number that has none.
  enable(c.numericNone, numeric && single);
  enable(c.strLength, numeric && checked(c.str));
  enable(c.strDecimals, numeric && checked(c.str));
  enable(c.iif, type == 'L' && single);
  enable(c.dtos, date);
  enable(c.dtoc, date);
  enable(c.ttoc, date);
  enable(c.dateNone, date && single);
  const bool any = selected != nullptr;
  enable(c.nvl, any);
  enable(c.subStr, any);
  enable(c.left, any);
  enable(c.padR, any);
  // Each group of entry fields follows its tick, so the ticks must be up to date before this
  // method runs.
  enable(c.nvlExpression, any && checked(c.nvl));
  enable(c.subStrStart, any && checked(c.subStr));
  enable(c.subStrLength, any && checked(c.subStr));
  enable(c.leftLength, any && checked(c.left));
  enable(c.padRFill, any && checked(c.padR));
  enable(c.padRLength, any && checked(c.padR));
  // A column of another type can still be unticked if it carries the flag, for example from a key
  // loaded that way.
  enable(c.upper, is_text_letter(type) || (any && selected->element->HasFlag(tIndexField::kFlagUpper)));
  enable(c.lower, is_text_letter(type) || (any && selected->element->HasFlag(tIndexField::kFlagLower)));
}

// ---------------------------------------------------------------------------------------------
// One column's conversions between the element and the controls

void tIndexBuilderDialog::ShowColumn(tIndexBuilderColumn* column) {
  const tIndexField* element = column != nullptr ? column->element.Get() : nullptr;
  if (!xBase_) {
    set_check(descending_, element != nullptr && element->HasFlag(tIndexField::kFlagDesc));
    return;
  }
  // With nothing selected the conversion controls keep their last values; UpdateControls greys
  // most of them.
  if (element == nullptr) return;
  // Setting the texts may call the change handlers. While busy_ is set they return at once, so
  // half-filled controls are not stored back into the column.
  busy_ = true;
  tConversionControls& c = conversions_;
  const char type = element->GetType();
  const bool single = IsSingle();
  const bool numeric = is_numeric_letter(type);
  int32_t strLength = 0;
  int32_t strDecimals = 0;
  const bool str = element->GetStr(strLength, strDecimals);
  int32_t binSize = 0;
  const bool bin = element->GetBinToC(binSize);

  // Radio buttons are cleared first, so that the one ticked last is the one that stays.
  for (tRadioButton* radio : {c.str, c.binToC, c.numericNone, c.dtos, c.dtoc, c.ttoc, c.dateNone})
    radio->SetCheck(false);
  // A number with neither Str nor BinToc is shown as Str when IsSingle is false, and as "None"
  // when it holds.
  if (numeric && (str || (!single && !bin))) c.str->SetCheck(true);
  if (numeric && bin && !str) c.binToC->SetCheck(true);
  if (numeric && single && !str && !bin) c.numericNone->SetCheck(true);
  c.strLength->SetText(number_or_empty(str, strLength));
  // Zero decimals is a real value and is shown as "0"; only the "no decimals" mark gives an empty
  // field. That is why number_or_empty is not used here.
  c.strDecimals->SetText(str && strDecimals != tIndexField::kStrNoDecimals
                             ? tString(static_cast<long>(strDecimals))
                             : tString());
  int32_t sizeItem = 4;
  // Turns a size into a list position: 1 to 1, 2 to 2, 4 to 3, anything else to 4, which is
  // "None".
  if (numeric && bin) sizeItem = binSize == 1 ? 1 : binSize == 2 ? 2 : binSize == 4 ? 3 : 4;
  c.binToCSize->SetSelection(sizeItem);

  int32_t start = 0;
  int32_t length = 0;
  const bool subStr = element->GetSubStr(start, length);
  c.subStr->SetCheck(subStr);
  c.subStrStart->SetText(number_or_empty(subStr, start));
  c.subStrLength->SetText(number_or_empty(subStr, length));
  set_check(descending_, element->HasFlag(tIndexField::kFlagDesc));
  c.upper->SetCheck(element->HasFlag(tIndexField::kFlagUpper));
  c.lower->SetCheck(element->HasFlag(tIndexField::kFlagLower));
  int32_t leftLength = 0;
  const bool left = element->GetLeft(leftLength);
  c.left->SetCheck(left);
  c.leftLength->SetText(number_or_empty(left, leftLength));
  int32_t padLength = 0;
  tString fill;
  const bool pad = element->GetPadR(padLength, fill);
  c.padR->SetCheck(pad);
  c.padRLength->SetText(number_or_empty(pad, padLength));
  c.padRFill->SetText(pad ? fill : tString());

  const bool dtos = element->HasFlag(tIndexField::kFlagDtos);
  const bool dtoc = element->HasFlag(tIndexField::kFlagDtoc);
  const bool ttoc = element->HasFlag(tIndexField::kFlagTtoc);
  const bool date = is_date_letter(type);
  if (date && dtos) c.dtos->SetCheck(true);
  // When IsSingle is false, a D column without a flag is shown with Dtos, its default; the line
  // for T below does the same with Ttoc.
  if (type == 'D' && !single && !dtoc && !ttoc) c.dtos->SetCheck(true);
  if (date && dtoc) c.dtoc->SetCheck(true);
  if (date && ttoc) c.ttoc->SetCheck(true);
  if (type == 'T' && !single && !dtoc && !dtos) c.ttoc->SetCheck(true);
  if (date && single && !dtos && !dtoc && !ttoc) c.dateNone->SetCheck(true);

  tString nvlText;
  const bool nvl = element->GetNvl(nvlText);
  c.nvl->SetCheck(nvl);
  c.nvlExpression->SetText(nvl ? nvlText : tString());
  // When IsSingle is false, a logical column is shown with IIF whether or not it has the flag, and
  // StoreColumn does not store it as a flag.
  c.iif->SetCheck(type == 'L' && (element->HasFlag(tIndexField::kFlagIif) || !single));
  busy_ = false;
}

// The reverse of ShowColumn for the column that the controls now show. It must not be called for
// another column, or that one would get these settings.
void tIndexBuilderDialog::StoreColumn(tIndexBuilderColumn* column) {
  if (busy_ || column == nullptr) return;
  tIndexField* element = column->element.Get();
  if (!xBase_) {
    if (descending_ != nullptr) element->SetFlag(tIndexField::kFlagDesc, descending_->GetCheck());
    BuildExpression();
    return;
  }
  tConversionControls& c = conversions_;
  const bool single = IsSingle();
  // An empty field means "no decimals given", a typed 0 means none after the point; typed_number
  // alone would give 0 for both.
  const tString decimals = tString(text_of(c.strDecimals).Trim());
  element->SetStr(c.str->GetCheck(), typed_number(text_of(c.strLength)),
                  decimals.IsEmpty() ? tIndexField::kStrNoDecimals : typed_number(decimals));
  const int32_t sizeItem = c.binToCSize->GetSelection();
  // No selected item and "None" both give size 0.
  element->SetBinToC(c.binToC->GetCheck(),
                     sizeItem > 0 ? typed_number(c.binToCSize->GetItemText(sizeItem)) : 0);
  element->SetSubStr(c.subStr->GetCheck(), typed_number(text_of(c.subStrStart)),
                     typed_number(text_of(c.subStrLength)));
  if (descending_ != nullptr) element->SetFlag(tIndexField::kFlagDesc, descending_->GetCheck());
  element->SetFlag(tIndexField::kFlagLower, c.lower->GetCheck());
  element->SetFlag(tIndexField::kFlagUpper, c.upper->GetCheck());
  element->SetLeft(c.left->GetCheck(), typed_number(text_of(c.leftLength)));
  element->SetPadR(c.padR->GetCheck(), typed_number(text_of(c.padRLength)), text_of(c.padRFill));
  if (c.nvl->GetCheck()) {
    element->SetNvl(true, text_of(c.nvlExpression));
  } else {
    element->SetNvl(false, "");
  }
  // Stored only when IsSingle holds. Otherwise a D column without flags is shown with Dtos by
  // default, so that tick says nothing about the user's choice.
  element->SetFlag(tIndexField::kFlagDtos, c.dtos->GetCheck() && single);
  element->SetFlag(tIndexField::kFlagDtoc, c.dtoc->GetCheck());
  element->SetFlag(tIndexField::kFlagTtoc, c.ttoc->GetCheck());
  element->SetFlag(tIndexField::kFlagIif, c.iif->GetCheck() && single);
  // Each stored setting changes the key text, so the expression is built anew at once.
  BuildExpression();
}

// ---------------------------------------------------------------------------------------------
// Handlers

bool tIndexBuilderDialog::OnConversionChanged(tClassX*, int32_t value) {
  if (busy_) return true;
  if (tIndexBuilderColumn* selected = SelectedColumn()) {
    StoreColumn(selected);
    // Shows what the element has kept of the values just stored, for instance after a conversion
    // is ticked and its fields still have to be filled.
    if (value == 1) ShowColumn(selected);
  }
  UpdateControls();
  return true;
}

bool tIndexBuilderDialog::OnColumnSelected(tClassX*, int32_t) {
  // First the column's values, then the states, which depend on the ticks.
  ShowColumn(SelectedColumn());
  UpdateControls();
  return true;
}

bool tIndexBuilderDialog::OnAvailableSelected(tClassX*, int32_t) {
  UpdateControls();
  return true;
}

bool tIndexBuilderDialog::OnAdd(tClassX*, int32_t) {
  // Brings the button up to date and then obeys it, since a double click in the list arrives
  // without the button being pressed.
  UpdateControls();
  if (!addButton_->IsEnabled()) return true;
  const int32_t row = availableList_->GetSelection();
  if (row < 1 || row > static_cast<int32_t>(available_.size())) return true;
  const std::shared_ptr<tIndexBuilderColumn> column = available_[static_cast<size_t>(row - 1)];
  // New columns go to the end of the key. One that is in the index already is not added again,
  // only selected.
  if (IndexPosition(column.get()) == 0) columns_.push_back(column);
  RefreshLists();
  // RefreshLists has selected the first rows; the column just added and the row it came from are
  // selected instead.
  indexList_->SetSelection(IndexPosition(column.get()));
  availableList_->SetSelection(row);
  ShowColumn(SelectedColumn());
  UpdateControls();
  return true;
}

bool tIndexBuilderDialog::OnRemove(tClassX*, int32_t) {
  UpdateControls();
  if (!removeButton_->IsEnabled()) return true;
  const int32_t row = indexList_->GetSelection();
  if (row < 1 || row > static_cast<int32_t>(columns_.size())) return true;
  // The element keeps its settings and its member row while it stands among the available.
  const std::shared_ptr<tIndexBuilderColumn> column = columns_[static_cast<size_t>(row - 1)];
  columns_.erase(columns_.begin() + (row - 1));
  RefreshLists();
  // The column that followed now has the same position and becomes the selected one. After
  // removing row 3 of 3 there is none, so the selection becomes 0.
  indexList_->SetSelection(row <= static_cast<int32_t>(columns_.size()) ? row : 0);
  availableList_->SetSelection(AvailablePosition(column.get()));
  ShowColumn(SelectedColumn());
  UpdateControls();
  return true;
}

// A foreign index keeps the fields migrated through its relationship in front, and a primary one
// its key columns after them: a move that would break either is refused.
void tIndexBuilderDialog::OnColumnMoved(tSortableListBox*, tListMove& move) {
  const int32_t count = static_cast<int32_t>(columns_.size());
  // Positions count from 1. Anything outside the list, or a move onto itself, is ignored.
  if (move.from < 1 || move.from > count || move.to < 1 || move.to > count || move.from == move.to) return;
  // The move is tried on a copy, so a refusal leaves columns_ as it was.
  std::vector<std::shared_ptr<tIndexBuilderColumn>> moved = columns_;
  const std::shared_ptr<tIndexBuilderColumn> column = moved[static_cast<size_t>(move.from - 1)];
  moved.erase(moved.begin() + (move.from - 1));
  // The target position counts after the column has been taken out: moving 1 to 3 in A, B, C gives
  // B, C, A.
  moved.insert(moved.begin() + (move.to - 1), column);
  if (relationId_ != 0 && foreignBox_->GetCheck()) {
    const bool primary = primaryBox_->GetCheck();
    int32_t foreignRun = 0;
    // Counts the migrated columns standing unbroken at the front. With two migrated fields, the
    // order M1, X, M2 gives a run of 1, less than 2, and the move is refused.
    while (foreignRun < count && moved[static_cast<size_t>(foreignRun)]->relationId == relationId_)
      ++foreignRun;
    int32_t keyRun = 0;
    while (keyRun < count && moved[static_cast<size_t>(keyRun)]->key) ++keyRun;
    const int32_t keyColumns = static_cast<int32_t>(
        std::count_if(moved.begin(), moved.end(), [](const auto& each) { return each->key; }));
    // The key columns are tested likewise, but only for a primary index: K1, X, K2 has a key run
    // of 1 against 2 key columns.
    if (foreignRun < migratedCount_ || (primary && keyRun < keyColumns)) {
      // Position 0 tells the list that the move is refused.
      move.to = 0;
      return;
    }
  }
  // Only the order and the expression are updated here; the list carries out the move of its row
  // itself.
  columns_ = std::move(moved);
  BuildExpression();
}

bool tIndexBuilderDialog::AskConfirmation(uint32_t textId) {
  const tString text = tResStr(tResID(textId));
  return show_message_box(GetHandle(), MB_OKCANCEL, 1, MB_ICONWARNING, tStr("Dalvo"), "%s", text.Str()) ==
         IDOK;
}

bool tIndexBuilderDialog::OnPrimaryClicked(tClassX*, int32_t) {
  // Only clearing an existing primary mark is asked about. Ticking the box takes effect in Store
  // without a question.
  if (wasPrimary_ && !primaryBox_->GetCheck()) {
    if (AskConfirmation(IDS_INDEX_CLEAR_PRIMARY)) {
      // Disabling the box lifts the lock in UpdateControls; it also means that the mark cannot be
      // ticked again in this run of the dialog.
      primaryBox_->Enable(false);  // the columns are free from now on
    } else {
      primaryBox_->SetCheck(true);
    }
  }
  UpdateControls();
  return true;
}

bool tIndexBuilderDialog::OnForeignClicked(tClassX*, int32_t) {
  if (relationId_ != 0 && !foreignBox_->GetCheck()) {
    if (AskConfirmation(IDS_INDEX_CLEAR_FOREIGN)) {
      // relationId_ is kept, so the box can be ticked again; the link is dissolved only in Store,
      // which looks at the box.
      relationText_->Enable(false);
    } else {
      foreignBox_->SetCheck(true);
    }
  } else if (foreignBox_->GetCheck()) {
    relationText_->Enable(true);  // ticked again: the clearing is taken back
  }
  UpdateControls();
  return true;
}

// Gives the message for a key that cannot be stored, or an empty text when there is no objection.
// An empty key passes.
std::string tIndexBuilderDialog::KeyProblem(tIndexDescr& index, tDataModel* model, const tStr& key) {
  const tString trimmed = tString(key).Trim();
  if (trimmed.IsEmpty()) return "";
  tTableDescr* indexes = model != nullptr ? model->GetIndexesDescr() : nullptr;
  // Without the index table the width is -1 and the length is not tested.
  const int32_t width = indexes != nullptr ? indexes->FieldLen(indexes->FieldNumber("INDEX_KEY")) : -1;
  // The column holds bytes; a longer key would be cut by the table and name other columns.
  tString problem;
  if (width > 0 && trimmed.Length() > width) {
    return format_res_string(problem, IDS_INDEX_KEY_TOO_LONG, trimmed.Length(), width).Str();
  }
  tRef<tIndexParser> parser(new tIndexParser(&index, model));
  // The parser needs the fields loaded before it can read the key.
  parser->LoadFields();
  // Reading the key is not enough: the parser must also find it unchanged, so that what is stored
  // means the same columns and conversions when it is read again.
  if (!parser->Parse(trimmed) || !parser->IsUnchanged())
    return format_res_string(problem, IDS_INDEX_KEY_NOT_READABLE, trimmed.Str()).Str();
  return "";
}

// A key that the dictionary could not hold, or that the index parser would not read back as
// the same key, is refused here rather than stored cut or unreadable.
bool tIndexBuilderDialog::OnOk(tClassX*, int32_t) {
  if (model_ != nullptr) {
    tRef<tIndexDescr> index(new_index_by_id(model_, indexId_));
    if (index) {
      const std::string problem = KeyProblem(*index, model_, GetExpression());
      if (!problem.empty()) {
        show_message_box(GetHandle(), MB_OK, 1, MB_ICONWARNING, tStr("Dalvo"), "%s", problem.c_str());
        // Returns without Accept, so the dialog stays open with the user's changes.
        return true;
      }
    }
  }
  Accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Storing

bool tIndexBuilderDialog::Store(tDataModel* model, int32_t indexId, bool& primaryChanged) {
  // Set on every path, also when nothing is stored. It becomes true only when this index is newly
  // made primary, not when the mark is cleared.
  primaryChanged = false;
  if (model == nullptr) return false;
  tRef<tIndexDescr> index(new_index_by_id(model, indexId));
  if (!index) return false;
  tRef<tEntityDescr> entity(new_entity_by_id(model, index->GetEntityId()));
  if (!entity) return false;
  tDescriptor* row = index->GetComponent(0);
  // Results are gathered with &=, so a failed write does not stop the later ones; the caller
  // learns only that something failed.
  bool ok = true;
  const bool primary = primaryBox_->GetCheck();

  if (wasPrimary_ && !primary) {
    ok &= put_text_if_changed(entity->GetRecord(), "PRIM_INDEX", "N");
    ok &= put_long_if_changed(entity->GetRecord(), "I_INDEX", 0);
  }
  if (!wasPrimary_ && primary) {
    const int32_t previous = entity->GetPrimaryIndexId();
    // The entity has one primary index, so the previous one is dropped before this one's id is
    // written.
    if (previous != 0 && previous != indexId) entity->DropPrimaryIndex();
    ok &= put_text_if_changed(entity->GetRecord(), "PRIM_INDEX", "N");
    ok &= put_long_if_changed(entity->GetRecord(), "I_INDEX", indexId);
    primaryChanged = true;
  }
  if (entity->GetRecord() != nullptr) entity->GetRecord()->Flush();

  // Taken from the expression line, the same text that OnOk has checked.
  const tString key = GetExpression();
  ok &= put_text_if_changed(row, "P_INDEX", primary ? "T" : "F");
  ok &= put_text_if_changed(row, "INDEX_KEY", key);

  // Clearing the foreign mark undoes the link on both sides: the index forgets the relationship
  // and the relationship its index. If the relationship's row is gone, only the index side is
  // written.
  if (relationId_ != 0 && !foreignBox_->GetCheck()) {
    ok &= put_long_if_changed(row, "I_RELATION", 0);
    tRef<tDescriptor> relation(new_row_by_id(model, kSlotRelations, relationId_));
    if (relation) {
      ok &= put_long_if_changed(relation.Get(), "I_F_INDEX", 0);
      ok &= put_text_if_changed(relation.Get(), "FRGN_INDEX", "N");
      ok &= put_text_if_changed(relation.Get(), "E_K_CHILD", "");
      relation->Flush();
    }
  }
  row->Flush();

  // The member rows: each column keeps its own row or gets a new one, numbered by its place in
  // the key; rows no column kept are deleted.
  std::vector<int32_t> leftOver;
  {
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1))
      leftOver.push_back(record);
  }
  int32_t number = 0;
  for (const std::shared_ptr<tIndexBuilderColumn>& column : columns_) {
    tIndexField* element = column->element.Get();
    int32_t record = element->GetMemberRecord();
    const auto kept = std::find(leftOver.begin(), leftOver.end(), record);
    // A row number remembered by the element counts only if the index still has that row;
    // otherwise a new row is made.
    if (record > 0 && kept != leftOver.end()) {
      leftOver.erase(kept);
    } else {
      tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(model, indexId));
      record = members->AddMember(element->GetFieldId());
      if (record <= 0) {
        // A column without a row gets no number, so the numbers of the stored members stay without
        // gaps.
        ok = false;
        continue;
      }
      // Remembered in the element, so that storing again would find this row instead of adding
      // another.
      element->SetMemberRecord(record);
    }
    element->SetNumber(++number);
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
    ok &= element->StoreTo(*member);
    ok &= member->Flush();
  }
  for (int32_t record : leftOver) {
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    ok &= members->DeleteAt(record);
  }

  // With an empty key the members are not rebuilt from it and the rows written above stand as they
  // are.
  if (!tString(key.Trim()).IsEmpty()) index->RebuildMembers();
  index->Flush();
  return ok;
}

int32_t run_index_builder(tWindow* owner, tDataModel* model, int32_t indexId, bool& primaryChanged) {
  // Gives the caller a defined value even when loading fails or the user cancels.
  primaryChanged = false;
  tRef<tIndexBuilderDialog> dialog(new tIndexBuilderDialog(owner, model));
  if (!dialog->Load(model, indexId)) {
    dialog->Kill();
    return 0;
  }
  const int32_t result = dialog->Execute(false);
  // Store runs only after acceptance, and before Kill, because it reads the boxes and the
  // expression from the controls.
  const bool stored = result == 1 && dialog->Store(model, indexId, primaryChanged);
  dialog->Kill();
  // 0 stands alike for a failed load, Cancel and a store that reported a failure.
  return stored ? 1 : 0;
}
