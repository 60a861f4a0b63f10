#include "compare/dialog/model_compare_dialog.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/dialog/compare_discrepancy.h"
#include "compare/merge/model_merge.h"
#include "compare/model_compare.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_row_painter.h"
#include "gui/main_view.h"
#include "gui/text/res_format.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "sync/dialog/action_colors.h"
#include "sync/dialog/discrepancy_report.h"
#include "sync/sync_display.h"
#include "sync/sync_tree.h"
#include "views/sql_text_layout.h"

namespace {

// The dialog's texts.
constexpr uint32_t kObjectColumn = 40540;           // "Object "
constexpr uint32_t kNameColumn = 32927;             // "Name"
constexpr uint32_t kStatusColumn = 40541;           // "Status"
constexpr uint32_t kActionCaption = 40542;          // "Action"
constexpr uint32_t kAttributeColumn = 40543;        // "Name::Attribute"
constexpr uint32_t kAttributeValueCaption = 40544;  // "Attribute Value"
constexpr uint32_t kCompareButton = 40547;          // "Compare..."
constexpr uint32_t kReportButton = 40552;           // "Discrepancy Report..."
constexpr uint32_t kCheckAgainButton = 40553;       // "Check Again"
constexpr uint32_t kCloseButton = 32366;            // "&Close"
constexpr uint32_t kHelpButton = 35110;             // "&Help"
constexpr uint32_t kIgnoreText = 32284;             // "Ignore"
constexpr uint32_t kArchiveLabel = 31682;           // "Archive"
constexpr uint32_t kValuesCaption = 32417;          // "Values"
constexpr uint32_t kValueOfCaption = 32418;         // "Value of %s::%s"
constexpr uint32_t kArchiveCaption = 40700;         // "Synchronize Current Model with (archived) Model %s"
constexpr uint32_t kModelCaption = 40701;           // "Synchronize Model '%s' with Current Model"
constexpr uint32_t kCurrentLabel = 40702;           // "Current:"
constexpr uint32_t kComparedLabel = 40703;          // "Compared:"
constexpr uint32_t kUpdateButton = 40704;           // "Update"
constexpr uint32_t kChangeAllQuestion = 40705;      // "Change action on all the attributes of %s %s"
constexpr uint32_t kCurrentValueCaption = 40706;    // "Value In Current Model"
constexpr uint32_t kComparedValueCaption = 40707;   // "Value In Compared Model"
constexpr uint32_t kArchivedValueCaption = 40708;   // "Value In Archived Model"

constexpr int32_t kObjectColumns[] = {11, 25, 9, 36};
constexpr int32_t kDetailColumns[] = {10, 23, 10, 36};

// The action buttons top down: their catalog text and their y in the group. They take the
// group's width less its frame (the layout's 78 and 87 cut "Delete from Current" and "Delete from
// Compared" at the program's dialog font).
struct tButtonPlace {
  uint32_t text;
  int32_t y;
};
constexpr int32_t kActionWidth = 89;
constexpr tButtonPlace kButtonPlaces[] = {{32278, 11}, {32279, 25}, {32280, 39}, {32281, 53},
                                          {32282, 67}, {32283, 81}, {32284, 95}};

tString Text(uint32_t id) {
  return tResStr(tResID(id));
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool kind_is(const tModelCompareObject* object, tCompareKind kind) {
  return object != nullptr && trimmed(object->kind.Str()) == tString(compare_kind_caption(kind)).Str();
}

// A value on one line, as the value fields show it: each line break (CR LF, or a lone CR or LF
// as texts from other tools hold) becomes one blank.
tString one_line(const tStr& text) {
  const std::string value = text.Str();
  std::string line;
  line.reserve(value.size());
  for (size_t at = 0; at < value.size(); ++at) {
    if (value[at] == '\r' && at + 1 < value.size() && value[at + 1] == '\n') {
      line += ' ';
      ++at;
    } else if (value[at] == '\r' || value[at] == '\n') {
      line += ' ';
    } else {
      line += value[at];
    }
  }
  return tString(line.c_str());
}

// The action button that shows an action taken on an object of that status; -1 for none.
int32_t button_of(int32_t status, int32_t action) {
  if (action == kCompareIgnore) return tModelCompareDialog::kIgnore;
  const bool current = action == kCompareApplyToCurrent;
  switch (status) {
    case kCompareDeleted:
      return current ? tModelCompareDialog::kAddToCurrent : tModelCompareDialog::kDeleteFromCompared;
    case kCompareAdded:
      return current ? tModelCompareDialog::kDeleteFromCurrent : tModelCompareDialog::kAddToCompared;
    case kCompareModified:
      return current ? tModelCompareDialog::kModifyCurrent : tModelCompareDialog::kModifyCompared;
    default:
      return -1;
  }
}

// The colours of an action taken on an object of that status: the action colours of adding,
// deleting, modifying and ignoring, which the synchronisation dialog draws too.
tSyncActionColors action_colors(int32_t status, int32_t action) {
  switch (button_of(status, action)) {
    case tModelCompareDialog::kAddToCurrent:
    case tModelCompareDialog::kAddToCompared:
      return sync_action_colors(Create);
    case tModelCompareDialog::kDeleteFromCurrent:
    case tModelCompareDialog::kDeleteFromCompared:
      return sync_action_colors(Drop);
    case tModelCompareDialog::kModifyCurrent:
    case tModelCompareDialog::kModifyCompared:
      return sync_action_colors(Alter);
    case tModelCompareDialog::kIgnore:
      return sync_action_colors(Ignore);
    default:
      return {RGB(0, 0, 0), 0, false};
  }
}

// Where a key goes among sorted keys, without regard to case: after every key not greater.
size_t sorted_position(const std::vector<tString>& keys, const std::string& key) {
  const std::string wanted = upper(key);
  return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), wanted,
                                              [](const std::string& left, const tString& right) {
                                                return left < upper(right.Str());
                                              }) -
                             keys.begin());
}

