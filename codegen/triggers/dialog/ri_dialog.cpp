/*
 * Shows and edits how one relationship's integrity is kept: the line chosen in a list of four
 * events decides what the action buttons and the template box show. A choice runs through a
 * handler that changes the dialog's copy, writes the differences to the record and repaints the
 * controls. The event kind, 0 to 3, indexes the rules, the template choices and the field table,
 * while the list has its own line order in kLineKinds. SelectEvent joins the parts: it finds the
 * element for the selected event and rule, caches its templates and refills the box, so it has to
 * follow a change of either. The syncing_ flag is raised while the code moves its own controls, so
 * that handlers testing it ignore the resulting notices.
 */
#include "codegen/triggers/dialog/ri_dialog.h"

#include <algorithm>

#include "codegen/templates/template_code_window.h"
#include "codegen/templates/template_name_prompt.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/ri_dialog_seam.h"
#include "foundation/record_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/trig_template.h"

namespace {

constexpr uint32_t kNoneText = 30268;         // "None"
constexpr uint32_t kNewTemplateText = 34350;  // "New Trigger Template"
constexpr uint32_t kRenameText = 34351;       // "Rename Template"
constexpr const char* kCodeWindowArea = "notes_window";

// The fields and the text of each event, by event kind.
struct tRiEventFields {
  // Names a field of one letter, read with field_letter and written back through letter_text.
  const char* ruleField;
  // Names a field holding a template identifier, or 0 for the element's current template, or -1
  // for the box's <None> entry.
  const char* templateField;
  uint32_t text;
};
constexpr tRiEventFields kEvents[4] = {{"E_DEL_RULE", "I_DELETE", 34355},
                                       {"E_INS_RULE", "I_INSERT", 34356},
                                       {"E_UPD_RULE", "I_UPDATE_P", 34357},
                                       {"E_UPDC_RUL", "I_UPDATE_C", 34358}};
constexpr int32_t kDeleteParent = 0;
constexpr int32_t kUpdateParent = 2;
constexpr int32_t kUpdateChild = 3;

// Parent events are the ones whose change can reach child rows. EnableActions offers set null,
// cascade and set default for them alone, and ForceDeclarableRules puts only their rules to
// CanDeclare.
bool is_parent_event(int32_t kind) {
  return kind == kDeleteParent || kind == kUpdateParent;
}

// A stored text exactly as it stands: template code is data, kept with its blanks and line ends.
tTmpStr letter_text(char letter) {
  // The array supplies the terminating null a lone char lacks, so the text ends after one
  // character.
  const char text[2] = {letter, '\0'};
  return tTmpStr(text);
}

}  // namespace

