/*
 * Lets the user pick columns of a logical view through three lists that depend on each other:
 * entities, then the paths to the chosen entity, then its columns. Each fill method reads the
 * selection of the list before it, so after a change the lists are refilled from left to right and
 * the buttons are set last. Lines are sorted for display and turned back into objects through the
 * index maps. With multiple selection a tick changes the chosen path item's columns at once, and
 * OK saves them through the view. With single selection OK builds one qualified column name and
 * keeps it with its identifiers.
 */
#include "views/dialogs/add_fields_dialog.h"

#include <algorithm>
#include <memory>

#include "browsers/logical_view_browser_client.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit_dialog.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/text_check_dialog.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"
#include "views/dialogs/paths_dialog.h"
#include "views/dialogs/view_dialog_flags.h"
#include "views/log_view.h"

namespace {

constexpr uint32_t kNoMorePaths = 32116;  // "No more Paths were found"
constexpr int32_t kWarningWidth = 50;     // characters per line of the no-path warning
constexpr int32_t kPathNameLimit = 80;

// Works on a copy, so the caller's string keeps its blanks.
tTmpStr trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

// Serves only the sorting of list lines, which thereby ignores case; the texts shown keep theirs.
std::string upper(const tStr& text) {
  return text_upper(std::string(text.Str()));
}

// Whether the model's system is the one the settings record names.
bool model_is_jet(tDataModel* model) {
  // Without a model or a settings record the answer is false, and OnOk then writes the plain
  // "table.column" form.
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return settings != nullptr && settings->IsJet();
}
bool model_is_vfp(tDataModel* model) {
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return settings != nullptr && settings->IsVfp();
}

// The name under which a path reaches the entity at one of its ends.
tTmpStr far_end_name(tPath* path, int32_t entityId) {
  // For a path with firstEnd 5 and secondEnd 9, entity 9 is named by childAlias and entity 5 by
  // parentAlias. OnRenamePath sets the aliases by the same rule, seen from the base entity.
  return path->secondEnd == entityId ? path->childAlias : path->parentAlias;
}

}  // namespace

// The controls are made before the first fill because the fill methods read the check boxes and
// lists directly.
tAddFieldsDialog::tAddFieldsDialog(tWindow* parent, tErdAgent* agent, tLogView* view, int32_t viewId,
                                   const tStr& tag, const tStr& keyFrom, const tStr& keyTo, int32_t kind,
                                   const tStr& caption, bool multiSelect)
    : tChooserDialog(tRect{0, 0, 383, 153}, parent),
      agent_(agent),
      view_(view),
      viewId_(viewId),
      elementTag_(tag),
      keyFrom_(keyFrom),
      keyTo_(keyTo),
      kind_(kind),
      multiSelect_(multiSelect) {
  SetText("Column Selection");
  tDialogControls make(this);

  make.Group(7, 7, 118, 118, tStr("Entities / Views"));
  entityList_ = new tListBox(make.Area(14, 18, 104, 83), this);
  entityList_->SetHandlers(this, make_handler(&tAddFieldsDialog::OnEntity), nullptr, 0);
  showTitles_ =
      make.Check(14, 108, 50, 10, tStr("Show Titles"), make_handler(&tAddFieldsDialog::OnShowTitles));
  showUsed_ = make.Check(68, 108, 50, 10, tStr("Show Used"), make_handler(&tAddFieldsDialog::OnShowUsed));

  make.Group(132, 7, 118, 118, tStr("Paths"));
  pathList_ = new tListBox(make.Area(139, 18, 104, 43), this);
  pathList_->SetHandlers(this, make_handler(&tAddFieldsDialog::OnPath),
                         make_handler(&tAddFieldsDialog::OnDescribePath), 0);
  addButton_ = make.Push(139, 69, 50, 14, tStr("Add..."), make_handler(&tAddFieldsDialog::OnAddPaths));
  removeButton_ = make.Push(193, 69, 50, 14, tStr("Remove"), make_handler(&tAddFieldsDialog::OnRemovePath));
  renameButton_ =
      make.Push(139, 87, 50, 14, tStr("Rename..."), make_handler(&tAddFieldsDialog::OnRenamePath));
  describeButton_ =
      make.Push(193, 87, 50, 14, tStr("Describe..."), make_handler(&tAddFieldsDialog::OnDescribePath));
  describeBox_ = make.Check(139, 108, 105, 10, tStr("Describe Using Relationships"),
                            make_handler(&tAddFieldsDialog::OnDescribeByRelationships));

  make.Group(257, 7, 118, 118, tStr("Available Columns"));
  columnList_ = new tMultiListBox(make.Area(264, 18, 104, 83), this);
  columnList_->SetHandlers(this, make_handler(&tAddFieldsDialog::OnColumn),
                           make_handler(&tAddFieldsDialog::OnColumnDoubleClick), 0);
  selectAll_ =
      make.Check(264, 108, 53, 10, tStr("Select All (*)"), make_handler(&tAddFieldsDialog::OnSelectAll));
  make.EndGroup();

  viewColumnsButton_ =
      make.Push(7, 132, 66, 14, tStr("View's Columns..."), make_handler(&tAddFieldsDialog::OnViewColumns));
  okButton_ = make.OkCancelHelp(218, 132, 50, 54, make_handler(&tAddFieldsDialog::OnOk));

  // Both flags live outside the dialog, so the choice carries over to the next one opened. The
  // Show Titles box must be set before FillEntities, which takes the line texts from it.
  showTitles_->SetCheck(view_show_titles_flag());
  describeByRelationships_ = view_describe_by_relationships_flag();
  describeBox_->SetCheck(describeByRelationships_);
  if (!multiSelect_) viewColumnsButton_->Enable(false);
  // "All columns" is a property used only for the select list, so the box stays disabled for the
  // other kinds and in single selection.
  selectAll_->Enable(multiSelect_ && kind_ == kViewSelectList);

  // The first entity line has to be selected before FillPaths, and FillPaths has to select a path
  // before FillColumns; without a selection each of them returns with nothing filled.
  FillEntities();
  if (entityList_->GetCount() > 0) entityList_->SetSelection(1);
  FillPaths();
  FillColumns();
  UpdateButtons();
  if (parent != nullptr) CenterInParent();
  entityList_->SetFocus();
  SetHelpTopic(kHelpTopic);
  // A caption from the caller replaces the default title set at the top; an empty one leaves it.
  if (!tString(caption).IsEmpty()) SetText(caption);
}

