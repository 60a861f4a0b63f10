#include "codegen/templates/ddl_dialog.h"

#include <iterator>
#include <memory>

#include "codegen/templates/template_code_window.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/core/globals_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"

namespace {

constexpr const char* kDialogCaption = "DDL Elements";
constexpr uint32_t kReadOnlyText = 30275;                   // "Read Only"
constexpr uint32_t kUserCodeTitle = 34330;                  // "User Code for %s %s %s"
constexpr uint32_t kDefaultCodeTitle = 34331;               // "Default Code for %s %s %s"
constexpr uint32_t kDelphiDbms = 37010;                     // "DELPHI"
constexpr uint32_t kActionTexts[] = {34321, 34322, 34323};  // Use Code, Drop & Create, Copy Table

// The section types the dialog lists for a model's system: MODIFY, CREATE, DROP, DROP_CREATE,
// IDENTIFY, COMPARE, COMPARE_AUTO_GEN, COMPARE_TEMPLATE and COPY.
constexpr uint32_t kListedTypes[] = {37343, 37340, 37341, 37348, 37366, 37364, 37362, 37363, 37349};
// Object kinds without a table to copy: DOMAIN, PROCEDURE, VIEW, RULE, DEFAULT, TABLE SPACE,
// STORAGE.
constexpr uint32_t kNoTableObjects[] = {37305, 37306, 37307, 37314, 37313, 37303, 37304};
// Actions at or above this one (inherited, script) are not chosen in this dialog.
constexpr int32_t kFirstUnlistedAction = 4;

constexpr const char* kCodeArea = "text_window";

bool is_one_of(const tStr& keyword, const uint32_t* ids, size_t count) {
  const tString wanted = tString(keyword).Upper();
  for (size_t index = 0; index < count; ++index)
    if (wanted == tStr(tResStr(ids[index]))) return true;
  return false;
}

}  // namespace

tDdlDialog::tDdlDialog(tWindow* parent, tDataModel* model, bool delphi)
    : tDialog(tRect{0, 0, 281, 204}, parent), model_(model), records_(new tNumList(false)) {
  SetText(kDialogCaption);
  SetHelpTopic(kHelpTopic);

  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  // A group box places its members relative to itself; the box's own place is in dialog units.
  auto inside = [&](tGroupBox* box, int32_t boxX, int32_t boxY, int32_t x, int32_t y, int32_t width,
                    int32_t height) {
    const tRect origin = box->GetAreaInParent();
    tRect member = area(boxX + x, boxY + y, width, height);
    member.x -= origin.x;
    member.y -= origin.y;
    return member;
  };
  auto bind = [&](tButton* control, const tStr& text, tHandler handler, int32_t value) {
    control->SetText(text);
    control->SetHandler(this, handler, value);
  };

  list_ = new tListBox(tRect{0, 0, 10, 10}, this, false, true, false, true);
  header_ = new tHeaderList(area(7, 7, 267, 95), this, list_, nullptr);
  header_->AddColumn("Object", 17);
  header_->AddColumn("Action", 21);
  header_->AddColumn("Implementation", 22);
  header_->AddColumn("D", 22);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&tDdlDialog::OnLineSelected),
                     make_handler(&tDdlDialog::OnLineSelected), 0);

  auto* implementation = new tGroupBox(area(7, 109, 267, 28), this);
  implementation->SetText("Implementation");
  // Two labels run a little past the layout's widths (44 and 76 units), up to the next control:
  // the radio mark and its gap take more room in this toolkit's style, and the texts would be cut.
  useCode_ = new tRadioButton(inside(implementation, 7, 109, 7, 11, 54, 10), implementation);
  bind(useCode_, "Use Code", make_handler(&tDdlDialog::OnSetAction), kUseCode);
  dropCreate_ = new tRadioButton(inside(implementation, 7, 109, 62, 11, 61, 10), implementation);
  bind(dropCreate_, "Drop && Create", make_handler(&tDdlDialog::OnSetAction), kDropCreate);
  copyTable_ = new tRadioButton(inside(implementation, 7, 109, 128, 11, 80, 10), implementation);
  bind(copyTable_, "Copy Object's Table", make_handler(&tDdlDialog::OnSetAction), kCopyTable);
  defaultAction_ = new tCheckBox(inside(implementation, 7, 109, 208, 11, 52, 10), implementation, true);
  bind(defaultAction_, "Use Default", make_handler(&tDdlDialog::OnUseDefaultAction), 0);

  auto* code = new tGroupBox(area(7, 144, 186, 32), this);
  code->SetText("Code");
  defaultCode_ = new tRadioButton(inside(code, 7, 144, 7, 15, 54, 10), code);
  bind(defaultCode_, "Use Default", make_handler(&tDdlDialog::OnUseDefaultCode), 0);
  userDefined_ = new tRadioButton(inside(code, 7, 144, 62, 15, 59, 10), code);
  bind(userDefined_, "User Defined", make_handler(&tDdlDialog::OnUserDefined), 0);
  viewCode_ = new tPushButton(inside(code, 7, 144, 129, 11, 50, 14), code);
  bind(viewCode_, "View Code...", make_handler(&tDdlDialog::OnViewCode), 0);

  auto* close = new tPushButton(area(170, 183, 50, 14), this);
  bind(close, "&Close", make_handler(&tDdlDialog::OnCloseButton), 0);
  close->SetDefault(true);
  bind(new tPushButton(area(224, 183, 50, 14), this), "&Help", make_handler(&tDdlDialog::OnHelp), 0);
  CenterInParent();

  lock_ = std::make_unique<tTemplateTableLock>(tTemplateTableLock::kDdlElements);
  writable_ = lock_->IsWritable();
  if (!writable_) SetText(read_only_caption(kDialogCaption));

  FillList(delphi);
  list_->SetFocus();
  OnLineSelected(nullptr, 0);
}