// Builds the controls first and loads the relationship afterwards, because the current mode is
// read back from the checked buttons and the rules cannot be adjusted before that mode is known.
tRiDialog::tRiDialog(tWindow* parent, int32_t relationId, tDataModel* model)
    : tDialog(tRect{26, 46, 251, 229}, parent), model_(model), relationId_(relationId) {
  SetHelpTopic(kHelpTopic);
  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto bind = [&](tButton* button, const char* text, tHandler handler) {
    button->SetText(text);
    button->SetHandler(this, handler, 0);
  };

  // These units serve twice: they place the group box, and InGroup adds them to each member's own
  // offset. Moving the group therefore takes one change here.
  const tRect implementationUnits{7, 7, 236, 28};
  auto* implementationGroup = new tGroupBox(DialogUnitsRectToArea(implementationUnits), this);
  implementationGroup->SetText("Implementation");
  const struct {
    int32_t x;
    int32_t width;
    const char* text;
  } implementationButtons[kImplementationCount] = {
      {7, 60, "Model Default"}, {76, 61, "Declarative RI"}, {146, 40, "Triggers"}, {196, 32, "None"}};
  // The table's order has to match tImplementation, since the same index later stands for
  // kModelDefault, kDeclarativeRi, kTriggerRi and kNone.
  for (int32_t which = 0; which < kImplementationCount; ++which) {
    const auto& button = implementationButtons[which];
    implementation_[which] =
        new tRadioButton(InGroup(implementationUnits, button.x, 11, button.width, 10), implementationGroup);
    bind(implementation_[which], button.text, make_handler(&tRiDialog::OnImplementation));
  }

  eventList_ = new tListBox(tRect{0, 0, 10, 10}, this, false, true, false, true);
  header_ = new tHeaderList(area(7, 42, 236, 55), this, eventList_, nullptr);
  // The columns follow the tab-separated parts that GetLineText makes; the last one, D, receives
  // the "*". A column added here needs a part added there.
  header_->AddColumn("Event", 14);
  header_->AddColumn("Action", 13);
  header_->AddColumn("Template", 24);
  header_->AddColumn("D", 30);
  header_->SyncColumns(false);
  header_->Show();
  eventList_->SetHandlers(this, make_handler(&tRiDialog::OnEventSelected), nullptr, 0);

  const tRect actionUnits{7, 101, 236, 42};
  auto* actionGroup = new tGroupBox(DialogUnitsRectToArea(actionUnits), this);
  actionGroup->SetText("Action");
  // Kept in the order of kActionLetters, which turns an index into a rule letter: index 3 is
  // Cascade here and 'C' there.
  const struct {
    int32_t x;
    int32_t y;
    int32_t width;
    const char* text;
  } actionButtons[6] = {{7, 11, 47, "Restrict"}, {94, 11, 47, "Set Null"},    {180, 11, 47, "None"},
                        {7, 25, 49, "Cascade"},  {94, 25, 51, "Set Default"}, {180, 25, 51, "No Change"}};
  for (int32_t index = 0; index < 6; ++index) {
    const auto& button = actionButtons[index];
    actions_[index] =
        new tRadioButton(InGroup(actionUnits, button.x, button.y, button.width, 10), actionGroup);
    bind(actions_[index], button.text, make_handler(&tRiDialog::OnActionClicked));
  }

  const tRect templateUnits{7, 147, 236, 54};
  auto* templateGroup = new tGroupBox(DialogUnitsRectToArea(templateUnits), this);
  templateGroup->SetText("Template");
  templateBox_ = new tComboBox(InGroup(templateUnits, 7, 13, 165, 10 + 5 * 8), templateGroup, true);
  templateBox_->dropDownCount = 8;
  templateBox_->SetHandlers(this, make_handler(&tRiDialog::OnTemplateSelected), nullptr, 0);
  auto push = [&](int32_t x, int32_t y, const char* text, tHandler handler) {
    auto* button = new tPushButton(InGroup(templateUnits, x, y, 50, 14), templateGroup);
    bind(button, text, handler);
    return button;
  };
  useDefault_ = push(179, 12, "Use Default", make_handler(&tRiDialog::OnUseDefault));
  newButton_ = push(7, 32, "New...", make_handler(&tRiDialog::OnNewTemplate));
  renameButton_ = push(64, 32, "Rename...", make_handler(&tRiDialog::OnRenameTemplate));
  codeButton_ = push(122, 32, "Code...", make_handler(&tRiDialog::OnTemplateCode));
  deleteButton_ = push(179, 32, "Delete", make_handler(&tRiDialog::OnDeleteTemplate));

  auto* close = new tPushButton(area(140, 208, 50, 14), this);
  bind(close, "Close", make_handler(&tRiDialog::OnCloseButton));
  close->SetDefault(true);
  bind(new tPushButton(area(194, 208, 50, 14), this), "&Help", make_handler(&tRiDialog::OnHelp));

  if (model_) relation_.Reset(new_relation_by_id(model_.Get(), relationId));
  CenterInParent();
  // The lock before the lists are filled, so that the template buttons know it from the start.
  lock_ = std::make_unique<tTemplateTableLock>(tTemplateTableLock::kTriggerElements);
  writable_ = lock_->IsWritable();
  // Without a relationship the window has its controls but no event lines. SelectEvent,
  // ApplyAction and WriteChanges test relation_ themselves and do nothing.
  if (!relation_) return;

  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  // The two defaults exclude each other, with FRGN_CODE winning when both settings are on. With
  // both off, Model Default means no integrity at all.
  declareDefault_ = settings != nullptr && settings->IsFrgnCode();
  triggerDefault_ = settings != nullptr && settings->IsTrigCode() && !declareDefault_;
  tDbmsesDescr* systems = model_->GetDbmsesDescr();
  tRef<tDbmsDescr> system(
      systems != nullptr && settings != nullptr ? systems->GetDbmsDescr(settings->GetDbms()) : nullptr);
  // An unknown system counts as having the flag, so the None action is then unavailable for a
  // parent event under a declared key.
  restrictFlag_ = !system || system->FlagUnlessF("A_RESTRICT");

  tDescriptor* row = relation_->GetComponent(0);
  for (int32_t kind = 0; kind < 4; ++kind) {
    rules_[kind] = field_letter(row, kEvents[kind].ruleField);
    templates_[kind] = field_long(row, kEvents[kind].templateField);
  }
  // Has to come before the list is filled, or a line would be made for a template that no longer
  // exists.
  ResetMissingTemplates();

  tRadioButton* checked = nullptr;
  // 'N' covers two buttons, and IsRiTrigger tells them apart. Any other letter checks none of
  // them, leaving lastImplementation_ null so that the first click on any button takes effect.
  switch (field_letter(row, "DECLARE_FK")) {
    case 'D':
      checked = implementation_[kModelDefault];
      break;
    case 'Y':
      checked = implementation_[kDeclarativeRi];
      break;
    case 'N':
      checked = implementation_[relation_->IsRiTrigger() ? kTriggerRi : kNone];
      break;
    default:
      break;
  }
  CheckImplementationButton(checked);
  lastImplementation_ = checked;

  // Mended: the forced rules and the dropped template choices stay in the dialog's copy until
  // the user changes something, so that opening and closing the dialog changes no relationship.
  lastMode_ = GetImplementationMode();
  // Saving comes first because forcing overwrites rules_. The list is still empty at this point,
  // so the line refreshes inside ForceDeclarableRules do nothing, and the lines added below
  // already show the forced letters.
  if (lastMode_ == kDeclarative) {
    SaveRules();
    ForceDeclarableRules();
  }
  // The flag keeps the first selection from reaching SelectEvent through OnEventSelected; it is
  // called once, explicitly, when all four lines are there.
  syncing_ = true;
  for (int32_t line = 1; line <= 4; ++line) eventList_->AddString(GetLineText(line));
  eventList_->SetSelection(1);
  syncing_ = false;
  SelectEvent(true);

  // The entities serve only the caption. If one is not found its title is left out, giving a text
  // such as "name (->child)", and the dialog still opens.
  tRef<tEntityDescr> parentEntity(new_entity_by_id(model_.Get(), relation_->GetParentId()));
  tRef<tEntityDescr> childEntity(new_entity_by_id(model_.Get(), relation_->GetChildId()));
  last_error().Take();
  tString caption = relation_->GetTitle();
  caption += " (";
  if (parentEntity) caption += parentEntity->GetTitle();
  caption += "->";
  if (childEntity) caption += childEntity->GetTitle();
  caption += ")";
  SetText(writable_ ? tTmpStr(caption) : read_only_caption(caption));
  EnableTemplateButtons();
  eventList_->SetFocus();
}

