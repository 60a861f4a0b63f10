#pragma once
// tEntTriggersDescr and tEntTriggerDescr: the triggers of a model's entities (table DDTRG), with
// the automatic triggers made for an entity.

#include <cstdint>

#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/object_table.h"

class tDataModel;

// One trigger: its DDTRG row and its entity. Made by tEntTriggersDescr::GetItem; the caller owns
// it.
class tEntTriggerDescr : public tEntityChildDescr {
 public:
  tEntTriggerDescr(tDataModel* model, int32_t record);

  int32_t GetTemplateId();
  tTmpStr GetEvent();
  char GetAction();  // a blank when ACTION is empty
  bool IsAutoTrigger();
  // The named trigger template's text when it exists, else the trigger's own TEMPLATE; trimmed.
  tTmpStr GetTemplateText();

 protected:
  void OnNameWritten(const tStr& name) override;
};

// The triggers of one entity (key I_ENTITY, tag DDTRGENT), or all triggers of the model in
// identifier order (tag DDTRGID) for entity 0. Names are sought within the entity, or over the
// model on DDTRGNAM.
class tEntTriggersDescr : public tObjectTableDescr {
 public:
  static constexpr int32_t kClassId = 200020045;

  tEntTriggersDescr(tDataModel* model, int32_t entityId);
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;  // identifier of kind 15, new-record defaults
  tDescriptor* GetItem(int32_t record) override;

  // Adds a trigger for the event, named "T_<event>_<entity name>"; with onlyMissing nothing is
  // done when an automatic trigger of that event exists already.
  void AddAutoTrigger(const tStr& event, bool automatic, bool onlyMissing);
  // The six before-and-after events, or the three plain ones.
  void AddAutoTriggers(bool beforeAndAfter, bool onlyMissing);
  // The first automatic trigger of the event (new; the caller owns it); null when none, and
  // always on a set that is not limited to one entity.
  tEntTriggerDescr* FindAutoTrigger(const tStr& event);
};
