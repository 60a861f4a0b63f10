#pragma once
// Helpers of the dictionary objects that belong to an entity or a view (triggers, alternate
// keys, constraints, views, view columns, data object types) beside the shared pattern of the
// object tables: the entity component of their composites and the meta records of its fields,
// the name seek that passes a set's parent key by, the warnings of refused names, the delete that
// tells the diagram agent, and the deletion loops that always end.

#include <cstdint>
#include <functional>

#include "dictionary/core/ref_descr.h"
#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tErdAgent;
class tTableDescr;

// The record classes of the objects that belong to one entity: a composite of the object's own
// row (component 0, no label) and its entity (component 1, label "Entity->"). Holds its model by
// counted reference and reads the row at its record number on every access. A write of the
// object's own NAME is told to the tree panes through OnNameWritten.
class tEntityChildDescr : public tRefDescr {
 public:
  // The model's cached table object of the kind.
  using tTableOf = tTableDescr* (*)(tDataModel* model);

  ~tEntityChildDescr() override;

  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;

  int32_t GetIdentifier();
  int32_t GetEntityId();
  tTmpStr GetName();
  tTmpStr GetTitle();  // TITLE, else NAME
  tTmpStr GetPhysicalName();

  tDataModel* GetModel() const { return model_; }
  int32_t GetRecordNumber() const { return record_; }

 protected:
  tEntityChildDescr(tDataModel* model, int32_t record, const char* tableName, tTableOf tableOf);
  tDescriptor* NewComponent(int32_t n) override;
  virtual void OnNameWritten(const tStr& name) = 0;

 private:
  tDataModel* model_;  // counted reference
  int32_t record_;
  const char* tableName_;
  tTableOf tableOf_;
};

// The entity component of an entity-owned composite: the entity of the identifier, or for a
// record number of 0 or less the entity table's record object for record 0; cut down to its own
// first component. Null when there is no such entity.
tDescriptor* new_entity_component(tDataModel* model, int32_t record, int32_t entityId);

// The meta record of a composite's field handle: component 0 is a field of ownTable (null for
// field number 0), component 1 a DDENT field named with the composite's label for it; null for
// any other component and for negative handles.
tDescriptor* new_entity_child_item(tRefDescr* composite, int32_t handle, const char* ownTable);

// The name seek of the shared pattern on a tag that does not begin with the set's parent key:
// the key filter is set aside for the seek and put back.
int32_t find_object_name_unkeyed(tTableDescr* set, const char* tagName, const tStr& name,
                                 const char* nameField);

// The warning box of a catalog message formatted with the text.
void show_name_warning(uint32_t messageId, const tStr& text);

// Deletes the object's row through baseDelete, then tells the model's diagram agent (when it has
// one) the object's identifier and entity, read before the row went. The answer of baseDelete.
bool delete_entity_child(tEntityChildDescr* child, const std::function<bool()>& baseDelete,
                         void (tErdAgent::*notify)(int32_t id, int32_t entityId));

// Deletes, through the set's DeleteAt, the first row of the set that the test accepts, and scans
// again from the first row until a scan finds none. A row that cannot be deleted ends the work
// (it would be found first again). The number of rows deleted.
int32_t delete_matching_rows(tTableDescr* set, const std::function<bool(tDescriptor* row)>& accept);
// Takes the set's first row again and again through remove (which answers whether it went)
// until the set is empty. A row that stays first ends the walk, so a failed removal cannot make
// it repeat; the answer is then false.
bool remove_all_rows(tTableDescr* set, const std::function<bool(int32_t record)>& remove);
// The same through the set's DeleteAt.
bool delete_all_rows(tTableDescr* set);