// The values are set only by OnOk in single selection. After Cancel, or in multiple selection, the
// text is empty and both identifiers are 0.
tString tAddFieldsDialog::GetResult(int32_t& pathId, int32_t& fieldId) const {
  pathId = resultPathId_;
  fieldId = resultFieldId_;
  return resultText_;
}

// ---- Lists

void tAddFieldsDialog::FillEntities() {
  // The list and its map are emptied together, so that an early return cannot leave the map
  // pointing at lines that are gone.
  entityList_->Clear();
  entityMap_.clear();
  tEntList* entities = view_ != nullptr ? view_->GetEntities() : nullptr;
  if (entities == nullptr || entities->Count() == 0) return;
  const bool titles = showTitles_->GetCheck();
  const bool usedOnly = showUsed_->GetCheck();
  // An entity without an alias is shown by its table name even when titles are on.
  auto text_of = [titles](tEntItem* item) {
    return titles && !item->alias.IsEmpty() ? tString(item->alias) : tString(item->tableName);
  };
  // Sort keys: "a" for entities, "b" for views, so that the entities come first.
  std::vector<std::pair<std::string, int32_t>> sorted;
  // Starts at 2 because position 1 is the base entity, which is put in front below, unsorted and
  // regardless of the Show Used filter.
  for (int32_t position = 2; position <= entities->Count(); ++position) {
    tEntItem* item = entities->At(position);
    if (usedOnly) {
      bool used = false;
      // An entity counts as used as soon as one of its path items holds a column, whichever path
      // that is.
      for (int32_t p = 1; p <= item->pathItems.Count() && !used; ++p)
        used = item->pathItems.At(p)->columns.Count() > 0;
      if (!used) continue;
    }
    // An entity "Order" gets the key "aOrder" and a view "Archive" gets "bArchive (V)"; compared
    // in upper case, the view follows the entity although its name sorts earlier.
    std::string key = item->entityId > 0 ? "a" : "b";
    key += text_of(item).Str();
    if (item->entityId <= 0) key += " (V)";
    const std::string compared = upper(tStr(key.c_str()));
    // Searching for the upper bound puts an equal key after those already present, so entities
    // with the same text keep the order they have in the view.
    auto at = std::upper_bound(sorted.begin(), sorted.end(), compared,
                               [](const std::string& value, const std::pair<std::string, int32_t>& entry) {
                                 return value < upper(tStr(entry.first.c_str()));
                               });
    sorted.insert(at, {key, position});
  }
  entityList_->AddString(text_of(entities->At(1)));
  entityMap_.push_back(1);
  for (const auto& [key, position] : sorted) {
    // Skips the leading sort letter, which is not part of the text shown. The position is pushed
    // in the same step to keep line n and entityMap_[n - 1] together.
    entityList_->AddString(tStr(key.c_str() + 1));
    entityMap_.push_back(position);
  }
}

