/*
 * Lets the user pair the key fields of a parent entity with the child fields that are to carry
 * them, and hands the pairs back in the caller's rows. run_field_matching drives it: it fills
 * masters_ and slaves_, replays the pairs already known through PreMatch, calls RefreshLists,
 * shows the dialog only when a key is still unpaired, and reads the result with GetMatchedSlaveId.
 * A pair is stored on the master alone, as pairedSlave; the list rows, unpaired_ and the button
 * states are derived from it, so a change of pairs needs RefreshLists before rows or selections
 * are read again.
 */
#include "dialogs/import_field_dialog.h"

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// Cuts blanks and tabs at both ends only; a text made of nothing else gives an empty string, since
// there is no first character to cut from.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The 1-based position of the first item of the list whose text, cut as the part says and
// upper-cased, equals the key; 0 when none.
template <class tPart>
int32_t find_item(tListBox* list, const std::string& key, tPart part) {
  for (int32_t position = 1; position <= list->GetCount(); ++position) {
    const std::string text = list->GetItemText(position).Str();
    // Only the item's text is upper-cased here, after the cut; the key must come in upper case
    // already or nothing matches.
    if (text_upper(part(text)) == key) return position;
  }
  return 0;
}

// The display text of one key attribute of an object-typed key field: the field's name, "." and
// the path's element names, ":" and the attribute type's pattern; empty when the element or its
// type is unknown.
std::string key_attribute_text(tDataModel* model, tFieldDescr* field, const tStr& path, int32_t& globType) {
  // The last element of the path is the attribute itself, the ones before it are the nested
  // objects leading to it, so its id alone decides the type and the pattern.
  const tStrStr elements(path);
  const int32_t elementId = elements.Count() > 0 ? tSubStr(elements.Field(elements.Count())).ToLong() : 0;
  tRef<tDescriptor> element(elementId > 0 ? model->GetDataObjectTypeElById(elementId) : nullptr);
  if (!element) return std::string();
  const int32_t typeId = object_long(element.Get(), "I_TYPE");
  tRef<tDomainDescr> type(typeId > 0 ? static_cast<tDomainDescr*>(model->GetDomainById(typeId)) : nullptr);
  if (!type) return std::string();
  // Written only once element and type are both found; on the empty returns the caller's value
  // stays as it was.
  globType = type->GetGlobType();
  // Length and decimals come from the element, not from its type, so two attributes of one type
  // can show different patterns.
  const tString pattern = format_type_pattern(type->GetDisplayPattern(), object_long(element.Get(), "LEN"),
                                              object_long(element.Get(), "DEC"));
  return std::string(field->GetName().Str()) + "." + attribute_path_name(model, path).Str() + ":" +
         pattern.Str();
}

}  // namespace

tImportFieldDialog::tImportFieldDialog(tWindow* parent, bool autoCreateAllowed)
    : tDialog(tRect{13, 15, 350, 96}, parent), autoCreateAllowed_(autoCreateAllowed) {
  SetText("Match fields");
  tDialogControls make(this);
  make.Label(7, 7, 74, 8, tStr("Parent Primary Key"));
  make.Label(150, 7, 46, 8, tStr("Child Fields"));
  parentList_ = new tListBox(make.Area(7, 15, 136, 53), this);
  parentList_->SetHandlers(this, make_handler(&tImportFieldDialog::OnParentSelect),
                           make_handler(&tImportFieldDialog::OnMatch), 0);
  childList_ = new tListBox(make.Area(150, 15, 136, 53), this);
  childList_->SetHandlers(this, make_handler(&tImportFieldDialog::UpdateButtons),
                          make_handler(&tImportFieldDialog::OnMatch), 0);
  match_ = make.Push(293, 14, 50, 14, tStr("Match"), make_handler(&tImportFieldDialog::OnMatch));
  unmatch_ = make.Push(293, 33, 50, 14, tStr("Unmatch"), make_handler(&tImportFieldDialog::OnUnmatch));
  // Auto-Create FK and OK share one handler, which tells them apart by the sender.
  autoCreate_ =
      make.Push(7, 75, 60, 14, tStr("Auto-Create FK"), make_handler(&tImportFieldDialog::OnAcceptButton));
  ok_ = make.Push(184, 75, 50, 14, tStr("&OK"), make_handler(&tImportFieldDialog::OnAcceptButton));
  ok_->SetDefault(true);
  tPushButton* cancel = make.Push(238, 75, 50, 14, tStr("Cancel"), nullptr);
  tRef<tDialogButtons> shared(new tDialogButtons());
  cancel->SetHandler(shared.Get(), make_handler(&tDialogButtons::OnCancel), 0);
  make.Help(293, 75, 50, 14);
  SetHelpTopic(kHelpTopic);
  // Needs both lists and the buttons to exist. The parent list is still empty here, so OK starts
  // enabled; RefreshLists sets the real state after the fields are added.
  UpdateButtons(nullptr, 0);
  parentList_->SetFocus();
  // UpdateButtons does not touch this button, so its state is settled here for the life of the
  // dialog.
  autoCreate_->Enable(autoCreateAllowed_);
  if (parent != nullptr) CenterInParent();
}

