// tLogicalViewsDialog: construction, the enabling of the controls, and the clause editors and
// other buttons of the upper part. The automatic view maintenance and the remote-view group are
// in logical_views_auto_sql.cpp, the column lists in logical_views_columns.cpp.

#include "views/dialogs/logical_views_dialog.h"

#include "app/text_windows.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/view.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "views/dialogs/view_text_areas.h"
#include "views/log_view.h"
#include "views/sql_text_layout.h"
#include "views/view_elem_list.h"

namespace {

// Catalog texts of the dialog and its editors.
constexpr uint32_t kEditViewCaption = 31537;      // "Edit View %s"
constexpr uint32_t kHavingTitle = 31519;          // "Having Clause of View '%s'"
constexpr uint32_t kWhereTitle = 31520;           // "Where Filter of View '%s'"
constexpr uint32_t kHavingPickerCaption = 31524;  // "Select Field for the Having Clause of View '%s'"
constexpr uint32_t kWherePickerCaption = 31525;   // "Select Field for the Where Filter of View '%s'"
constexpr uint32_t kUnionTitle = 31529;           // "Union Clause of View '%s'"
constexpr uint32_t kStatementTitle = 32206;       // "Sql Statement of View '%s'"
constexpr uint32_t kReadOnlyWord = 30275;         // "Read Only"

// Help topics of the editor windows; each editor sets its own on the window before running it
// modally.
constexpr uint16_t kHavingTopic = 720;
constexpr uint16_t kWhereTopic = 730;
constexpr uint16_t kUnionTopic = 740;
constexpr uint16_t kStatementTopic = 760;

// The catalog text with the view's name in place of its "%s" (names never reach printf).
tTmpStr view_text(uint32_t id, const tStr& name) {
  return fill_name_template(tResStr(tResID(id)), name);
}

// Gives the editor windows the application's main window as parent instead of this dialog. The
// result is null when there is no main view.
tWindow* frame_window() {
  tMainView* view = main_view();
  return view != nullptr ? view->AsView() : nullptr;
}

}  // namespace