tTmpStr tAddFieldsDialog::PathLine(tEntItem* entity, tPathItem* item, bool isBase) {
  // A path item without a path, or whose path has no parent alias, gets a fixed text instead of a
  // name.
  if (item->path != nullptr && !item->path->parentAlias.IsEmpty())
    return far_end_name(item->path, entity->entityId);
  if (isBase) return tString("This entity");
  return tString(entity->IsView() ? "No Path (View)" : "No Path");
}

void tAddFieldsDialog::FillPaths() {
  tEntItem* entity = ChosenEntity();
  if (entity == nullptr) return;
  pathList_->Clear();
  const bool isBase = IsBaseChosen();
  // One line is added per path item, in order and unsorted; ChosenPathItem relies on this and uses
  // the line number directly as the item's position.
  for (int32_t p = 1; p <= entity->pathItems.Count(); ++p)
    pathList_->AddString(PathLine(entity, entity->pathItems.At(p), isBase));
  // Selecting the first path gives FillColumns a path item to read the ticks from.
  if (pathList_->GetCount() > 0) pathList_->SetSelection(1);
}

// Sorts the chosen entity's fields into the list and, in multiple selection, restores the ticks
// from the chosen path item. The same entity can therefore show different ticks for each of its
// paths.
void tAddFieldsDialog::FillColumns() {
  tEntItem* entity = ChosenEntity();
  tPathItem* pathItem = ChosenPathItem();
  if (entity == nullptr || pathItem == nullptr) return;
  columnList_->SetRedraw(false);
  columnList_->Clear();
  columnMap_.clear();
  // Must come before the loop, which reads entity->fields.
  view_->LoadFields(entity);
  const bool titles = showTitles_->GetCheck();
  std::vector<std::string> keys;  // upper-cased line texts, in list order
  for (int32_t q = 1; q <= entity->fields.Count(); ++q) {
    tEntityField* field = entity->fields.At(q);
    const tString text(titles && !field->fieldTitle.IsEmpty() ? field->fieldTitle : field->fieldName);
    const std::string key = upper(text);
    const auto at = std::upper_bound(keys.begin(), keys.end(), key);
    const auto index = static_cast<int32_t>(at - keys.begin());
    keys.insert(at, key);
    columnMap_.insert(columnMap_.begin() + index, q);
    columnList_->AddString(text, index + 1 <= columnList_->GetCount() ? index + 1 : 0);
  }
  if (multiSelect_) {
    for (int32_t line = 1; line <= columnList_->GetCount(); ++line)
      if (pathItem->columns.FindColumn(FieldOfLine(line)) != nullptr)
        columnList_->SetItemSelected(line, true);
    if (kind_ == kViewSelectList) {
      selectAll_->SetCheck(pathItem->allColumns);
      // With "all columns" set, fields not yet among the path item's columns are added here, so
      // merely showing such a path can change the view's data.
      if (pathItem->allColumns)
        for (int32_t line = 1; line <= columnList_->GetCount(); ++line) {
          columnList_->SetItemSelected(line, true);
          if (pathItem->columns.FindColumn(FieldOfLine(line)) == nullptr)
            pathItem->columns.AddColumn(FieldOfLine(line), 0, false);
        }
    }
  }
  columnList_->SetRedraw(true);
}

void tAddFieldsDialog::UpdateButtons() {
  okButton_->Enable(columnList_->GetCount() > 0);
  describeButton_->Enable(pathList_->GetCount() > 0);
  tEntItem* entity = ChosenEntity();
  tPathItem* pathItem = ChosenPathItem();
  if (entity != nullptr && pathItem != nullptr) {
    // A path identifier of 0 means the entity is taken without a path, so there is nothing to
    // describe, rename or remove.
    const bool hasPath = pathItem->PathId() != 0;
    describeButton_->Enable(hasPath);
    renameButton_->Enable(hasPath);
    removeButton_->Enable(hasPath);
    // Views have identifiers of 0 or below, and no paths can be searched for them.
    addButton_->Enable(entity->entityId > 0);
  }
  // Overrides the state set at the top: a single selection needs a selected column, while in
  // multiple selection OK is available with no ticks, since clearing them is also a change to
  // save.
  if (!multiSelect_)
    okButton_->Enable(entity != nullptr && pathItem != nullptr && columnList_->GetSelectedCount() > 0);
}

