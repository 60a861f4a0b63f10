#pragma once
// tDelphiModulesDialog: "Data Modules", where the user keeps the model's Delphi data modules and
// forms: it lists them, creates, copies, deletes and renames them, sets each one's type and the
// class it inherits from, holds the Delphi project's path and the database name the generated
// data sets use, shows the generated files and starts the generation. Every change is written
// into the model's tables at once; there is no Cancel. The generation itself is the headless
// tDelphiGenerator; the dialog is its host (messages window, form conversion, module choice,
// project settings, wait cursor).
//
// Owner: the shell's command, which runs it modally and kills it. Holds counted references to
// the model and to a descriptor over all modules. Invariant: moduleIds_ is parallel to the
// module list (the n-th id belongs to the n-th item).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "delphi/delphi_generation_host.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"

class tDataModel;
class tDelphiGenerator;
class tDelphiModuleDescr;
class tDelphiModulesDescr;
class tEditLine;
class tListBox;
class tPushButton;
class tRadioButton;

// The editable, sorted drop-down of Inherit From: when it gets the focus it remembers which
// module was selected in the open Data Modules dialog's list; when it loses the focus it sends
// kInheritLeft to its parent and to the parent's parent, so the text is stored into that module.
class tNEditComboBox : public tEditComboBox {
 public:
  static constexpr UINT kInheritLeft = 0xE112;

  tNEditComboBox(const tRect& area, tWindow* parent) : tEditComboBox(area, parent, false, true) {}
  bool OnChildSetFocus(tWindow* child, tEvent* event) override;
  bool OnChildKillFocus(tWindow* child, tEvent* event) override;
};

// The Components dialog of a module (modules descriptor, model, module id); tests install their
// own. None installed (an empty runner): "Components..." stays disabled.
using tDelphiComponentsRunner =
    std::function<void(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model, int32_t moduleId)>;
void set_delphi_components_runner(tDelphiComponentsRunner runner);

class tDelphiModulesDialog : public tDialog, public tDelphiGenerationHost {
 public:
  static constexpr int32_t kClassId = 200070033;
  static constexpr uint16_t kHelpTopic = 1060;

  tDelphiModulesDialog(tWindow* parent, tDataModel* model);
  ~tDelphiModulesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;

  // The module of the identifier (new, the caller holds it); null when there is none.
  tDelphiModuleDescr* GetModuleById(int32_t moduleId);
  bool GetOutputFolder(tString& folder);

  void ModuleSelected();
  void EnableControls();
  void ShowInheritFrom(tDelphiModuleDescr* module);
  void StoreInheritFrom(int32_t position);
  void SaveProjectSettings() override;

  bool OnModuleSelected(tClassX* sender, int32_t value);
  bool OnModuleDoubleClicked(tClassX* sender, int32_t value);
  bool OnNew(tClassX* sender, int32_t value);
  bool OnCopy(tClassX* sender, int32_t value);
  bool OnDelete(tClassX* sender, int32_t value);
  bool OnRename(tClassX* sender, int32_t value);
  bool OnType(tClassX* sender, int32_t value);  // value 0 data module, 1 form
  bool OnView(tClassX* sender, int32_t value);  // value 0 "PAS", 1 "DFF"
  bool OnGenerate(tClassX* sender, int32_t value);
  bool OnComponents(tClassX* sender, int32_t value);
  bool OnBrowseProject(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);

  // tDelphiGenerationHost: the main view's messages window, the form conversion of our own
  // layer, the module choice and the wait cursor.
  void ClearMessages() override;
  bool HasNewMessages() override;
  void ShowMessages() override;
  void AddMessageLine(const tStr& text) override;
  void AddMessage(const tStr& text) override;
  tTmpStr ConvertForm(const tStr& textFile, const tStr& binaryFile) override;
  int32_t RunModuleChoice(std::vector<tDelphiModuleChoiceItem>& items) override;
  void BeginWait() override;
  void EndWait() override;

  // The controls, for tests.
  tEditComboBox* GetDatabaseBox() const { return database_; }
  tEditLine* GetProjectLine() const { return project_; }
  tListBox* GetModuleList() const { return modules_; }
  tNEditComboBox* GetInheritBox() const { return inherit_; }
  tRadioButton* GetTypeButton(int32_t type) const { return type == 1 ? form_ : dataModule_; }
  tPushButton* GetButton(const char* caption) const;  // by its caption, null when none
  const tNumList& GetModuleIds() const { return moduleIds_; }

 private:
  int32_t SelectedId();  // the selected module's IDENTIFIER, 0 without a selection
  void AddModuleItem(const tStr& name, int32_t moduleId);
  tTmpStr SettingsDefaultClass(int32_t type);

  tDataModel* model_;                     // counted reference
  tDelphiModulesDescr* descr_ = nullptr;  // counted reference
  std::unique_ptr<tDelphiGenerator> generator_;
  tNumList moduleIds_{false};
  tEditComboBox* database_ = nullptr;  // child windows, owned by the dialog or its group boxes
  tEditLine* project_ = nullptr;
  tListBox* modules_ = nullptr;
  tNEditComboBox* inherit_ = nullptr;
  tRadioButton* dataModule_ = nullptr;
  tRadioButton* form_ = nullptr;
  std::vector<std::pair<const char*, tPushButton*>> buttons_;
};

// Runs the dialog modally over the model for the parent; its result.
int32_t run_delphi_modules_dialog(tWindow* parent, tDataModel* model);