// One row of either list: the columns cut to their widths, the last one, the action, in its
// colour unless the row is selected.
bool draw_row(tListBox& list, tEvent* event, const int32_t* columns, bool hasAction, int32_t status,
              int32_t action) {
  const DRAWITEMSTRUCT* item = drawn_list_item(event);
  if (item == nullptr) return false;
  const tListRowPainter painter(*item);
  const COLORREF color = hasAction ? action_colors(status, action).normal : COLORREF{};
  draw_columned_row(list, painter, columns, 3, hasAction ? &color : nullptr);
  return painter.Answer();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The lists

tCompObjectListBox::tCompObjectListBox(const tRect& area, tModelCompareDialog* dialog)
    : tMultiListBox(area, dialog, false, true, false, true, true), dialog_(dialog) {}

bool tCompObjectListBox::OnDrawItem(tEvent* event) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(event->lParam);
  int32_t status = 0, action = 0;
  const bool known = item != nullptr && item->itemID != static_cast<UINT>(-1) &&
                     dialog_->ObjectRowAction(static_cast<int32_t>(item->itemID) + 1, status, action);
  return draw_row(*this, event, kObjectColumns, known, status, action);
}

tCompDetailListBox::tCompDetailListBox(const tRect& area, tModelCompareDialog* dialog)
    : tMultiListBox(area, dialog, false, true, false, true, true), dialog_(dialog) {}

bool tCompDetailListBox::OnDrawItem(tEvent* event) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(event->lParam);
  int32_t status = 0, action = 0;
  const bool known = item != nullptr && item->itemID != static_cast<UINT>(-1) &&
                     dialog_->DetailRowAction(static_cast<int32_t>(item->itemID) + 1, status, action);
  return draw_row(*this, event, kDetailColumns, known, status, action);
}

// ---------------------------------------------------------------------------------------------
// tModelCompareDialog

tModelCompareDialog::tWindows& tModelCompareDialog::Windows() {
  static tWindows windows;
  return windows;
}