// The view's id arrives negated: an argument of -42 gives viewId_ 42. A positive argument would
// leave viewId_ below zero, and FetchView would then find no view. agent_ has to be set before the
// body runs because Model() reads it.
tLogicalViewsDialog::tLogicalViewsDialog(tWindow* parent, tErdAgent* agent, int32_t entityId,
                                         int32_t negatedViewId)
    : tDialog(tRect{0, 0, kWidth, kHeight}, parent), agent_(agent), viewId_(-negatedViewId) {
  // The dialog holds its own references on the agent and, below, on the entity. Both may be null,
  // and the destructor drops what was taken here.
  if (agent_ != nullptr) agent_->AddRef();
  tDataModel* model = Model();
  if (model != nullptr && entityId != 0) {
    // If no entity is found, entity_ stays null and UpdateControls greys out the clause buttons
    // and the join button.
    entity_ = model->GetEntityById(entityId);
    if (entity_ != nullptr) entity_->AddRef();
  }

  tDialogControls make(this);
  make.Group(7, 7, 214, 74, tStr("SQL Clauses"));
  make.Label(14, 20, 28, 8, tStr("SELECT"));
  selectButton_ = make.Push(45, 18, 65, 14, tStr("<select columns>"),
                            make_handler(&tLogicalViewsDialog::EditSelectColumns));
  make.Label(118, 20, 27, 8, tStr("WHERE"));
  whereButton_ =
      make.Push(149, 18, 65, 14, tStr("<filter condition>"), make_handler(&tLogicalViewsDialog::EditWhere));
  make.Label(14, 41, 27, 8, tStr("GROUP"));
  groupButton_ = make.Push(45, 39, 65, 14, tStr("<group columns>"),
                           make_handler(&tLogicalViewsDialog::EditGroupColumns));
  make.Label(117, 41, 28, 8, tStr("HAVING"));
  havingButton_ =
      make.Push(149, 39, 65, 14, tStr("<filter condition>"), make_handler(&tLogicalViewsDialog::EditHaving));
  make.Label(14, 62, 25, 8, tStr("UNION"));
  unionButton_ =
      make.Push(45, 60, 65, 14, tStr("<select command>"), make_handler(&tLogicalViewsDialog::EditUnion));
  make.Label(118, 62, 27, 8, tStr("ORDER"));
  orderButton_ = make.Push(149, 60, 65, 14, tStr("<order columns>"),
                           make_handler(&tLogicalViewsDialog::EditOrderColumns));

  make.Group(7, 88, 214, 32, tStr("Automatic View Maintenance"));
  compareButton_ = make.Push(14, 99, 151, 14, tStr("Compare SQL of Free Form and Parsed View"),
                             make_handler(&tLogicalViewsDialog::OnCompareClicked));
  autoSqlBox_ =
      make.Check(172, 101, 44, 10, tStr("Auto SQL"), make_handler(&tLogicalViewsDialog::OnAutoSqlClicked));
  make.EndGroup();

  statementButton_ = make.Push(228, 7, 65, 14, tStr("SQL Statement..."),
                               make_handler(&tLogicalViewsDialog::ShowSqlStatement));
  propertiesButton_ =
      make.Push(228, 26, 65, 14, tStr("Properties..."), make_handler(&tLogicalViewsDialog::EditProperties));
  dataButton_ = make.Push(228, 46, 65, 14, tStr("Physical Data..."),
                          make_handler(&tLogicalViewsDialog::ShowPhysicalData));
  joinsButton_ =
      make.Push(228, 67, 65, 14, tStr("Joins Types..."), make_handler(&tLogicalViewsDialog::EditJoinTypes));
  closeButton_ =
      make.Push(228, 88, 65, 14, tStr("&Close"), make_handler(&tLogicalViewsDialog::OnCloseClicked));
  closeButton_->SetDefault(true);
  make.Help(228, 106, 65, 14);

  // The remote-view group only for SQL models with the setting on; without it the dialog is
  // shorter by the group's height.
  tMainView* view = main_view();
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  // The tests run left to right, so the setting is read only for an SQL model with a main view; if
  // it is absent it counts as off. The result also tells UpdateControls whether the remote lists
  // may be touched.
  remoteViewsShown_ = globals != nullptr && globals->IsSqlModel() && view != nullptr &&
                      view->ReadIniBool(tStr("VFP_VIEWS"), false);
  if (remoteViewsShown_) {
    MakeRemoteGroup();
  } else {
    tRect area = GetArea();
    // The window's area is in pixels while the group height is in dialog units, hence the
    // conversion before subtracting.
    area.height -= DialogUnitsToPixelsY(kRemoteGroupHeight);
    SetArea(area);
  }

  if (tRef<tLogViewDescr> record(FetchView()); record)
    SetText(view_text(kEditViewCaption, record->GetViewName()));
  // Centring comes after the remote group has been made or the height reduced, so that it works
  // with the final size.
  if (parent != nullptr) CenterInParent();
  if (remoteViewsShown_) FillRemoteLists();
  // Runs last because it dereferences the buttons and, when the remote group is shown, its two
  // lists, all of which must exist by now.
  UpdateControls();
  SetHelpTopic(kHelpTopic);
}

tLogicalViewsDialog::~tLogicalViewsDialog() {
  if (entity_ != nullptr) entity_->Release();
  if (agent_ != nullptr) agent_->Release();
}

bool tLogicalViewsDialog::OnCloseClicked(tClassX*, int32_t) {
  Accept();
  return true;
}

tDataModel* tLogicalViewsDialog::Model() const {
  return agent_ != nullptr ? agent_->GetDataModel() : nullptr;
}

// Looks the view up by id on each call, so callers see null if there is no model, the id is not
// positive or the record is of another class. The class test is what makes the static_cast valid.
// Callers here put the result into a tRef, which releases it.
tLogViewDescr* tLogicalViewsDialog::FetchView() const {
  tDataModel* model = Model();
  if (model == nullptr || viewId_ <= 0) return nullptr;
  tDescriptor* record = model->GetLogViewById(viewId_);
  return record != nullptr && record->ClassId() == tLogViewDescr::kClassId
             ? static_cast<tLogViewDescr*>(record)
             : nullptr;
}

tTmpStr tLogicalViewsDialog::ViewName() const {
  tRef<tLogViewDescr> record(FetchView());
  return record ? record->GetViewName() : tTmpStr();
}