void tImportFieldDialog::SetRelationCaption(const tStr& parentName, const tStr& childName, bool identifying) {
  const tString kind = tResStr(identifying ? IDS_IDENTIFYING : IDS_NON_IDENTIFYING);
  SetText(format_string("%s relation: %s->%s", kind.Str(), parentName.Str(), childName.Str()));
}

// Inserts at the sorted place, which shifts the masters behind it: indexes in unpaired_ and
// pointers into masters_ taken before are stale until RefreshLists has run.
void tImportFieldDialog::AddMasterField(const tStr& text, int32_t parentFieldId, int32_t ancestorId,
                                        int32_t globType, const tStr& attrPath) {
  tMasterFld master;
  master.text = text.Str();
  master.id = parentFieldId;
  master.ancestor = ancestorId;
  master.globType = globType;
  master.attrPath = attrPath.Str();
  masters_.insert(masters_.begin() + static_cast<std::ptrdiff_t>(find_insert_position(master.text, masters_)),
                  master);
}

// Keeps slaves_ sorted in the same way. The child list shows slaves_ row for row, so it has to be
// filled again after an insertion.
void tImportFieldDialog::AddSlaveField(const tStr& text, int32_t childFieldId, int32_t ancestorId,
                                       int32_t globType) {
  tSlaveFld slave;
  slave.text = text.Str();
  slave.id = childFieldId;
  slave.ancestor = ancestorId;
  slave.globType = globType;
  slaves_.insert(slaves_.begin() + static_cast<std::ptrdiff_t>(find_insert_position(slave.text, slaves_)),
                 slave);
}

// Example: a slave with ancestor 12 takes the master with id 12 or one whose ancestor is 12, and
// no other. Key attributes are added with ancestor 0, so such a slave reaches them only through
// the id.
bool tImportFieldDialog::CanMatch(const tMasterFld& master, const tSlaveFld& slave) {
  if (slave.ancestor == 0) return true;
  return slave.ancestor == master.id || slave.ancestor == master.ancestor;
}

// The slave holds no mark of its own pair, so the masters are searched for its id. As 0 means
// unpaired, a slave's id must not be 0.
const tMasterFld* tImportFieldDialog::FindMasterOf(const tSlaveFld& slave) const {
  for (const tMasterFld& master : masters_)
    if (master.pairedSlave == slave.id) return &master;
  return nullptr;
}

// Changes pairedSlave only and leaves the lists alone; the caller runs RefreshLists once after the
// last pair.
bool tImportFieldDialog::PreMatch(int32_t parentFieldId, int32_t childFieldId, const tStr& attrPath) {
  const tSlaveFld* slave = nullptr;
  for (const tSlaveFld& each : slaves_)
    if (each.id == childFieldId) slave = &each;
  if (slave == nullptr) return false;
  for (tMasterFld& master : masters_) {
    // The attributes of one object-typed key field are separate masters with the same id, so the
    // path has to match as well.
    if (master.id != parentFieldId || master.attrPath != attrPath.Str()) continue;
    // Mended: one child field holds one parent key; a field paired already is not paired again.
    if (master.pairedSlave != 0 || FindMasterOf(*slave) != nullptr || !CanMatch(master, *slave)) return false;
    master.pairedSlave = slave->id;
    return true;
  }
  return false;
}

// Rebuilds unpaired_ together with the rows, because SelectedMaster turns a row into a master
// through it. Rows are made anew, so a caller that wants a selection kept must set it again.
void tImportFieldDialog::RefreshLists() {
  parentList_->SetRedraw(false);
  childList_->SetRedraw(false);
  parentList_->Clear();
  childList_->Clear();
  unpaired_.clear();
  for (size_t index = 0; index < masters_.size(); ++index)
    if (masters_[index].pairedSlave == 0) unpaired_.push_back(index);
  for (size_t index : unpaired_) parentList_->AddString(tStr(masters_[index].text.c_str()));
  for (const tSlaveFld& slave : slaves_) {
    std::string text = slave.text;
    // A paired child reads like "CUST_ID:INTEGER [ID:INTEGER]"; an unpaired one that descends from
    // a key already gets " *". OnParentSelect compares these decorated texts.
    if (const tMasterFld* master = FindMasterOf(slave))
      text += " [" + master->text + "]";
    else if (slave.ancestor != 0)
      text += " *";
    childList_->AddString(tStr(text.c_str()));
  }
  parentList_->SetRedraw(true);
  childList_->SetRedraw(true);
  // Comes after the filling, since the state of OK depends on the number of rows in the parent
  // list.
  UpdateButtons(nullptr, 0);
}