tModelCompareDialog::tModelCompareDialog(tWindow* parent, tModelCompare* compare)
    : tDialog(tRect{6, 5, 384, 264}, parent), compare_(compare) {
  if (compare_ != nullptr) compare_->AddRef();
  const bool archive = compare_ != nullptr && compare_->IsArchive();
  {
    const tString name = archive || compare_ == nullptr ? tString() : compare_->ComparedName();
    const tFormatArg arguments[] = {tStr(name)};
    SetText(tStr(res_format(Text(archive ? kArchiveCaption : kModelCaption).Str(), arguments, 1, 512)));
  }
  SetHelpTopic(kHelpTopic);
  using D = tModelCompareDialog;
  tDialogControls controls(this);

  objects_ = new tCompObjectListBox(tRect{0, 0, 10, 10}, this);
  objects_->AddRef();
  objectHeader_ = new tHeaderList(DialogUnitsToArea(7, 7, 264, 115), this, objects_, nullptr);
  const uint32_t objectTitles[] = {kObjectColumn, kNameColumn, kStatusColumn, kActionCaption};
  for (int32_t column = 0; column < 4; ++column)
    objectHeader_->AddColumn(Text(objectTitles[column]), kObjectColumns[column]);
  objectHeader_->SyncColumns(false);
  objectHeader_->Show();
  objects_->SetHandlers(this, make_handler(&D::OnObjectSelected), nullptr, 0);

  controls.Group(278, 7, 99, 115, Text(kActionCaption));
  for (int32_t button = 0; button < kActionButtonCount; ++button) {
    // An archive is only read: no action on it is offered.
    if (archive && (button == kAddToCompared || button == kDeleteFromCompared || button == kModifyCompared))
      continue;
    const tButtonPlace& place = kButtonPlaces[button];
    actionButtons_[button] = controls.Radio(278 + 7, 7 + place.y, kActionWidth, 10, Text(place.text),
                                            make_handler(&D::OnActionClicked), button);
  }
  controls.EndGroup();

  details_ = new tCompDetailListBox(tRect{0, 0, 10, 10}, this);
  details_->AddRef();
  detailHeader_ = new tHeaderList(DialogUnitsToArea(7, 129, 264, 51), this, details_, nullptr);
  const uint32_t detailTitles[] = {kObjectColumn, kAttributeColumn, kStatusColumn, kActionCaption};
  for (int32_t column = 0; column < 4; ++column)
    detailHeader_->AddColumn(Text(detailTitles[column]), kDetailColumns[column]);
  detailHeader_->SyncColumns(false);
  detailHeader_->Show();
  details_->SetHandlers(this, make_handler(&D::OnDetailSelected), nullptr, 0);

  controls.Group(278, 128, 99, 28, Text(kActionCaption));
  controls.EndGroup();
  ignore_ = controls.Check(278 + 7, 128 + 11, 40, 10, Text(kIgnoreText), make_handler(&D::OnIgnoreAttribute));

  // The value group only frames its controls, which stay the dialog's own so that each is
  // enabled on its own.
  valueGroup_ = controls.Group(7, 186, 264, 50, Text(kAttributeValueCaption));
  controls.EndGroup();
  // The labels are wide enough for "Compared:" at the program's dialog font (the layout's 32 cut it).
  currentLabel_ = controls.Label(7 + 7, 186 + 14, 42, 9, Text(kCurrentLabel));
  comparedLabel_ = controls.Label(7 + 6, 186 + 32, 43, 9, Text(archive ? kArchiveLabel : kComparedLabel));
  currentValue_ = new tEditLine(controls.Area(7 + 50, 186 + 12, 150, 13), this);
  currentValue_->SetReadOnly(true);
  comparedValue_ = new tEditLine(controls.Area(7 + 50, 186 + 30, 150, 13), this);
  comparedValue_->SetReadOnly(true);
  compareButton_ =
      controls.Push(7 + 207, 186 + 29, 50, 14, Text(kCompareButton), make_handler(&D::OnCompare));

  controls.Push(8, 243, 78, 14, Text(kReportButton), make_handler(&D::PrintDiscrepancyReport));
  controls.Push(93, 243, 50, 14, Text(kCheckAgainButton), make_handler(&D::OnCheckAgain));
  controls.Push(219, 243, 50, 14, Text(kUpdateButton), make_handler(&D::OnUpdate));
  tPushButton* close = controls.Push(273, 243, 50, 14, Text(kCloseButton), make_handler(&D::OnCloseButton));
  close->SetDefault(true);
  controls.Help(327, 243, 50, 14, Text(kHelpButton));

  FillObjectList();
  if (parent != nullptr) CenterInParent();
  objects_->SetFocus();
}