void tAddFieldsDialog::ChooseEntity(int32_t entityId) {
  int32_t line = 0;
  tEntList* entities = view_->GetEntities();
  // Compares identifiers rather than lines, because a refill may have moved the entity to another
  // line.
  for (size_t n = 0; n < entityMap_.size() && line == 0; ++n)
    if (entities->At(entityMap_[n])->entityId == entityId) line = static_cast<int32_t>(n) + 1;
  if (line == 0 && entityList_->GetCount() > 0) line = 1;
  entityList_->SetSelection(line);
  FillPaths();
  FillColumns();
  UpdateButtons();
}

// ---- The choice

tEntItem* tAddFieldsDialog::ChosenEntity() {
  // Gives null when no line is selected, and the callers take that as "nothing to do". The line is
  // 1-based and the map 0-based, hence the subtraction.
  const int32_t line = entityList_->GetSelection();
  if (line <= 0 || static_cast<size_t>(line) > entityMap_.size() || view_ == nullptr) return nullptr;
  return view_->GetEntities()->At(entityMap_[static_cast<size_t>(line - 1)]);
}

tPathItem* tAddFieldsDialog::ChosenPathItem() {
  tEntItem* entity = ChosenEntity();
  const int32_t line = pathList_->GetSelection();
  if (entity == nullptr || line <= 0 || line > entity->pathItems.Count()) return nullptr;
  return entity->pathItems.At(line);
}

bool tAddFieldsDialog::IsBaseChosen() {
  const int32_t line = entityList_->GetSelection();
  // Checks the map as well as the line, so that an empty list does not pass for the base entity.
  return line == 1 && !entityMap_.empty() && entityMap_[0] == 1;
}

tEntityField* tAddFieldsDialog::FieldOfLine(int32_t line) {
  tEntItem* entity = ChosenEntity();
  if (entity == nullptr || line <= 0 || static_cast<size_t>(line) > columnMap_.size()) return nullptr;
  return entity->fields.At(columnMap_[static_cast<size_t>(line - 1)]);
}

bool tAddFieldsDialog::IsCartesian() {
  tEntItem* entity = ChosenEntity();
  tPathItem* pathItem = ChosenPathItem();
  return entity != nullptr && pathItem != nullptr && !IsBaseChosen() && entity->entityId > 0 &&
         pathItem->PathId() == 0;
}

// Yes starts the search for paths and returns false, so the column is not taken by this click; No
// returns true and the column is taken without a path; any other answer returns false.
bool tAddFieldsDialog::AskNoPath() {
  if (!warnNoPath_) return true;
  tRef<tTextCheckDialog> warning(new tTextCheckDialog(
      this, tResStr(IDS_PRODUCT_NAME), tResStr(IDS_VIEW_NO_PATH_WARNING), tResStr(IDS_VIEW_NO_PATH_SILENCE),
      tStr("&Yes|&No|Cancel|"), 1, false, kWarningWidth));
  const int32_t answer = warning->Execute(false);
  // The check box is read before the dialog is killed. Silencing counts whatever the answer was,
  // and it lasts as long as this dialog, whose later calls then return true without asking.
  const bool silenced = warning->IsChecked();
  warning->Kill();
  if (silenced) warnNoPath_ = false;
  if (answer == 1) {
    OnAddPaths(nullptr, 0);
    return false;
  }
  return answer == 2;
}

// ---- Handlers

