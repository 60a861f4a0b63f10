#pragma once
// tRiDialog: the referential integrity of one relationship: how it is implemented (the model's
// default, declared foreign keys, triggers or not at all), the rule of each of its four events
// and the trigger template that makes each event's code. Its template buttons also create,
// rename, delete and edit rows of the program-wide trigger-template table, under the lock it
// shares with the trigger elements dialog; without the lock those stay unavailable while the
// relationship's own settings stay editable.
//
// Every choice is written into the relationship's record at once; there is no Cancel. The
// dialog keeps its own copy of the four rules and template choices, which is what it shows:
// opening it forces the rules a declared foreign key cannot carry to Restrict and drops template
// choices whose template is gone, in that copy only. The copy reaches the record with the
// user's first change, so opening and closing the dialog leaves the record as it was.
//
// Owner: its caller (run_ri_dialog), which runs it modally and kills and releases it. It holds
// the model and the relationship record by counted reference and its lock for its life; its
// destruction lets the model's agent apply the queued relationship notices.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/dialog.h"

class tComboBox;
class tDataModel;
class tGroupBox;
class tHeaderList;
class tListBox;
class tPushButton;
class tRadioButton;
class tRelationDescr;
class tTemplateTableLock;
class tTrigTemplatesDescr;

class tRiDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070015;
  static constexpr uint16_t kHelpTopic = 910;

  // The implementation modes.
  static constexpr int32_t kDeclarative = 0;
  static constexpr int32_t kTriggers = 1;
  static constexpr int32_t kNoIntegrity = 2;
  // The Implementation buttons, in their order.
  enum tImplementation : int32_t { kModelDefault, kDeclarativeRi, kTriggerRi, kNone, kImplementationCount };
  // The event kinds of the list's lines, in line order.
  static constexpr int32_t kLineKinds[4] = {2, 0, 1, 3};
  // The Action buttons' rule letters, in their order.
  static constexpr char kActionLetters[6] = {'R', 'N', 'I', 'C', 'D', 'G'};

  tRiDialog(tWindow* parent, int32_t relationId, tDataModel* model);
  ~tRiDialog() override;
  // The lock goes with the window: the dialog object may outlive its run.
  void Cleanup() override;
  int32_t ClassId() const override { return kClassId; }

  // The handlers of the controls.
  bool OnImplementation(tClassX* sender, int32_t value);
  bool OnEventSelected(tClassX* sender, int32_t value);
  bool OnActionClicked(tClassX* sender, int32_t value);
  bool OnTemplateSelected(tClassX* sender, int32_t value);
  bool OnUseDefault(tClassX* sender, int32_t value);
  bool OnNewTemplate(tClassX* sender, int32_t value);
  bool OnRenameTemplate(tClassX* sender, int32_t value);
  bool OnTemplateCode(tClassX* sender, int32_t value);
  bool OnDeleteTemplate(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);
  bool OnHelp(tClassX* sender, int32_t value);

  // The steps behind them.
  void SelectEvent(bool showRule);
  void ApplyAction();
  void ApplyTemplate();
  void EnableActions();
  void EnableTemplateButtons();
  void ForceDeclarableRules();
  void SaveRules();
  void RestoreRules();
  int32_t GetImplementationMode();
  bool IsDeclarativeMode();
  bool IsTriggerMode();
  // Whether the system declares the rule of the event: its element exists and is declarative.
  bool CanDeclare(int32_t kind, char rule);
  // Neither the selected event's element's default nor its current template.
  bool IsUserTemplate(int32_t templateId) const;
  void ResetMissingTemplates();
  void FillTemplates();
  void RefreshEventLine(int32_t line);

  // The text of a line of the events list: event, rule, template in use, "*" when that is the
  // element's current template; tab-separated.
  tTmpStr GetLineText(int32_t line);
  // What the dialog shows for an event kind (0 to 3): its rule letter and template choice.
  char GetRule(int32_t kind) const { return rules_[kind]; }
  int32_t GetTemplateChoice(int32_t kind) const { return templates_[kind]; }
  bool IsWritable() const { return writable_; }

  // The controls, for tests.
  tRadioButton* GetImplementationButton(int32_t which) const { return implementation_[which]; }
  tRadioButton* GetActionButton(char letter) const;
  tListBox* GetEventList() const { return eventList_; }
  tComboBox* GetTemplateBox() const { return templateBox_; }
  tPushButton* GetUseDefaultButton() const { return useDefault_; }
  tPushButton* GetNewButton() const { return newButton_; }
  tPushButton* GetRenameButton() const { return renameButton_; }
  tPushButton* GetCodeButton() const { return codeButton_; }
  tPushButton* GetDeleteButton() const { return deleteButton_; }
  // The identifier of each entry of the template box, in entry order.
  const std::vector<int32_t>& GetEntryIds() const { return entryIds_; }

 private:
  tRect InGroup(const tRect& group, int32_t x, int32_t y, int32_t width, int32_t height);
  int32_t SelectedKind();     // the event kind of the selected line, -1 when none
  int32_t SelectedEntryId();  // the identifier of the selected template entry, 0 when none
  char CheckedActionLetter();
  void CheckActionButton(char rule);
  void CheckImplementationButton(tRadioButton* button);
  // The element of the event and the rule (0 when none), with its default and current
  // templates.
  int32_t ElementOf(int32_t kind, char rule, int32_t* defaultTemplate, int32_t* currentTemplate);
  // The template a choice stands for: the choice itself, the element's current template for 0.
  static int32_t TemplateInUse(int32_t choice, int32_t currentTemplate) {
    return choice == 0 ? currentTemplate : choice;
  }
  // Writes the copy's rules and template choices that differ from the record (and tells the
  // model's agent); false when nothing differed.
  bool WriteChanges();
  void WriteImplementation(char declareFk, char riTrigger);
  void AddEntry(const tStr& name, int32_t id);  // at its sorted place, its identifier beside it
  void SelectEntryOf(int32_t templateId);       // else the first entry
  void RefreshSelectedLine();

  tRef<tDataModel> model_;
  tRef<tRelationDescr> relation_;
  int32_t relationId_ = 0;
  std::unique_ptr<tTemplateTableLock> lock_;
  bool writable_ = false;
  bool declareDefault_ = false;  // the model's FRGN_CODE
  bool triggerDefault_ = false;  // TRIG_CODE and not FRGN_CODE
  bool restrictFlag_ = false;    // the system's A_RESTRICT is not "F"
  int32_t lastMode_ = kDeclarative;
  tRadioButton* lastImplementation_ = nullptr;  // the button last checked; null for none
  char rules_[4] = {' ', ' ', ' ', ' '};        // by event kind: what the dialog shows
  int32_t templates_[4] = {0, 0, 0, 0};
  char remembered_[4] = {' ', ' ', ' ', ' '};  // the rules saved on entering declarative mode
  // The selected event's element and its templates.
  int32_t elementId_ = 0;
  int32_t defaultTemplate_ = 0;
  int32_t currentTemplate_ = 0;
  int32_t templateInUse_ = 0;
  std::vector<int32_t> entryIds_;
  bool syncing_ = false;  // the dialog sets its own controls

  // Child windows, owned by the dialog.
  tRadioButton* implementation_[kImplementationCount] = {};
  tHeaderList* header_ = nullptr;
  tListBox* eventList_ = nullptr;
  tRadioButton* actions_[6] = {};
  tComboBox* templateBox_ = nullptr;
  tPushButton* useDefault_ = nullptr;
  tPushButton* newButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* codeButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
};

// Runs the dialog modally over the parent for the relationship of that IDENTIFIER and releases
// it; answers the dialog's result (0 when the relationship does not exist).
int32_t run_ri_dialog(tWindow* parent, tDataModel* model, int32_t relationId);
// Makes run_ri_dialog the runner of the diagram's referential-integrity command.
void install_ri_dialog();