tModelCompareDialog::~tModelCompareDialog() {
  if (reportJob_ != 0) close_discrepancy_report(reportJob_);
  if (compare_ != nullptr) compare_->Release();
}

void tModelCompareDialog::Cleanup() {
  for (tListBox** list : {reinterpret_cast<tListBox**>(&objects_), reinterpret_cast<tListBox**>(&details_)}) {
    if (*list == nullptr) continue;
    (*list)->SetHandlers(nullptr, nullptr, nullptr, 0);
    (*list)->Release();
    *list = nullptr;
  }
  tDialog::Cleanup();
}

tRadioButton* tModelCompareDialog::GetActionButton(int32_t button) const {
  return button >= 0 && button < kActionButtonCount ? actionButtons_[button] : nullptr;
}

tModelCompareObject* tModelCompareDialog::ObjectOfRow(int32_t row) const {
  if (compare_ == nullptr || row < 1 || row > static_cast<int32_t>(rowObjects_.size())) return nullptr;
  pModelCompareObject_tCollect* results = compare_->Results();
  const int32_t position = rowObjects_[static_cast<size_t>(row - 1)];
  return results != nullptr && position <= results->Count() ? results->At(position) : nullptr;
}

tModelCompareObject* tModelCompareDialog::FocusedObject() const {
  if (objects_ == nullptr) return nullptr;
  const int32_t focused = objects_->GetFocusedSelection();
  return focused > 0 ? ObjectOfRow(focused) : nullptr;
}

tString tModelCompareDialog::ObjectRowText(const tModelCompareObject* object) const {
  std::string text = object->kind.Str();
  text += '\t';
  text += object->name.Str();
  text += '\t';
  text += tString(compare_status_text(object->status)).Str();
  text += '\t';
  text += tString(compare_action_text(object->status, object->action)).Str();
  return tString(text.c_str());
}

bool tModelCompareDialog::ObjectRowAction(int32_t row, int32_t& status, int32_t& action) const {
  const tModelCompareObject* object = ObjectOfRow(row);
  if (object == nullptr) return false;
  status = object->status;
  action = object->action;
  return true;
}

void tModelCompareDialog::FillObjectList() {
  objects_->SetRedraw(false);
  objects_->Clear();
  details_->Clear();
  rowObjects_.clear();
  rowKeys_.clear();
  detailRows_.clear();
  pModelCompareObject_tCollect* results = compare_ != nullptr ? compare_->Results() : nullptr;
  const int32_t count = results != nullptr ? results->Count() : 0;
  for (int32_t position = 1; position <= count; ++position) {
    const tModelCompareObject* object = results->At(position);
    const std::string key = std::string(object->kind.Str()) + object->name.Str();
    const size_t at = sorted_position(rowKeys_, key);
    rowKeys_.insert(rowKeys_.begin() + static_cast<std::ptrdiff_t>(at), tString(key.c_str()));
    rowObjects_.insert(rowObjects_.begin() + static_cast<std::ptrdiff_t>(at), position);
  }
  for (size_t row = 0; row < rowObjects_.size(); ++row)
    objects_->AddString(ObjectRowText(ObjectOfRow(static_cast<int32_t>(row) + 1)));
  objects_->SetRedraw(true);
  if (objects_->GetCount() > 0) {
    objects_->SetItemSelected(1, true);
    objects_->SetCaretIndex(1);
  }
  OnObjectSelected();
}

bool tModelCompareDialog::OnObjectSelected(tClassX*, int32_t) {
  if (objects_ == nullptr) return true;
  tModelCompareObject* focused = FocusedObject();
  if (focused != nullptr && focused->status == kCompareModified) {
    FillDetailList(focused);
  } else {
    details_->Clear();
    detailRows_.clear();
  }
  UpdateActionButtons();
  UpdateAttributePanel();
  return true;
}

bool tModelCompareDialog::OnDetailSelected(tClassX*, int32_t) {
  UpdateAttributePanel();
  return true;
}

// ---- the detail list