// Builds a temporary view object from the model just for this text. A failed build gives an empty
// string, so a caller cannot tell it from an empty statement.
tTmpStr tLogicalViewsDialog::GeneratedStatement(uint32_t options) const {
  tRef<tLogView> view(new_log_view());
  if (!view->Build(viewId_, Model(), nullptr, false)) return tTmpStr();
  return view->BuildSqlStatement(options);
}

// Sets the controls from the record as it is now. Without a view, automatic is false: the Compare
// button is disabled, the box is cleared and the remote lists are left as they were.
void tLogicalViewsDialog::UpdateControls() {
  const bool withEntity = entity_ != nullptr;
  for (tPushButton* button :
       {selectButton_, whereButton_, groupButton_, havingButton_, unionButton_, orderButton_, joinsButton_})
    button->Enable(withEntity);
  tRef<tLogViewDescr> record(FetchView());
  const bool automatic = record && record->IsAutoSql();
  // automatic is true only with a record, so testing it first also guards the record access. The
  // previous SQL is trimmed, so text made of blanks alone does not enable the comparison.
  compareButton_->Enable(automatic && !tString(tString(record->GetPrevSql()).Trim()).IsEmpty());
  autoSqlBox_->SetCheck(automatic);
  if (remoteViewsShown_ && record) {
    const bool remote = record->IsRemote();
    connectionList_->Enable(remote);
    // A data source can be picked only for a remote view that names no connection. With I_CONNECT
    // at 5, for example, the connection list is enabled and the data source list is not.
    dataSourceList_->Enable(remote && field_long(record.Get(), "I_CONNECT") == 0);
  }
}

// ---- WHERE, HAVING and UNION ----

void tLogicalViewsDialog::EditCondition(uint32_t titleId, uint32_t pickerCaptionId, uint16_t topic,
                                        const char* field, bool where) {
  // Common path of the WHERE and HAVING editors: the view is built first because the window works
  // on it, the window runs modally, then the flags in the view's fields are updated and last the
  // text is stored. Cancelling leaves both flags and text alone.
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return;
  tRef<tLogView> view;
  {
    // The inner block ends the wait cursor before the modal window opens.
    tWaitCursor wait;
    view.Reset(new_log_view());
    view->Build(viewId_, Model(), nullptr, true);
  }
  const tString name = record->GetViewName();
  const tString stored = stored_field_text(record.Get(), field);
  tRef<tExprWindow> window(new tExprWindow(frame_window(), view_text(titleId, name), view_editor_area(false),
                                           view.Get(), agent_, view_text(pickerCaptionId, name), false, false,
                                           true, true));
  window->SetHelpTopic(topic);
  window->AppendText(stored);
  const bool accepted = window->ExecuteModal(false);
  const tString text = window->GetText();
  // The window's area is remembered on cancel too. This and the reading of the text must come
  // before Kill.
  keep_view_editor_area(false, window.Get());
  window->Kill();
  if (!accepted) return;
  const bool changed = text != stored;
  // The window's OK collected the columns of the accepted text into the view's expression
  // elements (install_expression_columns_collector): the flags follow that list.
  if (where) {
    // A WHERE the designer keeps out of the parse leaves no view field flagged.
    if (field_text(record.Get(), "PARSE_WHER") == tStr("F")) view->GetExprElements()->RemoveAll();
    // For WHERE the flags are updated even if the text is the same, so that a PARSE_WHER of "F"
    // clears them without an edit. HAVING has no such switch and needs the update only when its
    // text changed.
    view->UpdateFlagFields(tStr(field));
  } else if (changed) {
    view->UpdateFlagFields(tStr(field));
  }
  if (changed) {
    // The first record was read before the modal window ran, so the write goes to a newly fetched
    // one. If the view can no longer be found, the text is not stored.
    tRef<tLogViewDescr> fresh(FetchView());
    if (fresh && put_field_text(fresh.Get(), field, text)) fresh->Flush();
  }
}

bool tLogicalViewsDialog::EditHaving(tClassX*, int32_t) {
  EditCondition(kHavingTitle, kHavingPickerCaption, kHavingTopic, "HAVING", false);
  return true;
}

bool tLogicalViewsDialog::EditWhere(tClassX*, int32_t) {
  EditCondition(kWhereTitle, kWherePickerCaption, kWhereTopic, "WHERE", true);
  return true;
}

