/*
 * Join paths are named and accepted in two nested modal steps. tPathsDialog lists the candidates;
 * its OnAdd opens tRenamePathDialog on the selected one, whose OnOk puts both names through
 * check_path_name before it writes the aliases. Back in OnAdd the path goes to the path manager,
 * the stored object joins acceptedPaths_, and the line leaves the list box and offeredPaths_
 * together, because one line number indexes both. Each dialog gives up its counted references in
 * Cleanup.
 */
#include "views/dialogs/paths_dialog.h"

#include "dictionary/core/globals_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"
#include "views/dialogs/view_dialog_flags.h"

namespace {

tString trimmed_text(const tStr& text) {
  return tString(tString(text).Trim());
}

// A missing manager or an unknown entity gives an empty title, so headings and messages can still
// be built.
tString entity_title(tPathManager* manager, int32_t entityId) {
  tPathEnt* node = manager != nullptr ? manager->GetEntityNode(entityId) : nullptr;
  return node != nullptr ? node->title : tString();
}

tString from_to(tPathManager* manager, int32_t from, int32_t to) {
  // The two titles are temporaries that live until the end of this full expression, so their Str()
  // results may be used inside the call but not kept beyond it.
  return format_string("From %s To %s", entity_title(manager, from).Str(), entity_title(manager, to).Str());
}

}  // namespace

// Tests the form of the name first and its use second, and reports the first objection only. With
// no model every name passes; with no path manager only the form is tested.
tString check_path_name(tDataModel* model, const tStr& name, int32_t fromEntity, const tPath* path) {
  tString message;
  if (model == nullptr) return message;
  tPathManager* manager = model->GetPathManager();
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  const tString dbms(settings != nullptr ? tString(settings->GetDbms()) : tString());
  const tString wanted = trimmed_text(name);
  if (wanted.IsEmpty() || !model->IsValidName(wanted, dbms, false)) {
    format_res_string(message, IDS_PATH_NAME_INVALID, wanted.Str());
    return message;
  }
  tPath* owner = nullptr;
  // A hit comes back in two parts: the result says the name is in use, and owner tells by which
  // path. A hit that leaves owner null means the name belongs to the entity itself.
  if (manager == nullptr || !manager->FindAliasUse(wanted, fromEntity, owner)) return message;
  if (owner == nullptr) {
    format_res_string(message, IDS_PATH_NAME_IS_ENTITY, wanted.Str());
  } else if (owner != path &&
             (path == nullptr || path->identifier == 0 || owner->identifier != path->identifier)) {
    format_res_string(message, IDS_PATH_NAME_TAKEN, wanted.Str(),
                      entity_title(manager, owner->firstEnd).Str(),
                      entity_title(manager, owner->secondEnd).Str());
  }
  return message;
}

// ---------------------------------------------------------------------------------------------
// Rename Added Path

tRenamePathDialog::tRenamePathDialog(tWindow* owner, tDataModel* model, tPath* path, int32_t baseEntityId)
    : tDialog(tRect{0, 0, 211, 106}, owner) {
  SetText(tStr("Rename Added Path"));
  model_ = model;
  if (model_ != nullptr) model_->AddRef();
  path_ = path;
  if (path_ != nullptr) path_->AddRef();
  baseEntityId_ = baseEntityId;
  tDialogControls make(this);
  // The edit lines sit in their groups (7, 11 inside each); made as the dialog's own children
  // at the same place, so that the dialog's keys and focus reach them directly.
  firstGroup_ = make.Group(7, 7, 197, 32, tStr(""));
  make.EndGroup();
  firstName_ = new tEditLine(make.Area(14, 18, 182, 13), this);
  secondGroup_ = make.Group(7, 46, 197, 31, tStr(""));
  make.EndGroup();
  secondName_ = new tEditLine(make.Area(14, 57, 182, 13), this);
  tPushButton* ok = make.OkCancelHelp(46, 85, 50, 54, make_handler(&tRenamePathDialog::OnOk));
  (void)ok;

  tPathManager* manager = model_ != nullptr ? model_->GetPathManager() : nullptr;
  if (path_ != nullptr) {
    // The alias of the far end is shown first. For a path with ends 5 and 8 and base entity 8,
    // fromParent is false: the first group reads from 8 to 5 and shows parentAlias, the second
    // reads from 5 to 8 and shows childAlias. A path with the same entity at both ends counts as
    // taken from firstEnd.
    const bool fromParent = baseEntityId_ == path_->firstEnd;
    otherEntityId_ = fromParent ? path_->secondEnd : path_->firstEnd;
    firstGroup_->SetText(from_to(manager, baseEntityId_, otherEntityId_));
    secondGroup_->SetText(from_to(manager, otherEntityId_, baseEntityId_));
    firstName_->SetText(fromParent ? path_->childAlias : path_->parentAlias);
    secondName_->SetText(fromParent ? path_->parentAlias : path_->childAlias);
  }
  if (owner != nullptr) CenterInParent();
  firstName_->SetFocus();
  SetHelpTopic(kHelpTopic);
}