void tRiDialog::Cleanup() {
  lock_.reset();
  tDialog::Cleanup();
}

// Cleanup may have dropped the lock already; resetting an empty unique_ptr does nothing. The
// relationship is released by hand because members are destroyed only after this body, which would
// be too late for ApplyChanges.
tRiDialog::~tRiDialog() {
  lock_.reset();
  // The relationship's own change notice joins the queue before the agent applies it.
  relation_.Reset(nullptr);
  if (model_ && model_->GetAgent() != nullptr) model_->GetAgent()->ApplyChanges();
}

// Adds the offsets in dialog units, converts the sum, then takes off the converted origin of the
// box. "Declarative RI", at 76, 11 in a group at 7, 7, is thus converted from 83, 18.
tRect tRiDialog::InGroup(const tRect& group, int32_t x, int32_t y, int32_t width, int32_t height) {
  // A group box places its members relative to itself.
  tRect placed = DialogUnitsToArea(group.x + x, group.y + y, width, height);
  const tRect box = DialogUnitsRectToArea(group);
  placed.x -= box.x;
  placed.y -= box.y;
  return placed;
}

// Null for a letter without a button, such as the blank that rules_ starts with, so a caller
// passing a stored rule must test the result. 'I' is in the table and can be asked for directly.
tRadioButton* tRiDialog::GetActionButton(char letter) const {
  for (int32_t index = 0; index < 6; ++index)
    if (kActionLetters[index] == letter) return actions_[index];
  return nullptr;
}

// ---- Modes

int32_t tRiDialog::GetImplementationMode() {
  // Model Default has no mode of its own. Where the model declares its keys, it and Declarative RI
  // give the same mode, and switching between them leaves the saved rules alone.
  if (implementation_[kModelDefault]->GetCheck())
    return declareDefault_ ? kDeclarative : triggerDefault_ ? kTriggers : kNoIntegrity;
  if (implementation_[kDeclarativeRi]->GetCheck()) return kDeclarative;
  if (implementation_[kTriggerRi]->GetCheck()) return kTriggers;
  if (implementation_[kNone]->GetCheck()) return kNoIntegrity;
  // Reached when no button is checked. IsDeclarativeMode and IsTriggerMode are then both false, so
  // the copy's rules are forced as for a declared key while the action and template controls stay
  // disabled.
  return kDeclarative;
}

bool tRiDialog::IsDeclarativeMode() {
  return implementation_[kDeclarativeRi]->GetCheck() ||
         (implementation_[kModelDefault]->GetCheck() && declareDefault_);
}

bool tRiDialog::IsTriggerMode() {
  return implementation_[kTriggerRi]->GetCheck() ||
         (implementation_[kModelDefault]->GetCheck() && triggerDefault_);
}

