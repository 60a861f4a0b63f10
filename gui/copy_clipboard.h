#pragma once
// The program's model clipboard: what a copy of diagram or dictionary content left for a paste.
// It holds only references into the source model (identifiers) and the copied display styles;
// the dictionary objects are read again when the content is pasted.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

// The style holders are the diagram elements' (entity, relationship and sub-category resources);
// the clipboard keeps them counted without knowing their classes, so it sits below the diagram
// libraries that fill and read it.

// One copied entity box. Owner: the clipboard's entity list (counted).
class tEntityCopyItem : public tClassX {
 public:
  tEntityCopyItem(int32_t entity, tClassX* styles, int32_t x, int32_t y);
  ~tEntityCopyItem() override;
  tEntityCopyItem(const tEntityCopyItem&) = delete;
  tEntityCopyItem& operator=(const tEntityCopyItem&) = delete;

  int32_t entity;  // IDENTIFIER of the entity
  int32_t x;       // of the box; 0 when copied from the dictionary
  int32_t y;
  tClassX* styles;  // counted, or null: the box took the default styles
};

// One copied relationship line. Owner: the clipboard's relationship list (counted).
class tRelationCopyItem : public tClassX {
 public:
  tRelationCopyItem(int32_t relation, tClassX* styles);
  ~tRelationCopyItem() override;
  tRelationCopyItem(const tRelationCopyItem&) = delete;
  tRelationCopyItem& operator=(const tRelationCopyItem&) = delete;

  int32_t relation;  // IDENTIFIER of the relationship
  tClassX* styles;   // counted, or null
};

// One copied sub-category symbol. Owner: the clipboard's sub-category list (counted).
class tSubCategoryCopyItem : public tClassX {
 public:
  tSubCategoryCopyItem(int32_t subCategory, tClassX* styles, tClassX* lineStyles, int32_t x, int32_t y);
  ~tSubCategoryCopyItem() override;
  tSubCategoryCopyItem(const tSubCategoryCopyItem&) = delete;
  tSubCategoryCopyItem& operator=(const tSubCategoryCopyItem&) = delete;

  int32_t subCategory;  // I_SUBCAT of its relationship record
  tClassX* styles;      // the symbol's, counted, or null
  tClassX* lineStyles;  // its line's, counted, or null
  int32_t x;
  int32_t y;
};

using pEntityCopyItem_tCollect = tCollectOf<tEntityCopyItem>;
using pRelationCopyItem_tCollect = tCollectOf<tRelationCopyItem>;
using pSubCategoryCopyItem_tCollect = tCollectOf<tSubCategoryCopyItem>;

// Owner: the main frame, for the whole run. Items keep the order they were added in; the lists
// are their only holders. Clear empties the name and the lists and keeps the flag: every copy
// command sets the flag itself after Clear.
class tCopyClipboard : public tClassX {
 public:
  tCopyClipboard();
  ~tCopyClipboard() override;
  tCopyClipboard(const tCopyClipboard&) = delete;
  tCopyClipboard& operator=(const tCopyClipboard&) = delete;

  void Clear();
  // Each takes its own reference of the style holders given; the caller keeps its reference.
  void AddEntity(int32_t entity, tClassX* styles, int32_t x, int32_t y);
  void AddRelation(int32_t relation, tClassX* styles);
  void AddSubCategory(int32_t subCategory, tClassX* styles, tClassX* lineStyles, int32_t x, int32_t y);

  tString modelName;           // the model the items were copied from
  int32_t fromDictionary = 0;  // 1: copied from the dictionary, without positions and styles

  pEntityCopyItem_tCollect* GetEntities() const { return entities_; }
  pRelationCopyItem_tCollect* GetRelations() const { return relations_; }
  pSubCategoryCopyItem_tCollect* GetSubCategories() const { return subCategories_; }

 private:
  pEntityCopyItem_tCollect* entities_;  // counted, like the other two
  pRelationCopyItem_tCollect* relations_;
  pSubCategoryCopyItem_tCollect* subCategories_;
};
