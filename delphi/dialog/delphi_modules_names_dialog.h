#pragma once
// tDelphiModulesNamesDialog: "Set Objects and Units Names", the four names of a Delphi module
// (child object and unit, parent object and unit) and its object type, asked for a new module, a
// copy and a rename. While the user types the child object name, the three dependent names
// follow it as long as they still hold their defaults; "&OK" checks the names and hands them
// back. It writes nothing into the model.
//
// Owner: its caller, which runs it modally, reads GetNames and kills it. Holds a counted
// reference to the modules descriptor (used to find existing names). Invariant: remembered_ is
// the child object name the dependent names were last derived from.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/edit.h"

class tDelphiModulesDescr;
class tRadioButton;
class tPushButton;

// An edit line that tells its dialog, when it loses the focus after the user changed it, by the
// private message kNamesChanged sent to its parent and to the parent's parent (so that it
// reaches the dialog from inside a group box as well).
class tNEditLine : public tEditLine {
 public:
  static constexpr UINT kNamesChanged = 0xE111;

  tNEditLine(const tRect& area, tWindow* parent) : tEditLine(area, parent) {}
  bool OnKillFocus(tEvent* event) override;
};

class tDelphiModulesNamesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070031;
  static constexpr uint16_t kHelpTopic = 1130;
  static constexpr int32_t kForm = 1;

  // ownRecord: the module being renamed (0 for a new module or a copy), whose own name passes.
  // type: 1 form, else data module; typeFixed disables the type's radio buttons.
  tDelphiModulesNamesDialog(tWindow* parent, int32_t ownRecord, tDelphiModulesDescr* modules, int32_t type,
                            bool typeFixed, const tStr& childName, const tStr& parentName,
                            const tStr& childUnit, const tStr& parentUnit);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;

  // The values "&OK" read; type 1 when "Data Module" is not checked, else 0.
  void GetNames(tString& childName, tString& parentName, tString& childUnit, tString& parentUnit,
                int32_t& type) const;
  static tTmpStr ParentName(const tStr& name);  // "P_" + name

  bool OnOk(tClassX* sender, int32_t value);

  // The controls, for tests.
  tEdit* GetChildNameLine() const { return childNameLine_; }
  tEdit* GetChildUnitLine() const { return childUnitLine_; }
  tEdit* GetParentNameLine() const { return parentNameLine_; }
  tEdit* GetParentUnitLine() const { return parentUnitLine_; }
  tRadioButton* GetDataModuleButton() const { return dataModule_; }
  tRadioButton* GetFormButton() const { return form_; }
  tPushButton* GetOkButton() const { return ok_; }

 private:
  // The dependent names follow the child object name where they hold their defaults.
  void FillNames();

  int32_t ownRecord_;
  tDelphiModulesDescr* modules_;  // counted reference
  int32_t type_;
  tString remembered_;
  tString childName_;
  tString childUnit_;
  tString parentName_;
  tString parentUnit_;
  tNEditLine* childNameLine_ = nullptr;  // child windows, owned by the dialog
  tEditLine* childUnitLine_ = nullptr;
  tEditLine* parentNameLine_ = nullptr;
  tEditLine* parentUnitLine_ = nullptr;
  tRadioButton* dataModule_ = nullptr;
  tRadioButton* form_ = nullptr;
  tPushButton* ok_ = nullptr;
};
