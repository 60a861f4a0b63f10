/*
 * Asks for the four names and the type of a module, proposing the dependent names and checking
 * them all before the dialog closes. Leaving the edited child name line sends a message that ends
 * in FillNames, which rewrites only those dependent names that are empty or still hold the
 * defaults made from the previous child name. The OK button copies the controls into the members,
 * checks them in a fixed order and accepts only when every check passes. The caller then collects
 * the members through GetNames.
 */
#include "delphi/dialog/delphi_modules_names_dialog.h"

#include "dictionary/objects/delphi_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/event.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kInvalidModuleName = 30451;  // "Not a valid Module name"
constexpr uint32_t kModuleExists = 30452;       // "A Module with this name already exists"
constexpr uint32_t kInvalidUnitName = 30455;    // "Not a valid Unit name"
constexpr uint32_t kInvalidParentName = 30456;  // "Not a valid parent Module name"
constexpr uint32_t kUnitExists = 30457;         // "A Module already uses a Unit of this name"
constexpr uint32_t kUnitsEqual = 40802;         // "The Unit and the parent Unit ... different names"

// Uses the main view when there is one and otherwise a plain message box, so the checks also work
// without a main window.
void warn(uint32_t id) {
  const tResStr text{tResID(id)};
  if (tMainView* view = main_view())
    view->ShowWarning(text);
  else
    show_warning_box(text);
}

tString line_text(tEdit* line) {
  return line->GetText();
}

}  // namespace

bool tNEditLine::OnKillFocus(tEvent* event) {
  // Sent rather than posted, so that a click on "&OK" that takes the focus finds the dependent
  // names filled in already.
  if (IsModified()) {
    if (tWindow* parent = GetParent()) {
      SendMessageA(parent->GetHandle(), kNamesChanged, 0, 0);
      if (tWindow* grandParent = parent->GetParent())
        SendMessageA(grandParent->GetHandle(), kNamesChanged, 0, 0);
    }
  }
  return tEditLine::OnKillFocus(event);
}

// Any type other than kForm becomes 0, so type_ holds just 0 or 1. The given child name also seeds
// remembered_: defaults passed in with it are recognised as such by the first FillNames.
tDelphiModulesNamesDialog::tDelphiModulesNamesDialog(tWindow* parent, int32_t ownRecord,
                                                     tDelphiModulesDescr* modules, int32_t type,
                                                     bool typeFixed, const tStr& childName,
                                                     const tStr& parentName, const tStr& childUnit,
                                                     const tStr& parentUnit)
    : tDialog(tRect{0, 0, 227, 127}, parent),
      ownRecord_(ownRecord),
      modules_(modules),
      type_(type == kForm ? kForm : 0),
      remembered_(childName),
      childName_(childName),
      childUnit_(childUnit),
      parentName_(parentName),
      parentUnit_(parentUnit) {
  // Balanced by the Release in Cleanup.
  if (modules_ != nullptr) modules_->AddRef();
  tDialogControls make(this);
  make.Label(7, 9, 74, 8, tStr("Child Object Name:"));
  childNameLine_ = new tNEditLine(make.Area(84, 7, 136, 12), this);
  make.Label(7, 25, 74, 8, tStr("Child Unit Name:"));
  childUnitLine_ = new tEditLine(make.Area(84, 23, 136, 12), this);
  make.Label(7, 41, 74, 8, tStr("Parent Object Name:"));
  parentNameLine_ = new tEditLine(make.Area(84, 39, 136, 12), this);
  make.Label(7, 57, 74, 8, tStr("Parent Unit Name:"));
  parentUnitLine_ = new tEditLine(make.Area(84, 55, 136, 12), this);
  make.Group(7, 72, 213, 26, tStr("Object Type"));
  dataModule_ = make.Radio(15, 83, 60, 10, tStr("Data Module"));
  form_ = make.Radio(90, 83, 50, 10, tStr("Form"));
  make.EndGroup();
  ok_ = make.OkCancelHelp(31, 106, 50, 56, make_handler(&tDelphiModulesNamesDialog::OnOk));

  SetText(tStr("Set Objects and Units Names"));
  SetHelpTopic(kHelpTopic);
  childNameLine_->SetText(childName);
  childUnitLine_->SetText(childUnit);
  parentNameLine_->SetText(parentName);
  parentUnitLine_->SetText(parentUnit);
  form_->SetCheck(type_ == kForm);
  dataModule_->SetCheck(type_ != kForm);
  dataModule_->Enable(!typeFixed);
  form_->Enable(!typeFixed);
  if (parent != nullptr) CenterInParent();
  childNameLine_->SetFocus();
}

