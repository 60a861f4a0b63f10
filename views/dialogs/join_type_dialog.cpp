/*
 * Lists joined table pairs and lets three radio buttons set the join kind of the selected one,
 * with a text window that explains it. A radio click goes to OnKind, which stores the kind and
 * rebuilds the line; a new selection goes to OnSelection, and both bring the controls up to date
 * through UpdateKindButtons. The editor class at the end runs the dialog for the logical view and
 * hands the kinds back when it is accepted.
 */
#include "views/dialogs/join_type_dialog.h"

#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "resources/res_ids.h"
#include "views/dialogs/view_text_areas.h"
#include "views/log_view.h"

tJoinTypeDialog::tJoinTypeDialog(tWindow* parent, tDataModel*, const std::vector<tString>& pairs,
                                 std::vector<int32_t>& kinds, const tStr& caption)
    : tDialog(tRect{0, 0, 347, 106}, parent), pairs_(pairs), kinds_(kinds) {
  tDialogControls make(this);
  // The list is created before the header list, which takes it as an argument.
  joinList_ = new tListBox(tRect{0, 0, 10, 10}, this, false, true, false, true);
  header_ = new tHeaderList(make.Area(7, 7, 251, 71), this, joinList_, nullptr);
  header_->AddColumn("Join", 53);
  header_->AddColumn("Join Type", 20);
  header_->SyncColumns(false);
  header_->Show();
  joinList_->SetHandlers(this, make_handler(&tJoinTypeDialog::OnSelection),
                         make_handler(&tJoinTypeDialog::OnSelection), 0);

  make.Group(265, 7, 75, 71, tStr("Join Type"));
  // Each radio button carries its kind as the value sent to the handler, so one OnKind serves all
  // three.
  left_ =
      make.Radio(272, 18, 27, 10, tResStr(IDS_JOIN_LEFT), make_handler(&tJoinTypeDialog::OnKind), kJoinLeft);
  inner_ = make.Radio(272, 31, 30, 10, tResStr(IDS_JOIN_INNER), make_handler(&tJoinTypeDialog::OnKind),
                      kJoinInner);
  right_ = make.Radio(272, 44, 31, 10, tResStr(IDS_JOIN_RIGHT), make_handler(&tJoinTypeDialog::OnKind),
                      kJoinRight);
  describe_ = make.Push(283, 57, 50, 14, tStr("Describe..."), make_handler(&tJoinTypeDialog::OnDescribe));
  make.EndGroup();
  ok_ = make.OkCancelHelp(183, 85, 50, 54, make_handler(&tJoinTypeDialog::OnOk));

  SetText(caption);
  // Stops at the shorter of the two vectors, because LineText indexes both without a check.
  for (size_t pair = 0; pair < pairs_.size() && pair < kinds_.size(); ++pair)
    joinList_->AddString(LineText(pair));
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
  if (joinList_->GetCount() > 0) joinList_->SetSelection(1);
  joinList_->SetFocus();
  UpdateKindButtons();
}

// For "A|B|" the first bar is at 1, the rest is "B|", and the result is A and B. The closing bar
// may be missing: "A|B" gives the same. Without any bar the whole key becomes prev and next is
// empty.
void tJoinTypeDialog::SplitPair(const tString& pair, tString& prev, tString& next) {
  const int32_t first = pair.Find("|");
  if (first < 0) {
    prev = pair;
    next = tString();
    return;
  }
  prev = tString(pair.Left(first));
  const tString rest(pair.Mid(first + 1));
  const int32_t second = rest.Find("|");
  next = second < 0 ? rest : tString(rest.Left(second));
}

// The tab divides the text between the two columns, Join and Join Type. The index must be valid
// for both pairs_ and kinds_.
tTmpStr tJoinTypeDialog::LineText(size_t pair) const {
  tString prev;
  tString next;
  SplitPair(pairs_[pair], prev, next);
  tString line(prev);
  line += " -> ";
  line += next;
  line += "\t";
  line += tLogView::JoinTypeName(kinds_[pair]);
  return line;
}

// One outer-join text serves both directions. For "A|B|" a left join fills in A then B, a right
// join B then A.
tTmpStr tJoinTypeDialog::Description(size_t pair) const {
  tString prev;
  tString next;
  SplitPair(pairs_[pair], prev, next);
  tString text;
  switch (kinds_[pair]) {
    case kJoinInner:
      format_res_string(text, IDS_JOIN_DESCRIBE_INNER, prev.Str(), next.Str());
      break;
    case kJoinLeft:
      format_res_string(text, IDS_JOIN_DESCRIBE_OUTER, prev.Str(), next.Str());
      break;
    case kJoinRight:
      // The right join keeps every row of the next table: the left form with the sides swapped.
      format_res_string(text, IDS_JOIN_DESCRIBE_OUTER, next.Str(), prev.Str());
      break;
    default:
      break;
  }
  return text;
}