bool tRiDialog::CanDeclare(int32_t kind, char rule) {
  // The element's DECLARATIV alone: no letter counts as declarable without its element.
  const bool declarable = model_->IsDeclarativeRule(kind, rule, false);
  last_error().Take();
  return declarable;
}

// Copies the letters only; forcing the rules leaves the template choices as they are.
void tRiDialog::SaveRules() {
  std::copy(std::begin(rules_), std::end(rules_), std::begin(remembered_));
}

// Changes only the copy: the caller has to refresh the lines and write the record. A rule picked
// during declarative mode survives, because ApplyAction puts it into remembered_ as well.
void tRiDialog::RestoreRules() {
  std::copy(std::begin(remembered_), std::end(remembered_), std::begin(rules_));
}

// A parent event keeps a rule the system can declare; a child event can keep only 'R'. So an
// insert rule of 'I' becomes 'R', and a delete rule of 'C' does so only when CanDeclare refuses
// it.
void tRiDialog::ForceDeclarableRules() {
  for (int32_t line = 1; line <= 4; ++line) {
    const int32_t kind = kLineKinds[line - 1];
    const char rule = rules_[kind];
    const bool keep = is_parent_event(kind) ? CanDeclare(kind, rule) : rule == 'R';
    // 'R' is left alone even where CanDeclare refuses it, since it is the letter everything else
    // is forced to.
    if (keep || rule == 'R') continue;
    rules_[kind] = 'R';
    RefreshEventLine(line);
  }
}

void tRiDialog::ResetMissingTemplates() {
  for (int32_t& choice : templates_) {
    // Zero and -1 are not identifiers but the current template and <None>, so they are not looked
    // up. A choice reset to 0 falls back to the element's current template.
    if (choice <= 0) continue;
    tRef<tDescriptor> used(model_->GetTrigTemplateById(choice));
    if (!used) choice = 0;
  }
  last_error().Take();
}

bool tRiDialog::OnImplementation(tClassX* sender, int32_t) {
  auto* clicked = dynamic_cast<tRadioButton*>(sender);
  // A click on the button already in force stops here, so it neither rewrites the record nor
  // touches the saved rules.
  if (syncing_ || clicked == nullptr || !relation_ || clicked == lastImplementation_) return true;
  if (clicked == implementation_[kModelDefault])
    WriteImplementation('D', 'D');
  else if (clicked == implementation_[kDeclarativeRi])
    WriteImplementation('Y', 'N');
  else if (clicked == implementation_[kTriggerRi])
    WriteImplementation('N', 'Y');
  else
    WriteImplementation('N', 'N');
  // Compared with lastMode_, which still holds the mode before the click; that is why both "last"
  // fields are updated only after the rules are settled.
  const int32_t mode = GetImplementationMode();
  if (mode == kDeclarative) {
    // Mended: the rules are saved on entering declarative mode only; saving them again when
    // one declarative button follows another would put the forced letters in place of the
    // user's, and leaving declarative mode could not bring those back.
    if (lastMode_ != kDeclarative) SaveRules();
    ForceDeclarableRules();
  } else if (lastMode_ == kDeclarative) {
    RestoreRules();
    for (int32_t line = 1; line <= 4; ++line) RefreshEventLine(line);
  }
  // SelectEvent checks the action button for the new rule, so ApplyAction normally finds nothing
  // to change. A letter without a button is the exception: None is checked for it, and ApplyAction
  // then makes the rule 'I'. WriteChanges afterwards carries over whatever still differs in the
  // other events.
  SelectEvent(true);
  ApplyAction();
  WriteChanges();
  lastImplementation_ = clicked;
  lastMode_ = mode;
  EnableTemplateButtons();
  return true;
}

// The two letters form one setting and are flushed together: 'N' with 'Y' is triggers, 'N' with
// 'N' is none, while 'D' and 'Y' in DECLARE_FK tell the other two modes by themselves.
void tRiDialog::WriteImplementation(char declareFk, char riTrigger) {
  relation_->PutField(letter_text(declareFk), relation_->Field("DECLARE_FK"));
  relation_->PutField(letter_text(riTrigger), relation_->Field("RI_TRIGGER"));
  relation_->GetComponent(0)->Flush();
}

// Compares all four events with the record, not just the selected one, so the first real change
// also stores rules forced and choices dropped when the dialog opened.
bool tRiDialog::WriteChanges() {
  if (!relation_) return false;
  tDescriptor* row = relation_->GetComponent(0);
  bool wrote = false;
  for (int32_t kind = 0; kind < 4; ++kind) {
    const tRiEventFields& event = kEvents[kind];
    if (field_letter(row, event.ruleField) != rules_[kind]) {
      relation_->PutField(letter_text(rules_[kind]), relation_->Field(event.ruleField));
      wrote = true;
    }
    if (field_long(row, event.templateField) != templates_[kind]) {
      relation_->PutFieldLong(templates_[kind], relation_->Field(event.templateField));
      wrote = true;
    }
  }
  if (!wrote) return false;
  // The row is flushed before the agent is told, so that the notice follows a finished write.
  row->Flush();
  if (tDataModelAgent* agent = model_->GetAgent()) agent->OnRelationChanged(relationId_);
  return true;
}