tModelCompareObject* tModelCompareDialog::DetailMember(const tModelCompareDetail& detail) const {
  if (detail.list == nullptr) return FocusedObject();
  return detail.position >= 1 && detail.position <= detail.list->Count() ? detail.list->At(detail.position)
                                                                         : nullptr;
}

tModelCompareProperty* tModelCompareDialog::DetailProperty(const tModelCompareDetail& detail) const {
  const tModelCompareObject* member = DetailMember(detail);
  if (member == nullptr || detail.propertyIndex < 1 || detail.propertyIndex > member->properties->Count())
    return nullptr;
  return member->properties->At(detail.propertyIndex);
}

int32_t tModelCompareDialog::DetailOwnAction(const tModelCompareDetail& detail) const {
  if (tModelCompareProperty* property = DetailProperty(detail)) return property->action;
  const tModelCompareObject* member = DetailMember(detail);
  return member != nullptr ? member->action : kCompareIgnore;
}

bool tModelCompareDialog::DetailRowAction(int32_t row, int32_t& status, int32_t& action) const {
  if (row < 1 || row > static_cast<int32_t>(detailRows_.size())) return false;
  const tModelCompareDetail& detail = detailRows_[static_cast<size_t>(row - 1)];
  const tModelCompareObject* object = FocusedObject();
  const tModelCompareObject* member = DetailMember(detail);
  if (object == nullptr || member == nullptr) return false;
  status = member->status;
  // Ignored on its own, a row stays ignored; otherwise it follows its object.
  const int32_t own = DetailOwnAction(detail);
  action = own == kCompareIgnore ? kCompareIgnore : object->action;
  return true;
}

tString tModelCompareDialog::DetailRowText(const tModelCompareDetail& detail) const {
  const tModelCompareObject* member = DetailMember(detail);
  if (member == nullptr) return tString();
  std::string text = member->kind.Str();
  text += '\t';
  text += member->name.Str();
  if (const tModelCompareProperty* property = DetailProperty(detail)) {
    text += "::";
    text += tString(compare_attribute_title(member->kind, property->name)).Str();
  }
  text += '\t';
  text += tString(compare_status_text(member->status)).Str();
  text += '\t';
  const int32_t own = DetailOwnAction(detail);
  const tModelCompareObject* object = FocusedObject();
  const int32_t action = own == kCompareIgnore || object == nullptr ? kCompareIgnore : object->action;
  text += tString(compare_action_text(member->status, action)).Str();
  return tString(text.c_str());
}

void tModelCompareDialog::FillDetailList(tModelCompareObject* object) {
  details_->SetRedraw(false);
  details_->Clear();
  detailRows_.clear();
  std::vector<tString> keys;
  const auto add = [&](const tModelCompareDetail& detail, const std::string& prefix) {
    const tModelCompareObject* member = DetailMember(detail);
    if (member == nullptr) return;
    const std::string key = prefix + member->kind.Str() + member->name.Str();
    const size_t at = sorted_position(keys, key);
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), tString(key.c_str()));
    detailRows_.insert(detailRows_.begin() + static_cast<std::ptrdiff_t>(at), detail);
    details_->AddString(DetailRowText(detail), static_cast<int32_t>(at) + 1);
  };
  for (int32_t property = 1; property <= object->properties->Count(); ++property)
    add(tModelCompareDetail(nullptr, 0, property), "a");
  struct tMemberList {
    pModelCompareObject_tCollect* list;
    const char* prefix;
  };
  std::vector<tMemberList> lists;
  if (kind_is(object, tCompareKind::Entity)) {
    if (auto* entity = dynamic_cast<tModelCompareEntity*>(object))
      lists = {{entity->Fields(), "b"},        {entity->Indexes(), "c"},     {entity->AlternateKeys(), "d"},
               {entity->Relationships(), "e"}, {entity->Constraints(), "f"}, {entity->Triggers(), "g"}};
  } else if (kind_is(object, tCompareKind::View)) {
    if (auto* view = dynamic_cast<tModelCompareView*>(object)) lists = {{view->ViewFields(), "b"}};
  } else if (kind_is(object, tCompareKind::UserType)) {
    if (auto* type = dynamic_cast<tModelCompareDot*>(object)) lists = {{type->Elements(), "b"}};
  }
  for (const tMemberList& members : lists) {
    if (members.list == nullptr) continue;
    for (int32_t position = 1; position <= members.list->Count(); ++position) {
      const tModelCompareObject* member = members.list->At(position);
      const int32_t properties = member->properties->Count();
      if (properties == 0) {
        add(tModelCompareDetail(members.list, position, 0), members.prefix);
      } else {
        for (int32_t property = 1; property <= properties; ++property)
          add(tModelCompareDetail(members.list, position, property), members.prefix);
      }
    }
  }
  details_->SetRedraw(true);
  if (details_->GetCount() > 0) {
    details_->SetItemSelected(1, true);
    details_->SetCaretIndex(1);
  }
}

