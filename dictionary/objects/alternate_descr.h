#pragma once
// tAlternatesDescr and tAlternateDescr: the alternate keys of a model's entities (table DDAK),
// whose columns are a list of field identifiers and whose unique names also respect the
// constraint names where the DBMS makes alternate keys constraints.

#include <cstdint>

#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/object_table.h"

class tDataModel;

// One alternate key: its DDAK row and its entity. Made by tAlternatesDescr::GetItem; the caller
// owns it.
class tAlternateDescr : public tEntityChildDescr {
 public:
  static constexpr int32_t kClassId = 200020043;

  tAlternateDescr(tDataModel* model, int32_t record);
  int32_t ClassId() const override { return kClassId; }

  bool IsCluster();
  tTmpStr GetColList();  // trimmed, as stored: "12|34|"
  // The names of the listed fields that exist, in list order, joined by " , ".
  tTmpStr GetColumnNames();

 protected:
  void OnNameWritten(const tStr& name) override;
};

// The alternate keys of one entity (key I_ENTITY, tag DDAKENT), or all of the model in
// identifier order (tag DDAKID) for entity 0.
class tAlternatesDescr : public tObjectTableDescr {
 public:
  static constexpr int32_t kClassId = 200020044;

  tAlternatesDescr(tDataModel* model, int32_t entityId);
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;  // identifier of kind 14; no new-record defaults
  tDescriptor* GetItem(int32_t record) override;

  // Takes the field's whole item out of every key's COL_LIST that holds it.
  void RemoveFieldFromKeys(int32_t fieldId);
  // A name that is free among the keys, or, where the model's DBMS makes alternate keys
  // constraints, free as a constraint name; the DBMS argument gives the maximum length.
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);
};

// The text of a delimited list without the whole item that equals the item text; the list as it
// was when it holds no such item. Items are delimited by the list's last character.
tTmpStr remove_list_item(const tStr& list, const tStr& item, bool& removed);