// ---- Events and actions

int32_t tRiDialog::SelectedKind() {
  const int32_t line = eventList_ != nullptr ? eventList_->GetSelection() : 0;
  return line >= 1 && line <= 4 ? kLineKinds[line - 1] : -1;
}

// The kind and the rule together pick the element, so a changed rule also changes which templates
// apply. Both outputs are cleared first, so that a missing element leaves zeros instead of an
// earlier event's templates.
int32_t tRiDialog::ElementOf(int32_t kind, char rule, int32_t* defaultTemplate, int32_t* currentTemplate) {
  *defaultTemplate = 0;
  *currentTemplate = 0;
  auto* elements = static_cast<tTriggersDescr*>(model_->GetTriggersDescr());
  const int32_t elementId = elements != nullptr ? elements->GetRiElementId(kind, rule) : -1;
  tRef<tTriggerDescr> element(
      elementId > 0 ? static_cast<tTriggerDescr*>(model_->GetTriggerElementById(elementId)) : nullptr);
  last_error().Take();
  if (!element) return 0;
  *defaultTemplate = element->GetDefTemplateId();
  *currentTemplate = element->GetCurTemplateId();
  return elementId;
}

tTmpStr tRiDialog::GetLineText(int32_t line) {
  if (line < 1 || line > 4 || !relation_) return tTmpStr("");
  const int32_t kind = kLineKinds[line - 1];
  int32_t defaultTemplate = 0;
  int32_t currentTemplate = 0;
  const int32_t element = ElementOf(kind, rules_[kind], &defaultTemplate, &currentTemplate);
  // With a current template of 12, a choice of 0 gives 12 and a "*", a choice of 15 gives 15
  // without one, and a choice of -1 leaves both the name and the mark blank.
  const int32_t inUse = TemplateInUse(templates_[kind], currentTemplate);
  tString text = tResStr(tResID(kEvents[kind].text));
  text += "\t";
  text += tDataModel::GetRiRuleText(rules_[kind]);
  text += "\t";
  if (inUse > 0) {
    tRef<tDescriptor> used(model_->GetTrigTemplateById(inUse));
    if (used) text += field_text(used.Get(), "NAME");
    last_error().Take();
  }
  text += "\t";
  // The element test matters when there is none: both numbers are then 0 for a choice of 0, and
  // the line would otherwise be marked.
  if (element > 0 && inUse == currentTemplate) text += "*";
  return text;
}

// Replaces the line by deleting and inserting it, which can disturb the selection, so that is
// noted and put back. The old state of syncing_ is restored instead of cleared, because a caller
// may have raised it already.
void tRiDialog::RefreshEventLine(int32_t line) {
  if (eventList_ == nullptr || line < 1 || line > eventList_->GetCount()) return;
  const bool wasSyncing = syncing_;
  syncing_ = true;
  const int32_t selected = eventList_->GetSelection();
  eventList_->DeleteItem(line);
  eventList_->AddString(GetLineText(line), line);
  if (selected > 0) eventList_->SetSelection(selected);
  syncing_ = wasSyncing;
}

void tRiDialog::RefreshSelectedLine() {
  RefreshEventLine(eventList_->GetSelection());
}

bool tRiDialog::OnEventSelected(tClassX*, int32_t) {
  if (!syncing_) SelectEvent(true);
  return true;
}

// The element and its templates must be set before FillTemplates, which lists by elementId_ and
// selects templateInUse_. ApplyAction passes false, as the button the user has just clicked
// already shows the rule.
void tRiDialog::SelectEvent(bool showRule) {
  const int32_t kind = SelectedKind();
  if (kind < 0 || !relation_) return;
  elementId_ = ElementOf(kind, rules_[kind], &defaultTemplate_, &currentTemplate_);
  templateInUse_ = TemplateInUse(templates_[kind], currentTemplate_);
  FillTemplates();
  if (showRule) {
    CheckActionButton(rules_[kind]);
    EnableActions();
  }
}

void tRiDialog::CheckActionButton(char rule) {
  tRadioButton* button = GetActionButton(rule);
  // A letter without a button is shown as None; rules_ itself is not changed here.
  if (button == nullptr || rule == 'I') button = GetActionButton('I');
  syncing_ = true;
  button->SetCheck(true);
  syncing_ = false;
}

