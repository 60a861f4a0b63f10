#pragma once
// The item graph a logical view is held in: one entity item per entity (or other view) the view
// can draw columns from, the relationships in which that entity is the child, the ways (join
// paths) by which the view reaches it, its fields, and the columns taken through each way.
// Everything is reference counted; the logical view owns the entity list and destroys it
// outright, which also ends the cycles between entity items and relationship items.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "model/path.h"
#include "model/path_rel_item.h"

class tDataModel;
class tDescriptor;
class tEntItem;

// One field of an entity, or one selected column of another view (then the id is the negated
// IDENTIFIER of its view-element record, and title, type, sizes, key flag and entity are empty).
class tEntityField : public tClassX {
 public:
  // A view column.
  tEntityField(int32_t id, const tStr& name, char type, int32_t length, int32_t decimals);
  // An entity field from its DDFLD record; unreadable values take the defaults below.
  explicit tEntityField(tDescriptor* field);

  bool IsViewColumn() const { return fieldId < 0; }

  int32_t fieldId = 0;
  tString fieldName;   // trimmed
  tString fieldTitle;  // the name when the title cannot be read
  char fieldType = ' ';
  int32_t fieldLen = 0;
  int32_t fieldDec = 0;
  bool isKey = false;
  int32_t fieldEntityId = 0;
};

class tEntityFieldList : public tCollectOf<tEntityField> {
 public:
  tEntityField* FindField(int32_t id);
};

// One column taken through a path item; holds a reference to its field item.
class tVFldItem : public tClassX {
 public:
  tVFldItem(tEntityField* field, int32_t elementId, bool needsNumber);
  ~tVFldItem() override;

  tEntityField* fieldItem = nullptr;  // counted
  int32_t elementId = 0;              // the DDVEL row holding the column; 0 none yet
  bool needsNumber = false;           // the stored row has no number in the list being saved
};

class tVFldList : public tCollectOf<tVFldItem> {
 public:
  tVFldItem* FindColumn(const tEntityField* field);  // that very field item
  tVFldItem* FindByFieldId(int32_t fieldId);
  void AddColumn(tEntityField* field, int32_t elementId, bool needsNumber);
  void RemoveColumn(const tEntityField* field);
};
using tVFldIter = tCollIterOf<tVFldItem>;

// A relationship of a logical view's entity item; the parent's item is not counted (the view's
// entity list owns it). Ends and child phrase stay unused.
class tViewRelItem : public tRelItem {
 public:
  tViewRelItem(tDescriptor* relation, tEntItem* parent);
  tEntItem* otherEnd = nullptr;
};

class tViewRelList : public tCollectOf<tViewRelItem> {
 public:
  tViewRelItem* FindRelation(int32_t id);
};
using tRelIter = tCollIterOf<tViewRelItem>;

// One way of reaching an entity: a stored path, or the empty path (IDENTIFIER 0) of direct use.
class tPathItem : public tClassX {
 public:
  explicit tPathItem(tPath* path);
  ~tPathItem() override;

  int32_t PathId() const { return path != nullptr ? path->identifier : 0; }

  tPath* path = nullptr;       // counted
  tViewRelList pathRelations;  // the path's relationships, its last one first
  tVFldList columns;           // the columns the view takes this way
  bool allColumns = false;     // every column of the entity (the view's ALL_FIELDS)
};

class tPathItemList : public tCollectOf<tPathItem> {
 public:
  tPathItem* FindByPathId(int32_t pathId);  // 0: the direct-use item
};
using tPathItemIter = tCollIterOf<tPathItem>;

class tEntList;

// An entity, or another view (negated IDENTIFIER), the view can draw columns from.
class tEntItem : public tClassX {
 public:
  tEntItem(tDataModel* model, int32_t id);

  bool IsView() const { return entityId < 0; }
  // Fills the fields once: of an entity its physical fields (and its logical ones when the
  // model's DBMS has virtual columns), of a view its selected columns.
  void LoadFields(tDataModel* model);
  // Once: the relationships in which this entity is the child; missing parents are appended to
  // the entity list (not loaded further), every item also to relations when given.
  void LoadRelations(tDataModel* model, tEntList* entities, tViewRelList* relations);
  void AddRelation(tDescriptor* relation, tEntItem* parent, tViewRelList* relations);

  int32_t entityId = 0;
  tString tableName;  // the entity's table name; a view's V_NAME
  tString alias;      // the entity's DBMS title (VFP: blanks as '_'); the table name when empty
  tViewRelList entityRelations;
  tPathItemList pathItems;
  tEntityFieldList fields;
  bool fieldsLoaded = false;
  bool relationsLoaded = false;
};

class tEntList : public tCollectOf<tEntItem> {
 public:
  tEntItem* FindEntity(int32_t id);
};
using tEntIter = tCollIterOf<tEntItem>;