bool tAddFieldsDialog::OnEntity(tClassX*, int32_t) {
  FillPaths();
  FillColumns();
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnPath(tClassX*, int32_t) {
  // The paths are not refilled here, since FillPaths would move the selection back to the first
  // line.
  FillColumns();
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnColumn(tClassX*, int32_t) {
  if (!multiSelect_) {
    // The list box itself allows several selected lines, so single selection is made by hand: all
    // lines are cleared and only the one with the caret is selected again.
    const int32_t line = columnList_->GetCaretIndex();
    columnList_->SelectAll(false);
    if (line > 0) columnList_->SetItemSelected(line, true);
    UpdateButtons();
    return true;
  }
  tPathItem* pathItem = ChosenPathItem();
  if (ChosenEntity() == nullptr || pathItem == nullptr) return true;
  const int32_t line = columnList_->GetCaretIndex();
  tEntityField* field = FieldOfLine(line);
  if (field == nullptr) return true;
  // The list already shows the state after the click while the path item still holds the state
  // before it; the two are compared to decide what to add or remove.
  const bool selected = columnList_->IsSelected(line);
  const bool taken = pathItem->columns.FindColumn(field) != nullptr;
  // Only a newly ticked column leads to the question, and it is asked before anything is stored,
  // so a refusal just has to take the tick back.
  if (selected && !taken && IsCartesian() && !AskNoPath()) {
    columnList_->SetItemSelected(line, false);
    return true;
  }
  // One column unticked means no longer all. If allColumns stayed set, the next FillColumns would
  // add the column again.
  if (!selected && selectAll_->GetCheck()) {
    selectAll_->SetCheck(false);
    pathItem->allColumns = false;
  }
  // Nothing happens when list and path item already agree, so a repeated click neither adds a
  // column twice nor removes a missing one.
  if (selected && !taken)
    pathItem->columns.AddColumn(field, 0, false);
  else if (!selected && taken)
    pathItem->columns.RemoveColumn(field);
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnColumnDoubleClick(tClassX* sender, int32_t value) {
  if (multiSelect_) return true;  // the click has done its work
  // In single selection a double click on a column does the same as OK, including the question
  // about a missing path.
  return OnOk(sender, value);
}

bool tAddFieldsDialog::OnSelectAll(tClassX*, int32_t) {
  tPathItem* pathItem = ChosenPathItem();
  if (ChosenEntity() == nullptr || pathItem == nullptr) return true;
  columnList_->SetRedraw(false);
  if (!selectAll_->GetCheck()) {
    // The property is cleared whatever the answer to the question; that answer decides only
    // whether the ticked columns are dropped too.
    pathItem->allColumns = false;
    if (show_message_box(GetHandle(), MB_YESNO, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                         tResStr(IDS_VIEW_UNSELECT_ALL).Str()) == IDYES)
      for (int32_t line = 1; line <= columnList_->GetCount(); ++line) {
        if (!columnList_->IsSelected(line)) continue;
        columnList_->SetItemSelected(line, false);
        pathItem->columns.RemoveColumn(FieldOfLine(line));
      }
  } else if (IsCartesian() && !AskNoPath()) {
    // Nothing was added yet, so putting the box back undoes the click.
    selectAll_->SetCheck(false);
  } else {
    for (int32_t line = 1; line <= columnList_->GetCount(); ++line) {
      if (!columnList_->IsSelected(line)) columnList_->SetItemSelected(line, true);
      // Tested apart from the selection, so a column the path item already holds is not added a
      // second time.
      if (pathItem->columns.FindColumn(FieldOfLine(line)) == nullptr)
        pathItem->columns.AddColumn(FieldOfLine(line), 0, false);
    }
    pathItem->allColumns = true;
  }
  columnList_->SetRedraw(true);
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnShowTitles(tClassX*, int32_t) {
  view_show_titles_flag() = showTitles_->GetCheck();
  tEntItem* entity = ChosenEntity();
  // The identifier is remembered instead of the line, because switching between titles and names
  // sorts the entities anew.
  const int32_t entityId = entity != nullptr ? entity->entityId : 0;
  const int32_t pathLine = pathList_->GetSelection();
  // Remembers fields, not lines, since the columns are re-sorted as well. In single selection this
  // is the only record of the chosen column, as FillColumns restores ticks only in multiple
  // selection.
  std::vector<tEntityField*> selected;
  for (int32_t line = 1; line <= columnList_->GetCount(); ++line)
    if (columnList_->IsSelected(line)) selected.push_back(FieldOfLine(line));
  FillEntities();
  int32_t line = 0;
  for (size_t n = 0; n < entityMap_.size() && line == 0 && entity != nullptr; ++n)
    if (view_->GetEntities()->At(entityMap_[n])->entityId == entityId) line = static_cast<int32_t>(n) + 1;
  entityList_->SetSelection(line);
  if (line > 0 && pathLine > 0) {
    // The same entity: its paths keep their lines, only the texts of the columns change.
    pathList_->SetSelection(pathLine);
  } else {
    // FillPaths returns before clearing when no entity is chosen, so the old lines are removed
    // here first.
    pathList_->Clear();
    FillPaths();
  }
  FillColumns();
  for (int32_t each = 1; each <= columnList_->GetCount(); ++each)
    if (std::find(selected.begin(), selected.end(), FieldOfLine(each)) != selected.end())
      columnList_->SetItemSelected(each, true);
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnShowUsed(tClassX*, int32_t) {
  tEntItem* entity = ChosenEntity();
  const int32_t entityId = entity != nullptr ? entity->entityId : 0;
  FillEntities();
  // The filter may have dropped the chosen entity; the selection then falls back to the base
  // entity, which is listed whenever there are entities.
  ChooseEntity(entityId);
  return true;
}

bool tAddFieldsDialog::OnDescribeByRelationships(tClassX*, int32_t) {
  describeByRelationships_ = describeBox_->GetCheck();
  view_describe_by_relationships_flag() = describeByRelationships_;
  return true;
}

bool tAddFieldsDialog::OnAddPaths(tClassX*, int32_t) {
  tEntItem* entity = ChosenEntity();
  tDataModel* model = view_ != nullptr ? view_->GetModel() : nullptr;
  tPathManager* manager = model != nullptr ? model->GetPathManager() : nullptr;
  if (entity == nullptr || manager == nullptr) return true;
  tRef<tPathList> found(manager->FindPaths(view_->GetBaseEntityId(), entity->entityId));
  if (found) found->Release();  // the search hands its reference over
  if (!found || found->Count() == 0) {
    show_info_box(tResStr(kNoMorePaths));
  } else {
    RunPathsDialog(entity, found.Get());
  }
  // The shared flag is read again so that the box and the member agree with whatever value it has
  // after the paths dialog.
  describeByRelationships_ = view_describe_by_relationships_flag();
  describeBox_->SetCheck(describeByRelationships_);
  return true;
}

void tAddFieldsDialog::RunPathsDialog(tEntItem* entity, tPathList* found) {
  tEntItem* baseItem = view_->GetEntities()->At(1);
  const tString caption(format_string("Paths from %s to %s", baseItem->alias.Str(), entity->alias.Str()));
  tRef<tPathsDialog> paths(
      new tPathsDialog(this, found, view_->GetModel(), view_->GetBaseEntityId(), caption));
  paths->Execute(false);
  tRef<tPathList> accepted(new tPathList());
  // The accepted paths are collected before the dialog is killed.
  paths->GetAcceptedPaths(*accepted.Get());
  paths->Kill();
  int32_t added = 0;
  // Only paths that AddPathItem reports with a positive result are counted. When there are none,
  // the lists stay untouched and the user keeps the current path and columns.
  for (int32_t n = 1; n <= accepted->Count(); ++n)
    if (view_->AddPathItem(accepted->At(n), entity->entityId) > 0) ++added;
  if (added == 0) return;
  FillPaths();
  FillColumns();
  UpdateButtons();
}

std::vector<tString> tAddFieldsDialog::OtherViewsUsing(tPath* path) {
  std::vector<tString> names;
  tDataModel* model = view_->GetModel();
  tRef<tVFieldsDescr> columns(model->NewPathVFieldsDescr(path->identifier));
  if (!columns) return names;
  std::vector<int32_t> seen;
  for (int32_t record = columns->First(); record > 0; record = columns->Skip(record, 1)) {
    tRef<tDescriptor> row(columns->GetItem(record));
    auto* column = dynamic_cast<tVFieldDescr*>(row.Get());
    if (column == nullptr) continue;
    const int32_t viewId = column->GetViewId();
    // A view can take several columns through the path, but it is named once; the view being
    // edited is left out because its loss is what the user asked for.
    if (viewId == viewId_ || std::find(seen.begin(), seen.end(), viewId) != seen.end()) continue;
    seen.push_back(viewId);
    tRef<tDescriptor> record2(model->GetLogViewById(viewId));
    if (auto* other = dynamic_cast<tLogViewDescr*>(record2.Get()))
      names.emplace_back(trimmed(other->GetViewName()));
  }
  // The last error is taken and dropped: a view whose record could not be read is simply missing
  // from the names.
  last_error().Take();
  return names;
}

bool tAddFieldsDialog::OnRemovePath(tClassX*, int32_t) {
  tEntItem* entity = ChosenEntity();
  tPathItem* pathItem = ChosenPathItem();
  if (entity == nullptr || pathItem == nullptr || pathItem->PathId() == 0) return true;
  tPathManager* manager = view_->GetModel()->GetPathManager();
  if (manager == nullptr) return true;
  // Holds a reference of its own, so the path object outlives its removal from the manager until
  // this handler ends.
  tRef<tPath> path(pathItem->path);
  // The path's removal deletes the columns every view took through it: other views lose
  // columns only when the user agrees.
  const std::vector<tString> others = OtherViewsUsing(path.Get());
  if (!others.empty()) {
    tString list;
    for (const tString& name : others) list += tString("\n   ").Concat(name);
    tString question;
    format_res_string(question, IDS_PATH_REMOVE_OTHER_VIEWS,
                      trimmed(pathList_->GetItemText(pathList_->GetSelection())).Str(), list.Str());
    if (show_message_box(GetHandle(), MB_YESNO, 2, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                         question.Str()) != IDYES)
      return true;
  }
  manager->RemovePath(path.Get());
  manager->SetChanged();
  // The item is looked up only after the path's removal and taken out if it is still in the list;
  // a position of 0 means it is not.
  const int32_t at = entity->pathItems.IndexOf(pathItem);
  if (at > 0) entity->pathItems.RemoveAt(at);
  FillPaths();
  FillColumns();
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnRenamePath(tClassX*, int32_t) {
  tPathItem* pathItem = ChosenPathItem();
  const int32_t line = pathList_->GetSelection();
  if (pathItem == nullptr || line <= 0 || pathItem->PathId() == 0) return true;
  tDataModel* model = view_->GetModel();
  tPathManager* manager = model->GetPathManager();
  if (manager == nullptr) return true;
  tPath* path = pathItem->path;
  const int32_t base = view_->GetBaseEntityId();
  const tString oldName(pathList_->GetItemText(line));
  tString name(oldName);
  // Asks until the name is accepted or the user cancels. A refused name stays in the field for
  // correction, and nothing has been changed up to the break.
  for (;;) {
    if (!edit_text_dialog(this, 1, 40, tStr("Rename the Path"), name, false, kPathNameLimit, 0)) return true;
    const tString refusal(check_path_name(model, name, base, path));
    if (refusal.IsEmpty()) break;
    show_warning_box(refusal);
  }
  const tString newName(trimmed(name));
  pathList_->DeleteItem(line);
  pathList_->AddString(newName, line <= pathList_->GetCount() ? line : 0);
  pathList_->SetSelection(line);
  // The base entity at the second end means the other entity is at the first, whose name is the
  // parent alias, and the reverse. A path from the base entity to itself gets the new name on both
  // sides.
  if (path->secondEnd == base) path->SetParentAlias(newName);
  if (path->firstEnd == base) path->SetChildAlias(newName);
  manager->SetChanged();
  // Column records and joins carry the path's name as text, so they have to follow the new one. A
  // difference in outer blanks alone needs no replacement.
  if (!(newName == trimmed(oldName))) {
    tRef<tVFieldsDescr> columns(model->NewPathVFieldsDescr(path->identifier));
    if (columns) columns->ReplaceName(trimmed(oldName), newName, true);
    tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(base));
    if (views) views->ReplaceNameInJoins(trimmed(oldName), newName);
    last_error().Take();
  }
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnDescribePath(tClassX*, int32_t) {
  tEntItem* entity = ChosenEntity();
  tPathItem* pathItem = ChosenPathItem();
  if (entity == nullptr || pathItem == nullptr || pathItem->PathId() == 0) return true;
  tPathManager* manager = view_->GetModel()->GetPathManager();
  if (manager == nullptr) return true;
  const int32_t base = view_->GetBaseEntityId();
  tString text;
  if (describeByRelationships_)
    pathItem->path->DescribeRelations(manager, text, base);
  else
    pathItem->path->Describe(manager, text, base);
  tEntItem* baseItem = view_->GetEntities()->At(1);
  const tString caption(format_string(describeByRelationships_ ? "Components of Path %s from %s to %s"
                                                               : "Description of Path %s from %s to %s",
                                      pathList_->GetItemText(pathList_->GetSelection()).Str(),
                                      baseItem->alias.Str(), entity->alias.Str()));
  // The text is a local copy that is not read afterwards, so nothing done in this window reaches
  // the path.
  edit_text_dialog(this, 7, 60, caption, text, true, 0, 0);
  return true;
}

bool tAddFieldsDialog::OnViewColumns(tClassX*, int32_t) {
  if (!multiSelect_ || view_ == nullptr) return true;
  const tWaitCursor wait;
  // The browser works on the stored records, so the current ticks are written first; otherwise it
  // would show the state before them.
  view_->SaveColumns(kind_);
  tDataModel* model = view_->GetModel();
  {
    // The block lets go of the records and the client before the columns are loaded again below.
    tRef<tVFieldsDescr> records(new tVFieldsDescr(model, view_, elementTag_, keyFrom_, keyTo_));
    view_->SetListKind(kind_);
    tRef<tLogicalViewBrowserClient> client(new tLogicalViewBrowserClient(records.Get(), agent_, view_));
    static constexpr const char* kLayouts[] = {"bviewsel", "bviewgrp", "bvieword"};
    // The kind is used as an index into kLayouts, so a value outside the range falls back to the
    // select list instead of reading past the array.
    const int32_t which = kind_ >= kViewSelectList && kind_ <= kViewOrderList ? kind_ : kViewSelectList;
    tLogViewDescr* record = view_->GetViewRecord();
    const tString name(record != nullptr ? tString(tString(record->GetViewName()).Trim()) : tString());
    // "Select Columns of View '%s'", "Group Columns of View '%s'", "Order Columns of View '%s'".
    const uint32_t captionId = which == kViewGroupList ? 31527 : which == kViewOrderList ? 31528 : 31526;
    const tString caption = fill_name_template(tResStr(tResID(captionId)), name);
    if (agent_ != nullptr) agent_->BrowseViewFields(viewId_, client.Get(), tStr(kLayouts[which]), caption);
    client->Cleanup();
  }
  // Brings changes made in the browser back into the path items, from which FillColumns then takes
  // the ticks. An empty tag is replaced by the one belonging to the kind.
  view_->LoadColumns(elementTag_.IsEmpty() ? tStr(tLogView::GetNumberTag(kind_)) : tStr(elementTag_.Str()),
                     kind_);
  FillColumns();
  UpdateButtons();
  return true;
}

bool tAddFieldsDialog::OnOk(tClassX*, int32_t) {
  if (multiSelect_) {
    if (view_ != nullptr) view_->SaveColumns(kind_);
    Accept();
    return true;
  }
  tEntItem* entity = ChosenEntity();
  tPathItem* pathItem = ChosenPathItem();
  // Stays 0 when no column is selected; FieldOfLine then gives null and the dialog remains open.
  int32_t line = 0;
  for (int32_t each = 1; each <= columnList_->GetCount() && line == 0; ++each)
    if (columnList_->IsSelected(each)) line = each;
  tEntityField* field = FieldOfLine(line);
  if (entity == nullptr || pathItem == nullptr || field == nullptr) return true;
  // This test is wider than IsCartesian: a view chosen without a path leads to the question too.
  if (!IsBaseChosen() && pathItem->PathId() == 0 && !AskNoPath()) return true;
  tDataModel* model = view_->GetModel();
  tString qualifier;
  if (pathItem->PathId() != 0) {
    qualifier = far_end_name(pathItem->path, entity->entityId);
  } else {
    // The mark "{N}" distinguishes an entity taken without a path from the base entity: a base
    // table ORDERS gives "ORDERS.ID", and CUSTOMER without a path gives "{N}CUSTOMER.NAME".
    if (!IsBaseChosen()) qualifier = "{N}";
    tString table(entity->tableName);
    // For Visual FoxPro a table name such as "ORDER LINE" becomes "ORDER_LINE". This applies to
    // table names only; a path's alias is used as it is.
    if (model_is_vfp(model)) table.ReplaceChar(' ', '_');
    qualifier += table;
  }
  qualifier = trimmed(qualifier);
  const tString column(trimmed(field->fieldName));
  // Jet gets each part in brackets, as in "[ORDER LINE].[ITEM NO]", which lets names contain
  // blanks; other systems get the bare parts joined by a dot.
  if (model_is_jet(model))
    resultText_ = tString("[").Concat(qualifier).Concat("].[").Concat(column).Concat("]");
  else
    resultText_ = tString(qualifier).Concat(".").Concat(column);
  resultPathId_ = pathItem->PathId();
  resultFieldId_ = field->fieldId;
  Accept();
  return true;
}

// ---- The expression windows' column picker

void install_add_fields_dialog() {
  set_add_fields_dialog_factory([](tWindow* parent, tDataModelAgent* agent, tClassX* logicalView,
                                   const tStr& caption) -> tChooserDialog* {
    // An object that is not a logical view yields no dialog. The agent may turn out null after its
    // cast, which the dialog allows for where it uses it.
    auto* view = dynamic_cast<tLogView*>(logicalView);
    if (view == nullptr) return nullptr;
    return new tAddFieldsDialog(parent, dynamic_cast<tErdAgent*>(agent), view, view->GetViewId(), tStr(""),
                                tStr(""), tStr(""), kViewSelectList, caption, false);
  });
}