// Sets each button explicitly, so a null argument unchecks them all.
void tRiDialog::CheckImplementationButton(tRadioButton* button) {
  syncing_ = true;
  for (tRadioButton* each : implementation_) each->SetCheck(each == button);
  syncing_ = false;
}

char tRiDialog::CheckedActionLetter() {
  for (int32_t index = 0; index < 6; ++index)
    if (actions_[index]->GetCheck()) return kActionLetters[index];
  return 'I';
}

// Restrict is available in both working modes and nothing is without one. The other letters depend
// on the event and on whether the key is declared.
void tRiDialog::EnableActions() {
  const int32_t kind = SelectedKind();
  const bool declarative = IsDeclarativeMode();
  const bool active = kind >= 0 && (declarative || IsTriggerMode());
  for (int32_t index = 0; index < 6; ++index) {
    const char letter = kActionLetters[index];
    bool enabled = active;
    if (active) {
      switch (letter) {
        case 'R':
          break;
        case 'N':
        case 'C':
        case 'D':
          // Triggers can carry these rules for any parent event; a declared key needs the system
          // to support the exact rule for that event.
          enabled = is_parent_event(kind) && (!declarative || CanDeclare(kind, letter));
          break;
        case 'G':
          // No Change is offered only for the child's update, and only when triggers do the work.
          enabled = kind == kUpdateChild && !declarative;
          break;
        default:  // 'I'
          // For a delete under a declared key, None is disabled while restrictFlag_ is set and
          // enabled while it is not. Child events offer it under triggers alone.
          enabled = is_parent_event(kind) ? !(declarative && restrictFlag_) : !declarative;
          break;
      }
    }
    actions_[index]->Enable(enabled);
  }
}

bool tRiDialog::OnActionClicked(tClassX*, int32_t) {
  if (syncing_) return true;
  ApplyAction();
  EnableTemplateButtons();
  return true;
}

void tRiDialog::ApplyAction() {
  const int32_t kind = SelectedKind();
  if (kind < 0 || !relation_) return;
  const char letter = CheckedActionLetter();
  // Leaving early on the same letter also protects the event's template choice, which is cleared
  // below.
  if (letter == rules_[kind]) return;
  rules_[kind] = letter;
  // The old choice belonged to the element of the former rule; 0 selects the current template of
  // the new one.
  templates_[kind] = 0;
  // Without this, leaving declarative mode would restore the older letter over the user's pick.
  remembered_[kind] = letter;
  WriteChanges();
  RefreshSelectedLine();
  SelectEvent(false);
}

// ---- Templates

bool tRiDialog::IsUserTemplate(int32_t templateId) const {
  // Judged against the cached templates of the selected event, so SelectEvent must have run for
  // that event first.
  return templateId != defaultTemplate_ && templateId != currentTemplate_;
}

// The box answers where it placed the name, and the identifier goes to the same place: position 3
// means index 2. A name it did not take adds no identifier either, which keeps the two lists in
// step.
void tRiDialog::AddEntry(const tStr& name, int32_t id) {
  const int32_t position = templateBox_->AddString(name);
  if (position <= 0) return;
  entryIds_.insert(entryIds_.begin() + std::min<std::size_t>(position - 1, entryIds_.size()), id);
}

void tRiDialog::SelectEntryOf(int32_t templateId) {
  const auto found = std::find(entryIds_.begin(), entryIds_.end(), templateId);
  const bool wasSyncing = syncing_;
  syncing_ = true;
  templateBox_->SetSelection(found != entryIds_.end() ? static_cast<int32_t>(found - entryIds_.begin()) + 1
                                                      : 1);
  syncing_ = wasSyncing;
}

// Zero means that no entry is selected, while <None> answers -1. Callers therefore test for
// non-zero to accept any entry and for greater than zero to demand a real template.
int32_t tRiDialog::SelectedEntryId() {
  const int32_t position = templateBox_ != nullptr ? templateBox_->GetSelection() : 0;
  return position >= 1 && position <= static_cast<int32_t>(entryIds_.size()) ? entryIds_[position - 1] : 0;
}

void tRiDialog::FillTemplates() {
  const bool wasSyncing = syncing_;
  syncing_ = true;
  templateBox_->Clear();
  entryIds_.clear();
  AddEntry(tString("<").Concat(tResStr(tResID(kNoneText))).Concat(">"), -1);
  // An event without an element lists only <None>.
  if (elementId_ > 0) {
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), elementId_));
    for (int32_t record = templates->First(); record > 0; record = templates->Skip(record, 1)) {
      tRef<tTrigTemplateDescr> row(static_cast<tTrigTemplateDescr*>(templates->GetItem(record)));
      if (row) AddEntry(row->GetName(), row->GetId());
    }
    last_error().Take();
  }
  SelectEntryOf(templateInUse_);
  syncing_ = wasSyncing;
  EnableTemplateButtons();
}