// Gives null for an unknown kind; UpdateKindButtons passes just the three known ones and so uses
// the result unchecked.
tRadioButton* tJoinTypeDialog::GetKindButton(int32_t kind) const {
  switch (kind) {
    case kJoinLeft:
      return left_;
    case kJoinInner:
      return inner_;
    case kJoinRight:
      return right_;
    default:
      return nullptr;
  }
}

void tJoinTypeDialog::UpdateKindButtons() {
  const int32_t line = joinList_->GetSelection();
  const bool selected = line > 0 && static_cast<size_t>(line) <= kinds_.size();
  for (tWindow* control : {static_cast<tWindow*>(left_), static_cast<tWindow*>(inner_),
                           static_cast<tWindow*>(right_), static_cast<tWindow*>(describe_)})
    control->Enable(selected);
  // Without a selection the kind is -1, standing for no kind, so that no radio button is checked.
  const int32_t kind = selected ? kinds_[static_cast<size_t>(line - 1)] : -1;
  for (int32_t each : {kJoinLeft, kJoinInner, kJoinRight}) GetKindButton(each)->SetCheck(each == kind);
}

bool tJoinTypeDialog::OnSelection(tClassX*, int32_t) {
  UpdateKindButtons();
  return true;
}

bool tJoinTypeDialog::OnKind(tClassX*, int32_t value) {
  const int32_t line = joinList_->GetSelection();
  if (line <= 0 || static_cast<size_t>(line) > kinds_.size()) return true;
  const auto pair = static_cast<size_t>(line - 1);
  // Choosing the kind already set leaves the line as it is.
  if (kinds_[pair] == value) return true;
  // The kind is stored before the line is rebuilt, because LineText reads it from kinds_.
  kinds_[pair] = value;
  joinList_->DeleteItem(line);
  // The new text goes back in at the same position, which keeps line n on pair n - 1. The selected
  // line was deleted, so it has to be selected again.
  joinList_->AddString(LineText(pair), line);
  joinList_->SetSelection(line);
  UpdateKindButtons();
  return true;
}

bool tJoinTypeDialog::OnDescribe(tClassX*, int32_t) {
  const int32_t line = joinList_->GetSelection();
  if (line <= 0 || static_cast<size_t>(line) > kinds_.size()) return true;
  const tString text(Description(static_cast<size_t>(line - 1)));
  tRef<tTextWindow> window(
      new tTextWindow(this, tStr("Join Description"), view_editor_area(false), false, true, true, true));
  window->AppendText(text);
  window->ExecuteModal(false);
  // The area is taken while the window still exists, before Kill; the next description opens with
  // the area kept under the same flag.
  keep_view_editor_area(false, window.Get());
  window->Kill();
  return true;
}

bool tJoinTypeDialog::OnOk(tClassX*, int32_t) {
  // OnKind has already put the choices into kinds_, so accepting is all that is left to do.
  Accept();
  return true;
}

namespace {

// The installed editor: the dialog on the running dialog, or on the main window.
class tJoinTypeDialogEditor : public tJoinTypeEditor {
 public:
  void ShowNoJoins(const tStr& message) override { show_info_box(message); }
  bool Edit(tDataModel* model, const tStr& caption, const std::vector<tString>& keys,
            std::vector<int32_t>& types) override {
    tWindow* owner = current_dialog();
    if (owner == nullptr)
      if (tMainView* view = main_view()) owner = view->AsView();
    // The dialog works on a copy, so that a cancelled run leaves the caller's kinds as they were.
    std::vector<int32_t> edited(types);
    tRef<tJoinTypeDialog> dialog(new tJoinTypeDialog(owner, model, keys, edited, caption));
    // Execute returning 0 counts as cancelled. The tRef holds the dialog through Kill until this
    // method returns.
    const bool accepted = dialog->Execute(false) != 0;
    dialog->Kill();
    if (accepted) types = edited;
    return accepted;
  }
};

}  // namespace

// The editor is a function-local static, so the registered pointer stays valid after this returns,
// and a repeated call registers the same object again.
tJoinTypeEditor* install_join_type_editor() {
  static tJoinTypeDialogEditor editor;
  return set_join_type_editor(&editor);
}