void tModelCompareDialog::ReplaceDetailRow(int32_t row) {
  const bool selected = details_->IsSelected(row);
  details_->DeleteItem(row);
  details_->AddString(DetailRowText(detailRows_[static_cast<size_t>(row - 1)]), row);
  if (selected) details_->SetItemSelected(row, true);
}

// ---- the action buttons

void tModelCompareDialog::UpdateActionButtons() {
  bool allDeleted = true, allAdded = true, allModified = true, allIgnored = true;
  int32_t commonStatus = -1, commonAction = -1;
  bool first = true, same = true;
  const int32_t count = objects_->GetCount();
  for (int32_t row = 1; row <= count; ++row) {
    if (!objects_->IsSelected(row)) continue;
    const tModelCompareObject* object = ObjectOfRow(row);
    if (object == nullptr) continue;
    allDeleted = allDeleted && object->status == kCompareDeleted;
    allAdded = allAdded && object->status == kCompareAdded;
    allModified = allModified && object->status == kCompareModified;
    allIgnored = allIgnored && object->action == kCompareIgnore;
    if (first) {
      commonStatus = object->status;
      commonAction = object->action;
    } else if (object->status != commonStatus || object->action != commonAction) {
      same = false;
    }
    first = false;
  }
  const bool any = !first;
  const bool enable[kActionButtonCount] = {
      any && allDeleted,  any && allAdded,    any && allAdded, any && allDeleted,
      any && allModified, any && allModified, count > 0,
  };
  int32_t checked = -1;
  if (any && allIgnored)
    checked = kIgnore;
  else if (any && same)
    checked = button_of(commonStatus, commonAction);
  for (int32_t button = 0; button < kActionButtonCount; ++button) {
    if (actionButtons_[button] == nullptr) continue;
    actionButtons_[button]->Enable(enable[button]);
    actionButtons_[button]->SetCheck(button == checked);
  }
}

bool tModelCompareDialog::OnActionClicked(tClassX*, int32_t button) {
  if (objects_ == nullptr || GetActionButton(button) == nullptr) return true;
  const int32_t action = button == kIgnore ? kCompareIgnore
                         : button == kAddToCurrent || button == kDeleteFromCurrent || button == kModifyCurrent
                             ? kCompareApplyToCurrent
                             : kCompareApplyToCompared;
  const int32_t caret = objects_->GetCaretIndex();
  objects_->SetRedraw(false);
  const int32_t count = objects_->GetCount();
  for (int32_t row = 1; row <= count; ++row) {
    if (!objects_->IsSelected(row)) continue;
    tModelCompareObject* object = ObjectOfRow(row);
    if (object == nullptr) continue;
    object->action = action;
    objects_->DeleteItem(row);
    objects_->AddString(ObjectRowText(object), row);
    objects_->SetItemSelected(row, true);
  }
  objects_->SetRedraw(true);
  if (caret > 0) objects_->SetCaretIndex(caret);
  objects_->SetFocus();
  OnObjectSelected();
  tablesWritten_ = false;
  return true;
}

// ---- the attribute "Ignore"