void tRiDialog::EnableTemplateButtons() {
  if (templateBox_ == nullptr) return;
  const bool active = relation_ && (IsDeclarativeMode() || IsTriggerMode());
  templateBox_->Enable(active);
  const int32_t kind = SelectedKind();
  // A None action switches off the template buttons, though the box itself stays enabled as long
  // as the mode is active.
  const bool buttons = active && kind >= 0 && !GetActionButton('I')->GetCheck();
  const int32_t entry = SelectedEntryId();
  const bool userEntry = entry > 0 && IsUserTemplate(entry);
  useDefault_->Enable(buttons && templates_[kind] != 0);
  // Mended: an event whose rule has no element has no template set a new template could join.
  newButton_->Enable(buttons && entry != 0 && writable_ && elementId_ > 0);
  // Needs neither the lock nor a user template, because OnTemplateCode opens the window read-only
  // in those cases.
  codeButton_->Enable(buttons && entry > 0);
  renameButton_->Enable(buttons && userEntry && writable_);
  deleteButton_->Enable(buttons && userEntry && writable_);
}

bool tRiDialog::OnTemplateSelected(tClassX*, int32_t) {
  if (!syncing_) ApplyTemplate();
  return true;
}

void tRiDialog::ApplyTemplate() {
  const int32_t kind = SelectedKind();
  const int32_t id = SelectedEntryId();
  if (kind >= 0 && id != 0 && id != templates_[kind]) {
    // The current template is stored as 0, so the event follows the element if its current
    // template changes later. With 12 current, picking 12 stores 0, picking 15 stores 15, and
    // picking <None> stores -1.
    const int32_t choice = id == currentTemplate_ ? 0 : id;
    templateInUse_ = id;
    // Picking the current template while the default stands is no change.
    if (choice != templates_[kind]) {
      templates_[kind] = choice;
      WriteChanges();
    }
    RefreshSelectedLine();
  }
  EnableTemplateButtons();
}

bool tRiDialog::OnUseDefault(tClassX*, int32_t) {
  const int32_t kind = SelectedKind();
  if (kind >= 0 && templates_[kind] != 0) {
    // The default meant here is a choice of 0, hence the element's current template, not
    // defaultTemplate_.
    templateInUse_ = currentTemplate_;
    templates_[kind] = 0;
    WriteChanges();
    RefreshSelectedLine();
    SelectEntryOf(templateInUse_);
  }
  EnableTemplateButtons();
  return true;
}

bool tRiDialog::OnNewTemplate(tClassX*, int32_t) {
  // A read-only dialog writes nothing into the template table, whatever reaches this handler.
  if (!writable_ || SelectedKind() < 0 || elementId_ <= 0) return true;
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), elementId_));
  // The new template begins as a copy of the selected one, or of the element's first when nothing
  // is selected. With <None> selected it begins empty.
  int32_t startFrom = SelectedEntryId();
  if (startFrom == 0) startFrom = templates->GetFirstId();
  tString code;
  if (startFrom > 0) {
    tRef<tDescriptor> source(model_->GetTrigTemplateById(startFrom));
    code = stored_field_text(source.Get(), "TEMPLATE");
  }
  last_error().Take();
  tString name;
  const bool named =
      prompt_template_name(this, tResStr(tResID(kNewTemplateText)), name,
                           [&templates](const tStr& typed) { return templates->HasName(typed); });
  if (named) {
    // The row is appended only after a name has been accepted, so a cancelled prompt leaves no
    // nameless row.
    const int32_t record = templates->Append();
    if (record > 0) {
      tRef<tTrigTemplateDescr> row(static_cast<tTrigTemplateDescr*>(templates->GetItem(record)));
      row->SetName(name);
      row->SetTemplate(code);
      row->Flush();
      const int32_t id = row->GetId();
      AddEntry(name, id);
      // SelectEntryOf works under syncing_, so the selection notice does nothing; ApplyTemplate is
      // called by hand to make the new template the event's choice.
      SelectEntryOf(id);
      ApplyTemplate();
    }
    last_error().Take();
  }
  EnableTemplateButtons();
  return true;
}