tDdlDialog::~tDdlDialog() = default;

void tDdlDialog::Cleanup() {
  // The lock lasts exactly as long as the dialog is on the screen.
  lock_.reset();
  tDialog::Cleanup();
}

void tDdlDialog::FillList(bool delphi) {
  tRef<tDdlsDescr> delphiRows;
  tDdlsDescr* rows = nullptr;
  if (delphi) {
    delphiRows.Reset(model_->NewDdlsDescr(tResStr(kDelphiDbms)));
    rows = delphiRows.Get();
  } else {
    rows = dynamic_cast<tDdlsDescr*>(model_->GetDdlsDescr());
  }
  if (rows == nullptr) return;
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDdlDescr> row(static_cast<tDdlDescr*>(rows->GetItem(record)));
    if (!delphi && (row->GetAction() >= kFirstUnlistedAction ||
                    !is_one_of(row->GetType(), kListedTypes, std::size(kListedTypes))))
      continue;
    list_->AddString(GetLine(row.Get()));
    records_->Push(record);
  }
  last_error().Take();
  if (list_->GetCount() > 0) list_->SetSelection(1);
}

tTmpStr tDdlDialog::GetActionText(int32_t action) {
  if (action == kCopyTableWithCode) action = kCopyTable;
  if (action < kUseCode || action > kCopyTable) return tTmpStr("");
  return tResStr(kActionTexts[action]);
}

tTmpStr tDdlDialog::GetLine(tDdlDescr* row) {
  tString line(row->GetObject());
  line += "\t";
  line += row->GetType();
  line += "  ";
  line += row->GetProperty();
  line += "\t";
  line += GetActionText(row->GetAction());
  line += "\t";
  line += !row->IsUserCode() && row->GetAction() == row->GetXAction() ? "*" : " ";
  return line;
}

bool tDdlDialog::IsVfpModel() {
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  return settings != nullptr && settings->IsVfp();
}

bool tDdlDialog::CanCopyTable(const tStr& object) {
  return !is_one_of(object, kNoTableObjects, std::size(kNoTableObjects)) && !IsVfpModel();
}

tDdlDescr* tDdlDialog::SelectedRow() {
  const int32_t position = list_ != nullptr ? list_->GetSelection() : 0;
  if (position <= 0 || position > records_->Count()) return nullptr;
  // The record numbers are the DDL table's, so the model's set reaches the DELPHI rows too.
  auto* rows = dynamic_cast<tDdlsDescr*>(model_->GetDdlsDescr());
  if (rows == nullptr) return nullptr;
  return static_cast<tDdlDescr*>(rows->GetItem(static_cast<int32_t>(records_->Get(position - 1))));
}

void tDdlDialog::RewriteLine(tDdlDescr* row) {
  const int32_t position = list_->GetSelection();
  if (position <= 0) return;
  list_->DeleteItem(position);
  list_->AddString(GetLine(row), position);
  list_->SetSelection(position);
}