bool tImportFieldDialog::HasUnmatched() {
  return GetUnmatchedCount() > 0;
}

// Counts the rows shown, not the masters, so the answer is right only after RefreshLists.
int32_t tImportFieldDialog::GetUnmatchedCount() {
  return parentList_->GetCount();
}

int32_t tImportFieldDialog::GetMatchedSlaveId(int32_t parentFieldId, const tStr& attrPath) const {
  for (const tMasterFld& master : masters_)
    if (master.id == parentFieldId && master.attrPath == attrPath.Str()) return master.pairedSlave;
  return 0;
}

// Goes from row to unpaired_ to masters_. With masters A, B, C and B paired, unpaired_ is {0, 2},
// so row 2 gives index 2, which is C. Null when no row is selected.
tMasterFld* tImportFieldDialog::SelectedMaster() {
  const int32_t position = parentList_->GetSelection();
  if (position <= 0 || static_cast<size_t>(position) > unpaired_.size()) return nullptr;
  return &masters_[unpaired_[static_cast<size_t>(position - 1)]];
}

// The child list shows paired slaves too, so a row is its index in slaves_ plus 1, with no table
// between.
tSlaveFld* tImportFieldDialog::SelectedSlave() {
  const int32_t position = childList_->GetSelection();
  if (position <= 0 || static_cast<size_t>(position) > slaves_.size()) return nullptr;
  return &slaves_[static_cast<size_t>(position - 1)];
}

// Both outputs are set even when the answer is false and either may then be null; use them only
// after true.
bool tImportFieldDialog::MatchablePair(tMasterFld*& master, tSlaveFld*& slave) {
  master = SelectedMaster();
  slave = SelectedSlave();
  // Mended: a child field paired already is not paired with a second key (one field cannot hold
  // two foreign keys); Unmatch frees it first.
  return master != nullptr && slave != nullptr && CanMatch(*master, *slave) &&
         FindMasterOf(*slave) == nullptr;
}

bool tImportFieldDialog::UpdateButtons(tClassX*, int32_t) {
  tMasterFld* master = nullptr;
  tSlaveFld* slave = nullptr;
  match_->Enable(MatchablePair(master, slave));
  const tSlaveFld* selected = SelectedSlave();
  unmatch_->Enable(selected != nullptr && FindMasterOf(*selected) != nullptr);
  const bool unpaired = parentList_->GetCount() > 0;
  // OK waits for an empty parent list. Until then Match is the default button, so Enter pairs the
  // selected fields.
  ok_->Enable(!unpaired);
  (unpaired ? match_ : ok_)->SetDefault(true);
  return true;
}

// Suggests a child for the chosen key, but never replaces a child selection already made. It tries
// the whole text, then the name, then the type, and takes the first row that fits.
bool tImportFieldDialog::OnParentSelect(tClassX*, int32_t) {
  const int32_t position = parentList_->GetSelection();
  if (childList_->GetSelection() == 0 && position > 0) {
    const std::string key = text_upper(trimmed(parentList_->GetItemText(position).Str()));
    int32_t suggested = find_item(childList_, key, [](const std::string& text) { return trimmed(text); });
    const size_t colon = key.find(':');
    if (suggested == 0) {
      const std::string name = key.substr(0, colon);
      // Cutting at the last colon drops the type and a trailing " *". A paired child has its last
      // colon inside the brackets: "CUST_ID:INTEGER [ID:INTEGER]" becomes "CUST_ID:INTEGER [ID",
      // which does not equal a bare name.
      suggested = find_item(childList_, name,
                            [](const std::string& text) { return text.substr(0, text.rfind(':')); });
    }
    // Last resort is equal type text, pattern included. The " *" and "]" endings stay in the
    // child's part, so decorated rows do not match an ordinary type here.
    if (suggested == 0 && colon != std::string::npos) {
      const std::string type = key.substr(colon);
      suggested = find_item(childList_, type, [](const std::string& text) {
        const size_t last = text.rfind(':');
        return last == std::string::npos ? std::string() : text.substr(last);
      });
    }
    if (suggested > 0) childList_->SetSelection(suggested);
  }
  return UpdateButtons(nullptr, 0);
}