// The pointer is cleared after the release, so a repeated call does not release the descriptor
// twice.
void tDelphiModulesNamesDialog::Cleanup() {
  if (modules_ != nullptr) modules_->Release();
  modules_ = nullptr;
  tDialog::Cleanup();
}

bool tDelphiModulesNamesDialog::HandleEvent(tEvent* event) {
  if (event->message == tNEditLine::kNamesChanged) {
    FillNames();
    event->result = 1;
    return true;
  }
  return tDialog::HandleEvent(event);
}

tTmpStr tDelphiModulesNamesDialog::ParentName(const tStr& name) {
  return tString("P_").Concat(name);
}

// Example: remembered_ is "Orders" and the user types "Clients". A parent name "P_Orders" becomes
// "P_Clients" and a child unit "Orders" becomes "Clients", while a unit typed by hand as "OrdUnit"
// stays. An empty line counts as a default and is filled.
void tDelphiModulesNamesDialog::FillNames() {
  const tString typed = line_text(childNameLine_);
  const tString oldParent = ParentName(remembered_);
  const tString parentName = line_text(parentNameLine_);
  if (parentName.IsEmpty() || parentName == oldParent) parentNameLine_->SetText(ParentName(typed));
  const tString childUnit = line_text(childUnitLine_);
  if (childUnit.IsEmpty() || childUnit == remembered_) childUnitLine_->SetText(typed);
  const tString parentUnit = line_text(parentUnitLine_);
  if (parentUnit.IsEmpty() || parentUnit == oldParent) parentUnitLine_->SetText(ParentName(typed));
  // Must come last: the comparisons above need the previous name to recognise the old defaults.
  remembered_ = typed;
}

// Each failed check shows one warning and returns without Accept, which leaves the dialog open for
// a correction. The members are overwritten before the checks, so after a rejected OK they hold
// the rejected texts; GetNames is meaningful only once the dialog was accepted.
bool tDelphiModulesNamesDialog::OnOk(tClassX*, int32_t) {
  childName_ = line_text(childNameLine_);
  childUnit_ = line_text(childUnitLine_);
  parentName_ = line_text(parentNameLine_);
  parentUnit_ = line_text(parentUnitLine_);
  type_ = dataModule_->GetCheck() ? 0 : kForm;
  if (childName_.IsEmpty()) {
    warn(kInvalidModuleName);
    return true;
  }
  // Without a descriptor -1 skips the check. For a new module or a copy ownRecord_ is 0, so any
  // record found is a clash; in a rename the module's own record passes.
  const int32_t found = modules_ != nullptr ? modules_->FindName(childName_) : -1;
  if (found > 0 && found != ownRecord_) {
    warn(kModuleExists);
    return true;
  }
  if (childUnit_.IsEmpty()) {
    warn(kInvalidUnitName);
    return true;
  }
  if (parentName_.IsEmpty()) {
    warn(kInvalidParentName);
    return true;
  }
  if (parentUnit_.IsEmpty()) {
    warn(kInvalidUnitName);
    return true;
  }
  // Each unit is a file of the output folder: a name another unit has would overwrite it.
  const tString unitKey = tString(tString(childUnit_).Trim()).Upper();
  // Compared trimmed and in upper case: "Orders " and "ORDERS" count as the same unit.
  if (!unitKey.IsEmpty() && unitKey == tString(tString(parentUnit_).Trim()).Upper()) {
    warn(kUnitsEqual);
    return true;
  }
  // Both units are looked up, since either one can clash with a unit of another module.
  if (modules_ != nullptr &&
      (modules_->FindUnit(childUnit_, ownRecord_) > 0 || modules_->FindUnit(parentUnit_, ownRecord_) > 0)) {
    warn(kUnitExists);
    return true;
  }
  Accept();
  return true;
}

void tDelphiModulesNamesDialog::GetNames(tString& childName, tString& parentName, tString& childUnit,
                                         tString& parentUnit, int32_t& type) const {
  childName = childName_;
  parentName = parentName_;
  childUnit = childUnit_;
  parentUnit = parentUnit_;
  type = type_;
}