bool tModelCompareDialog::OnIgnoreAttribute(tClassX*, int32_t) {
  if (FocusedObject() == nullptr || details_ == nullptr) return true;
  const bool on = ignore_->GetCheck();
  const int32_t caret = details_->GetCaretIndex();
  const int32_t count = details_->GetCount();
  details_->SetRedraw(false);
  for (int32_t row = 1; row <= count; ++row) {
    if (!details_->IsSelected(row)) continue;
    const tModelCompareDetail& detail = detailRows_[static_cast<size_t>(row - 1)];
    tModelCompareObject* member = DetailMember(detail);
    if (member == nullptr) continue;
    if (detail.list != nullptr && detail.propertyIndex > 0 && member->properties->Count() > 1 &&
        details_->GetSelectedCount() == 1) {
      const tFormatArg arguments[] = {tStr(member->kind), tStr(member->name)};
      const tString question(res_format(Text(kChangeAllQuestion).Str(), arguments, 2, 512));
      tMainView* view = main_view();
      if (view != nullptr && view->AskYesNo(question, 1)) {
        for (int32_t property = 1; property <= member->properties->Count(); ++property)
          member->properties->At(property)->action = on ? kCompareIgnore : kCompareApplyToCurrent;
        FillDetailList(FocusedObject());
        // The rebuilt list keeps the user's row chosen.
        if (caret > 0 && caret <= details_->GetCount()) {
          details_->SelectAll(false);
          details_->SetItemSelected(caret, true);
        }
        break;
      }
    }
    // Off gives the row back to its object's action.
    if (tModelCompareProperty* property = DetailProperty(detail))
      property->action = on ? kCompareIgnore : kCompareApplyToCurrent;
    else
      member->action = on ? kCompareIgnore : kCompareApplyToCurrent;
    ReplaceDetailRow(row);
  }
  details_->SetRedraw(true);
  if (caret > 0 && caret <= details_->GetCount()) details_->SetCaretIndex(caret);
  tablesWritten_ = false;
  UpdateAttributePanel();
  return true;
}

// ---- the attribute panel

bool tModelCompareDialog::FocusedProperty(tModelCompareObject*& object, tModelCompareObject*& member,
                                          tModelCompareProperty*& property) const {
  object = FocusedObject();
  member = nullptr;
  property = nullptr;
  if (object == nullptr || details_ == nullptr) return false;
  const int32_t row = details_->GetFocusedSelection();
  if (row < 1 || row > static_cast<int32_t>(detailRows_.size())) return false;
  const tModelCompareDetail& detail = detailRows_[static_cast<size_t>(row - 1)];
  member = DetailMember(detail);
  property = DetailProperty(detail);
  return member != nullptr && property != nullptr;
}

tTmpStr tModelCompareDialog::GetDisplayValue(const tStr& kind, const tStr& property,
                                             const tStr& value) const {
  if (trimmed(property.Str()).empty()) return tTmpStr(value.Str());
  const tString table = compare_kind_table(kind);
  if (table.IsEmpty()) return tTmpStr(value.Str());
  tString list;
  if (tDataModel* model = compare_ != nullptr ? compare_->CurrentModel() : nullptr) {
    const tString object(trimmed(table.Str()).c_str());
    list = model->GetDdlTemplate(model->GetSetting("DBMS"), object, tResStr(tResID(IDS_META_VALUES)),
                                 property, tStr(""));
  }
  if (trimmed(list.Str()).empty()) {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    const int32_t record = rows->FindName(property);
    if (record > 0) {
      tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
      list = row->Column("VALUES");
    }
  }
  const std::string trimmedList = trimmed(list.Str());
  if (trimmedList.empty()) return tTmpStr(value.Str());
  return sync_value_in_list(tStr(trimmedList.c_str()), value);
}

void tModelCompareDialog::UpdateAttributePanel() {
  if (details_ == nullptr) return;
  tModelCompareObject* object = nullptr;
  tModelCompareObject* member = nullptr;
  tModelCompareProperty* property = nullptr;
  const bool shown = FocusedProperty(object, member, property);
  tString caption = Text(kValuesCaption);
  if (shown) {
    const tString title = compare_attribute_title(member->kind, property->name);
    const tFormatArg arguments[] = {tStr(member->name), tStr(title)};
    caption = res_format(Text(kValueOfCaption).Str(), arguments, 2, 512);
    currentValue_->SetText(one_line(GetDisplayValue(member->kind, property->name, property->current)));
    comparedValue_->SetText(one_line(GetDisplayValue(member->kind, property->name, property->compared)));
  } else {
    currentValue_->SetText(tStr(""));
    comparedValue_->SetText(tStr(""));
  }
  valueGroup_->SetText(caption);
  for (tWindow* control : {static_cast<tWindow*>(valueGroup_), static_cast<tWindow*>(currentLabel_),
                           static_cast<tWindow*>(comparedLabel_), static_cast<tWindow*>(compareButton_)})
    control->Enable(shown);
  const tModelCompareObject* focused = FocusedObject();
  ignore_->Enable(focused != nullptr && focused->action != kCompareIgnore && details_->GetCount() > 0);
  bool allIgnored = details_->GetFocusedSelection() > 0;
  for (int32_t row = 1; allIgnored && row <= details_->GetCount(); ++row)
    if (details_->IsSelected(row))
      allIgnored = DetailOwnAction(detailRows_[static_cast<size_t>(row - 1)]) == kCompareIgnore;
  ignore_->SetCheck(allIgnored);
}