bool tImportFieldDialog::OnMatch(tClassX*, int32_t) {
  tMasterFld* master = nullptr;
  tSlaveFld* slave = nullptr;
  // A double click in either list comes here without passing the Match button, so the pair is
  // checked again.
  if (!MatchablePair(master, slave)) return true;
  // Differing base types are allowed, but only after the user confirms; any answer other than OK
  // leaves both fields unpaired.
  if (master->globType != slave->globType) {
    tString question;
    format_res_string(question, IDS_FK_TYPE_DIFFERS,
                      childList_->GetItemText(childList_->GetSelection()).Str(),
                      parentList_->GetItemText(parentList_->GetSelection()).Str());
    if (show_message_box(GetHandle(), MB_OKCANCEL, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                         question.Str()) != IDOK)
      return true;
  }
  master->pairedSlave = slave->id;
  RefreshLists();
  return true;
}

bool tImportFieldDialog::OnUnmatch(tClassX*, int32_t) {
  const tSlaveFld* slave = SelectedSlave();
  const tMasterFld* paired = slave != nullptr ? FindMasterOf(*slave) : nullptr;
  if (paired == nullptr) return true;
  // Taken before RefreshLists rebuilds the rows; slaves_ does not change, so the same position is
  // still the same child afterwards.
  const int32_t selected = childList_->GetSelection();
  // FindMasterOf gives a const pointer; its distance from the start of masters_ is the index of
  // the element to change.
  masters_[static_cast<size_t>(paired - masters_.data())].pairedSlave = 0;
  RefreshLists();
  childList_->SetSelection(selected);
  UpdateButtons(nullptr, 0);
  return true;
}

bool tImportFieldDialog::OnAcceptButton(tClassX* sender, int32_t) {
  // Enter reaches the default button even when it is greyed: OK waits for every key paired.
  if (sender == ok_ && HasUnmatched()) return true;
  // Auto-create accepts with keys still unpaired; run_field_matching then writes 0 as the child
  // field of those rows.
  if (sender == autoCreate_ && !autoCreateAllowed_) return true;
  Accept();
  return true;
}

// Returns false, with the rows untouched, when the model or either entity cannot be had.
bool run_field_matching(tRelationDescr& relation, std::vector<tFieldMatch>& rows) {
  tDataModel* model = relation.GetModel();
  if (model == nullptr) return false;
  tRef<tDescriptor> parentRecord(model->GetEntityById(relation.GetParentId()));
  tRef<tDescriptor> childRecord(model->GetEntityById(relation.GetChildId()));
  auto* parent = dynamic_cast<tEntityDescr*>(parentRecord.Get());
  auto* child = dynamic_cast<tEntityDescr*>(childRecord.Get());
  if (parent == nullptr || child == nullptr) return false;

  // Auto-creating child fields is offered only when the child entity is not attached.
  tRef<tImportFieldDialog> dialog(new tImportFieldDialog(app_view(), !child->IsAttached()));
  dialog->SetRelationCaption(parent->GetName(), child->GetName(), relation.GetType() == '2');
  for (const tFieldMatch& row : rows) {
    tRef<tFieldDescr> field(new_field_by_id(model, row.parentFieldId));
    if (!field) continue;
    if (row.attrPath.IsEmpty()) {
      dialog->AddMasterField(field->GetTypeText(), field->GetId(), field->GetAncestorId(),
                             field->GetGlobType(), tStr(""));
      continue;
    }
    int32_t globType = 0;
    const std::string text = key_attribute_text(model, field.Get(), row.attrPath, globType);
    // A key attribute whose element or type is unknown gives an empty text and is left out, as is
    // a row whose field is not found; on acceptance such rows get child field 0.
    if (!text.empty()) dialog->AddMasterField(tStr(text.c_str()), field->GetId(), 0, globType, row.attrPath);
  }
  tRef<tEntityFieldsDescr> childFields(model->NewEntityFieldsDescr(relation.GetChildId()));
  for (int32_t record = childFields ? childFields->First() : -1; record > 0;
       record = childFields->Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model, record));
    // Object-typed child fields are not offered as holders of a key.
    if (field->IsObject()) continue;
    dialog->AddSlaveField(field->GetTypeText(), field->GetId(), field->GetAncestorId(), field->GetGlobType());
  }
  // PreMatch searches both lists, so this pass has to follow both fillings. A pair it refuses
  // leaves the key unpaired, which brings the dialog up.
  for (const tFieldMatch& row : rows)
    if (row.childFieldId != 0) dialog->PreMatch(row.parentFieldId, row.childFieldId, row.attrPath);
  dialog->RefreshLists();
  bool accepted = true;
  // With every key paired already the dialog is not shown and counts as accepted.
  if (dialog->HasUnmatched()) accepted = dialog->Execute(false) == 1;
  if (accepted) {
    // The pairs live in the dialog, so they are read before Kill. After Cancel the rows keep what
    // they held.
    for (tFieldMatch& row : rows)
      row.childFieldId = dialog->GetMatchedSlaveId(row.parentFieldId, row.attrPath);
  }
  dialog->Kill();
  return accepted;
}