bool tLogicalViewsDialog::EditUnion(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  const tString stored = stored_field_text(record.Get(), "UNION");
  // The UNION text is edited as plain text: no tLogView is built and no field flags are updated,
  // unlike in EditCondition.
  tRef<tPickerWindow> window(new tPickerWindow(frame_window(), view_text(kUnionTitle, record->GetViewName()),
                                               view_editor_area(false), agent_, false));
  window->SetHelpTopic(kUnionTopic);
  window->AppendText(stored);
  const bool accepted = window->ExecuteModal(false);
  const tString text = window->GetText();
  if (accepted) keep_view_editor_area(false, window.Get());
  window->Kill();
  // The conditions are ordered: the field is written only for an accepted, changed text, and the
  // record is flushed only if that write reports success.
  if (accepted && text != stored && put_field_text(record.Get(), "UNION", text)) record->Flush();
  return true;
}

// ---- The statement and the other buttons ----

bool tLogicalViewsDialog::ShowSqlStatement(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  const bool automatic = record->IsAutoSql();
  tString text = automatic ? tString(GeneratedStatement(kViewSqlBuild))
                           : tString(stored_field_text(record.Get(), "SQL"));
  // Model() cannot be null here, since FetchView returns a record only when there is a model.
  tGlobalsDescr* globals = Model()->GetGlobalsDescr();
  // A generated statement is one long line; it is shown broken before its clauses as the SQL
  // layout breaks it, in every system. A typed one keeps the lines its author gave it (VFP aside).
  if (automatic || (globals != nullptr && globals->IsVfp())) text = format_sql_text(text, false);
  tString title = view_text(kStatementTitle, record->GetViewName());
  // For a view named ORDERS the title becomes "Sql Statement of View 'ORDERS' (Read Only)".
  if (automatic) title = tString(title).Concat(" (").Concat(tResStr(tResID(kReadOnlyWord))).Concat(")");

  // A generated statement is shown read-only; a typed one in a picker window (F3 names an object).
  tRef<tTextWindow> window(
      automatic ? new tTextWindow(frame_window(), title, view_editor_area(true), false, true, true, true)
                : new tPickerWindow(frame_window(), title, view_editor_area(true), agent_, false));
  window->SetHelpTopic(kStatementTopic);
  window->AppendText(text);
  // The text to compare with is read back from the window, not taken from the record. Line breaks
  // put in by the layout above, or changes the window makes on loading, therefore do not count as
  // an edit, and OK on an untouched statement writes nothing.
  const tString shown = window->GetText();
  const bool accepted = window->ExecuteModal(false);
  const tString after = window->GetText();
  // The true argument selects the statement window's area, which is kept apart from the one the
  // clause editors pass false for.
  if (accepted) keep_view_editor_area(true, window.Get());
  window->Kill();
  if (!accepted) return true;
  if (!automatic && after != shown) {
    tRef<tLogViewDescr> fresh(FetchView());
    if (fresh && put_field_text(fresh.Get(), "SQL", after)) fresh->Flush();
  }
  // Reached on every OK, with or without an edit; a cancelled window has already returned.
  if (agent_ != nullptr) agent_->OnViewChanged(viewId_);
  return true;
}

bool tLogicalViewsDialog::EditProperties(tClassX*, int32_t) {
  tWaitCursor wait;
  tRef<tLogViewDescr> record(FetchView());
  if (!record || agent_ == nullptr) return true;
  // The record was fetched only to make sure the view exists. It is released before the agent
  // opens the view's properties, so this dialog holds no reference meanwhile.
  record.Reset(nullptr);
  agent_->BrowseViewHeader(viewId_);
  agent_->OnViewChanged(viewId_);
  return true;
}

bool tLogicalViewsDialog::ShowPhysicalData(tClassX*, int32_t) {
  if (agent_ != nullptr) agent_->ShowViewSql(viewId_, this);
  return true;
}

bool tLogicalViewsDialog::EditJoinTypes(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  tRef<tLogView> view(new_log_view());
  // Called for the effect of kViewSqlShowJoins; the returned statement is discarded. If the view
  // cannot be built, nothing happens.
  if (view->Build(viewId_, Model(), nullptr, false)) view->BuildSqlStatement(kViewSqlShowJoins);
  return true;
}