bool tDdlDialog::OnLineSelected(tClassX*, int32_t) {
  tRef<tDdlDescr> row(SelectedRow());
  if (!row) return true;
  const bool user = row->IsUserCode();
  userDefined_->SetCheck(user);
  defaultCode_->SetCheck(!user);
  const int32_t action = row->GetAction();
  useCode_->SetCheck(action == kUseCode);
  dropCreate_->SetCheck(action == kDropCreate);
  copyTable_->SetCheck(action != kUseCode && action != kDropCreate);
  // The check box shows whether the row has its delivered implementation; it is the way back
  // when it has not.
  const bool delivered = action == row->GetXAction();
  defaultAction_->SetCheck(delivered);
  defaultAction_->Enable(!delivered);
  UpdateControls(row.Get());
  return true;
}

void tDdlDialog::UpdateControls(tDdlDescr* row) {
  const int32_t action = row->GetAction();
  const bool codeAction = action == kUseCode || action == kCopyTableWithCode;
  const bool vfp = IsVfpModel();
  // The choice of the user's code is a change of the code: a read-only dialog leaves it alone.
  const bool codeChoice = writable_ && codeAction && action == row->GetXAction();
  defaultCode_->Enable(codeChoice);
  userDefined_->Enable(codeChoice);
  viewCode_->Enable(codeAction);
  useCode_->Enable(action != kCopyTable);
  dropCreate_->Enable(action != kCopyTable && !vfp);
  copyTable_->Enable(action != kCopyTable && CanCopyTable(row->GetObject()));
}

bool tDdlDialog::OnSetAction(tClassX*, int32_t action) {
  SetAction(action);
  return true;
}

void tDdlDialog::SetAction(int32_t action) {
  tRef<tDdlDescr> row(SelectedRow());
  if (!row) return;
  if (action != row->GetAction()) {
    row->SetAction(action);
    // Leaving another delivered implementation for the template code makes the code the user's.
    if (action == kUseCode && row->GetXAction() != kUseCode) row->SetUserCode(true);
    if (action != kUseCode) row->SetUserCode(false);
    row->Flush();
    last_error().Take();
    RewriteLine(row.Get());
  }
  OnLineSelected(nullptr, 0);
}

bool tDdlDialog::OnUseDefaultAction(tClassX*, int32_t) {
  if (!defaultAction_->GetCheck()) return true;
  tRef<tDdlDescr> row(SelectedRow());
  if (row) SetAction(row->GetXAction());
  return true;
}

bool tDdlDialog::OnUserDefined(tClassX*, int32_t) {
  tRef<tDdlDescr> row(SelectedRow());
  if (!row || row->IsUserCode()) return true;
  row->SetUserCode(true);
  row->Flush();
  last_error().Take();
  RewriteLine(row.Get());
  return true;
}

bool tDdlDialog::OnUseDefaultCode(tClassX*, int32_t) {
  tRef<tDdlDescr> row(SelectedRow());
  if (!row || !row->IsUserCode()) return true;
  row->SetUserCode(false);
  row->Flush();
  last_error().Take();
  RewriteLine(row.Get());
  return true;
}

bool tDdlDialog::OnViewCode(tClassX*, int32_t) {
  tRef<tDdlDescr> row(SelectedRow());
  if (!row) return true;
  const bool user = row->IsUserCode();
  const tString object = row->GetObject();
  const tString type = row->GetType();
  const tString property = row->GetProperty();
  tString title;
  tString text;
  if (user) {
    // A user who has not written code yet starts from the delivered code.
    text = tString(row->GetUserCode()).IsEmpty() ? tString(row->GetStoredCode())
                                                 : tString(row->GetStoredUserCode());
    format_res_string(title, kUserCodeTitle, object.Str(), type.Str(), property.Str());
  } else {
    text = row->GetStoredCode();
    format_res_string(title, kDefaultCodeTitle, object.Str(), type.Str(), property.Str());
  }
  const bool editable = writable_ && user;
  if (!editable) title = tString(title).Concat("(").Concat(tResStr(kReadOnlyText)).Concat(")");

  tTemplateCodeRequest request;
  request.model = model_.Get();
  request.title = title;
  request.code = text;
  request.areaSetting = kCodeArea;
  request.readOnly = !editable;
  const tTemplateCodeResult result = run_template_code_window(request);
  if (result.write) {
    row->PutUserCode(result.text);
    row->Flush();
    last_error().Take();
  }
  return true;
}

bool tDdlDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tDdlDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

int32_t run_ddl_dialog(tWindow* parent, tDataModel* model, int32_t mode) {
  if (model == nullptr || (mode != 0 && mode != 1)) return 0;
  tRef<tDdlDialog> dialog(new tDdlDialog(parent, model, mode == 1));
  const int32_t result = dialog->Execute(false);
  dialog->Kill();
  return result;
}