bool tModelCompareDialog::OnCompare(tClassX*, int32_t) {
  tModelCompareObject* object = nullptr;
  tModelCompareObject* member = nullptr;
  tModelCompareProperty* property = nullptr;
  if (!FocusedProperty(object, member, property) || member->status != kCompareModified) return true;
  tDiscrepancyTexts texts;
  texts.kind = member->kind;
  texts.name = member->name;
  if (member != object) {
    texts.parentName = object->name;
    texts.parentKind = object->kind;
  }
  texts.title = compare_attribute_title(member->kind, property->name);
  texts.firstText = GetDisplayValue(member->kind, property->name, property->current);
  texts.secondText = GetDisplayValue(member->kind, property->name, property->compared);
  texts.firstCaption = Text(kCurrentValueCaption);
  texts.secondCaption = Text(compare_->IsArchive() ? kArchivedValueCaption : kComparedValueCaption);
  if (kind_is(member, tCompareKind::View) && upper(trimmed(property->name.Str())) == "SQL") {
    // Statements compared as statements: laid out alike, case and spacing around symbols aside.
    texts.firstText = format_sql_text(one_line(texts.firstText), false);
    texts.secondText = format_sql_text(one_line(texts.secondText), false);
    texts.caseSensitive = false;
    texts.ignoreBlanks = true;
  }
  if (Windows().compareValues)
    Windows().compareValues(*this, texts);
  else
    run_discrepancy_dialog(this, texts);
  return true;
}

// ---- the commands over the whole result

bool tModelCompareDialog::PrintDiscrepancyReport(tClassX*, int32_t) {
  if (compare_ == nullptr) return true;
  if (Windows().report)
    Windows().report(*compare_, tablesWritten_, reportJob_);
  else
    print_compare_discrepancy_report(*compare_, tablesWritten_, reportJob_);
  return true;
}

bool tModelCompareDialog::OnCheckAgain(tClassX*, int32_t) {
  if (compare_ != nullptr) Rebuild(nullptr);
  return true;
}

void tModelCompareDialog::Rebuild(const tCompareIgnoreChoices* ignored) {
  objects_->Clear();
  details_->Clear();
  detailRows_.clear();
  compare_->Build(false);
  if (ignored != nullptr) ignored->Apply(compare_->Results());
  FillObjectList();
  tablesWritten_ = false;
}

bool tModelCompareDialog::OnUpdate(tClassX*, int32_t) {
  if (compare_ == nullptr || !Windows().mergeWindow) return true;
  tMergeWindowHost* window = Windows().mergeWindow(*compare_);
  if (window == nullptr) return true;
  // The comparison's merge window lives through the run, even when the comparison lets it go.
  tRef<tCompareMergeWindow> keep(compare_->MergeWindow());
  // What the user set aside is not merged, and the comparison that follows lists it again: it
  // keeps the choice rather than its default action.
  tCompareIgnoreChoices ignored;
  ignored.Take(compare_->Results());
  if (run_model_merge(compare_, window) == tMergeOutcome::kNotStarted) return true;
  if (tErdAgent* agent = erd_agent_of(compare_->CurrentModel())) agent->UpdatePendingIndexes();
  Rebuild(&ignored);
  return true;
}

bool tModelCompareDialog::OnCloseButton(tClassX*, int32_t) {
  SetResult(0);
  Accept();
  return true;
}