bool tRiDialog::OnRenameTemplate(tClassX*, int32_t) {
  const int32_t position = templateBox_->GetSelection();
  const int32_t id = SelectedEntryId();
  // The handler repeats the conditions that enable its button, so that a standard template is not
  // renamed however the call arrives.
  if (!writable_ || SelectedKind() < 0 || id <= 0 || !IsUserTemplate(id)) return true;
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model_.Get(), elementId_));
  tString name = tString(templateBox_->GetItemText(position)).Trim();
  if (!prompt_template_name(this, tResStr(tResID(kRenameText)), name,
                            [&templates](const tStr& typed) { return templates->HasName(typed); }))
    return true;
  tRef<tTrigTemplateDescr> row(static_cast<tTrigTemplateDescr*>(model_->GetTrigTemplateById(id)));
  if (row && row->SetName(name)) {
    row->Flush();
    // A new name may sort elsewhere, so the entry is removed and added again. Its identifier must
    // go at the same step, at index position - 1, or later entries would answer the wrong
    // template.
    syncing_ = true;
    templateBox_->DeleteItem(position);
    entryIds_.erase(entryIds_.begin() + position - 1);
    AddEntry(name, id);
    syncing_ = false;
    SelectEntryOf(id);
    // The events list shows the name only of the template in use, so renaming another one needs no
    // refresh of the line.
    if (id == templateInUse_) RefreshSelectedLine();
  }
  last_error().Take();
  EnableTemplateButtons();
  return true;
}

bool tRiDialog::OnDeleteTemplate(tClassX*, int32_t) {
  const int32_t position = templateBox_->GetSelection();
  const int32_t id = SelectedEntryId();
  const int32_t kind = SelectedKind();
  if (!writable_ || kind < 0 || id <= 0 || !IsUserTemplate(id)) return true;
  if (!confirm_template_delete(tString(tString(templateBox_->GetItemText(position)).Trim()))) return true;
  tTableDescr* all = model_->GetTrigTemplatesDescr();
  // The row is fetched only for its record number, and the reference is released before the table
  // deletes that record.
  tRef<tDescriptor> found(model_->GetTrigTemplateById(id));
  auto* row = dynamic_cast<tRecordDescr*>(found.Get());
  const int32_t record = row != nullptr ? row->Record() : 0;
  found.Reset(nullptr);
  if (all != nullptr && record > 0 && all->DeleteAt(record)) {
    syncing_ = true;
    templateBox_->DeleteItem(position);
    entryIds_.erase(entryIds_.begin() + position - 1);
    templateBox_->SetSelection(1);
    syncing_ = false;
    // Deleting the template in use sends the event back to its element's current template, so the
    // element is asked for again and the line and the box are brought up to date.
    if (id == templateInUse_) {
      // The table's delete cleared every relationship's choice of the template, this one's too.
      templates_[kind] = 0;
      elementId_ = ElementOf(kind, rules_[kind], &defaultTemplate_, &currentTemplate_);
      templateInUse_ = currentTemplate_;
      RefreshSelectedLine();
      SelectEntryOf(templateInUse_);
    }
  }
  last_error().Take();
  EnableTemplateButtons();
  return true;
}

bool tRiDialog::OnTemplateCode(tClassX*, int32_t) {
  const int32_t id = SelectedEntryId();
  if (id <= 0) return true;
  tRef<tTrigTemplateDescr> row(static_cast<tTrigTemplateDescr*>(model_->GetTrigTemplateById(id)));
  last_error().Take();
  if (!row) return true;
  tTemplateCodeRequest request;
  request.model = model_.Get();
  request.templateName = row->GetName();
  request.code = stored_field_text(row.Get(), "TEMPLATE");
  request.contextObject = relationId_;
  request.areaSetting = kCodeWindowArea;
  // Standard templates can be looked at but not changed, and without the lock no template can be.
  request.readOnly = !(writable_ && IsUserTemplate(id));
  request.writeAfterEscape = true;
  // The window's Preview runs the template for this relationship.
  model_->CurrentObject = relationId_;
  const tTemplateCodeResult result = run_template_code_window(request);
  // The window only hands back text; it is stored here, and flushed only if the row accepted it.
  if (result.write && row->SetTemplate(result.text)) row->Flush();
  last_error().Take();
  return true;
}

bool tRiDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tRiDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

// ---- The command's runner

int32_t run_ri_dialog(tWindow* parent, tDataModel* model, int32_t relationId) {
  if (model == nullptr) return 0;
  {
    // Checks that the relationship exists before any window is built. The scope releases this
    // reference first, and the dialog then takes its own.
    tRef<tRelationDescr> relation(new_relation_by_id(model, relationId));
    last_error().Take();
    if (!relation) return 0;
  }
  tRef<tRiDialog> dialog(new tRiDialog(parent, relationId, model));
  const int32_t result = dialog->Execute(false);
  // Ends the window while the dialog object is still held; the reference goes at the return, after
  // the result has been taken.
  dialog->Kill();
  return result;
}

void install_ri_dialog() {
  // Only stores the function, so calling this again changes nothing.
  ri_dialog_runner() = run_ri_dialog;
}