// The pointers are nulled after release, so a repeated call releases nothing twice and OnOk
// returns at its first test.
void tRenamePathDialog::Cleanup() {
  if (path_ != nullptr) path_->Release();
  path_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

bool tRenamePathDialog::OnOk(tClassX*, int32_t) {
  if (path_ == nullptr || model_ == nullptr) return true;
  const tString first = trimmed_text(firstName_->GetText());
  const tString second = trimmed_text(secondName_->GetText());
  // Ties each name to the entity it is read from and to the line that gets the focus on refusal.
  // The name members are references to the two locals above, which must stay in scope during the
  // loop.
  const struct {
    const tString& name;
    int32_t from;
    tEditLine* line;
  } names[] = {{first, baseEntityId_, firstName_}, {second, otherEntityId_, secondName_}};
  // Stops at the first refused name and leaves the dialog open. The aliases are written only after
  // the loop, so a good first name is not stored beside a bad second one.
  for (const auto& one : names) {
    const tString refusal = check_path_name(model_, one.name, one.from, path_);
    if (refusal.IsEmpty()) continue;
    show_warning_box(refusal);
    one.line->SetFocus();
    return true;
  }
  // The first group reads from the base entity: from the parent end it names the child.
  const bool fromParent = baseEntityId_ == path_->firstEnd;
  path_->SetChildAlias(fromParent ? first : second);
  path_->SetParentAlias(fromParent ? second : first);
  Accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Paths

tTmpStr tPathsDialog::LineText(const tPath* path, int32_t fromEntity) {
  if (path == nullptr) return tTmpStr("");
  // Any entity other than firstEnd is taken for the second end, so the caller must pass one of the
  // path's two ends.
  return tTmpStr((fromEntity == path->firstEnd ? path->childAlias : path->parentAlias).Str());
}

tPathsDialog::tPathsDialog(tWindow* owner, tPathList* offeredPaths, tDataModel* model, int32_t baseEntityId,
                           const tStr& caption)
    : tDialog(tRect{0, 0, 267, 119}, owner) {
  SetText(caption);
  tDialogControls make(this);
  make.Label(7, 6, 60, 9, tStr("Paths"));
  make.Label(100, 6, 60, 9, tStr("Path Description"));
  list_ = new tListBox(make.Area(7, 16, 86, 75), this);
  list_->SetHandlers(this, make_handler(&tPathsDialog::OnSelection), make_handler(&tPathsDialog::OnSelection),
                     0);
  description_ = new tEditBox(make.Area(100, 16, 159, 75), this, true, true);
  description_->SetReadOnly(true);
  showRelationships_ =
      make.Check(7, 98, 85, 10, tStr("Show Relationships"), make_handler(&tPathsDialog::OnShowRelationships));
  add_ = make.Push(100, 98, 50, 14, tStr("Add"), make_handler(&tPathsDialog::OnAdd));
  close_ = make.Push(154, 98, 50, 14, tStr("&Close"), make_handler(&tPathsDialog::OnCloseButton));
  close_->SetDefault(true);
  make.Help(210, 98, 50, 14);

  // Null becomes an empty list, so the code below can count and index without a test. A list that
  // was passed in is edited in place: OnAdd removes the accepted paths from it.
  offeredPaths_ = offeredPaths != nullptr ? offeredPaths : new tPathList;
  offeredPaths_->AddRef();
  model_ = model;
  if (model_ != nullptr) model_->AddRef();
  baseEntityId_ = baseEntityId;
  for (int32_t line = 1; line <= offeredPaths_->Count(); ++line)
    list_->AddString(LineText(offeredPaths_->At(line), baseEntityId_));
  if (list_->GetCount() > 0) list_->SetSelection(1);
  // Has to be set before ShowDescription runs below, since it chooses which of the two
  // descriptions is built.
  describeByRelationships_ = view_describe_by_relationships_flag();
  showRelationships_->SetCheck(describeByRelationships_);
  if (owner != nullptr) CenterInParent();
  ShowDescription();
  SetHelpTopic(kHelpTopic);
}

void tPathsDialog::Cleanup() {
  if (offeredPaths_ != nullptr) offeredPaths_->Release();
  offeredPaths_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

void tPathsDialog::GetAcceptedPaths(tPathList& paths) {
  for (int32_t position = 1; position <= acceptedPaths_.Count(); ++position)
    paths.Add(acceptedPaths_.At(position));
}

tPathManager* tPathsDialog::Manager() {
  return model_ != nullptr ? model_->GetPathManager() : nullptr;
}

// Must follow each change of selection, of the lines or of the description mode, because it also
// sets the Add button. With no selected line or no path manager the text stays empty, which clears
// the previous description.
void tPathsDialog::ShowDescription() {
  const int32_t line = list_->GetSelection();
  add_->Enable(line > 0);
  tString text;
  tPathManager* manager = Manager();
  if (line > 0 && line <= offeredPaths_->Count() && manager != nullptr) {
    tPath* path = offeredPaths_->At(line);
    if (describeByRelationships_)
      path->DescribeRelations(manager, text, baseEntityId_);
    else
      path->Describe(manager, text, baseEntityId_);
  }
  description_->SetText(text);
}

bool tPathsDialog::OnSelection(tClassX*, int32_t) {
  ShowDescription();
  return true;
}

bool tPathsDialog::OnShowRelationships(tClassX*, int32_t) {
  describeByRelationships_ = showRelationships_->GetCheck();
  // Written through the returned reference to the flag that the constructor reads, so a dialog
  // opened later starts with this choice.
  view_describe_by_relationships_flag() = describeByRelationships_;
  ShowDescription();
  return true;
}

bool tPathsDialog::OnAdd(tClassX*, int32_t) {
  const int32_t line = list_->GetSelection();
  tPathManager* manager = Manager();
  if (line <= 0 || line > offeredPaths_->Count() || manager == nullptr) return true;
  // Keeps the path alive through the rename and past RemoveAt below, which takes it out of the
  // offered list.
  tRef<tPath> path(offeredPaths_->At(line));
  tRef<tRenamePathDialog> rename(new tRenamePathDialog(this, model_, path.Get(), baseEntityId_));
  if (rename->Execute(true) != 0) {
    tPath* stored = path.Get();
    if (!manager->AddPath(path.Get(), 0)) {
      // Mended: a path the store already knows was handed to the caller as a path of no
      // IDENTIFIER, and the columns taken through it had no path; the known one is taken.
      stored = manager->FindSamePath(path->relations, path->firstEnd, path->secondEnd, nullptr);
    }
    if (stored != nullptr) {
      // IndexOf gives 0 or less for a path not yet held. Two offered lines can resolve to the same
      // stored path, and this test keeps it from being accepted twice.
      if (acceptedPaths_.IndexOf(stored) <= 0) acceptedPaths_.Add(stored);
      manager->SetChanged();
    }
    list_->DeleteItem(line);
    offeredPaths_->RemoveAt(line);
    if (list_->GetCount() > 0) {
      list_->SetSelection(1);
      list_->SetFocus();
    }
    ShowDescription();
  }
  // A cancelled rename also arrives here, but its line is still in the list, so the dialog closes
  // itself only once the last offered path is gone.
  if (list_->GetCount() == 0) Accept();
  return true;
}

// Ends with Accept because every Add has already done its work; closing takes none of it back.
bool tPathsDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}
