/*
 * Keeps what was copied in three counted lists, one for each kind of item. An item takes its
 * references to the style objects when it is made and gives them back when it is destroyed, so the
 * styles live at least as long as the items that use them.
 */
#include "gui/copy_clipboard.h"

namespace {

// Hands the object back so that a reference can be taken inside an initializer list; null passes
// through.
tClassX* hold(tClassX* object) {
  if (object != nullptr) object->AddRef();
  return object;
}

void release(tClassX* object) {
  if (object != nullptr) object->Release();
}

}  // namespace

tEntityCopyItem::tEntityCopyItem(int32_t entityId, tClassX* styleHolder, int32_t left, int32_t top)
    : entity(entityId), x(left), y(top), styles(hold(styleHolder)) {}

tEntityCopyItem::~tEntityCopyItem() {
  release(styles);
}

tRelationCopyItem::tRelationCopyItem(int32_t relationId, tClassX* styleHolder)
    : relation(relationId), styles(hold(styleHolder)) {}

tRelationCopyItem::~tRelationCopyItem() {
  release(styles);
}

tSubCategoryCopyItem::tSubCategoryCopyItem(int32_t subCategoryId, tClassX* styleHolder, tClassX* lineHolder,
                                           int32_t left, int32_t top)
    : subCategory(subCategoryId), styles(hold(styleHolder)), lineStyles(hold(lineHolder)), x(left), y(top) {}

// The two holders are counted separately, so one object given for both is counted twice and
// released twice.
tSubCategoryCopyItem::~tSubCategoryCopyItem() {
  release(styles);
  release(lineStyles);
}

tCopyClipboard::tCopyClipboard()
    : entities_(new pEntityCopyItem_tCollect),
      relations_(new pRelationCopyItem_tCollect),
      subCategories_(new pSubCategoryCopyItem_tCollect) {
  entities_->AddRef();
  relations_->AddRef();
  subCategories_->AddRef();
}

// The lists are released and not deleted, so a list that someone else has counted outlives the
// clipboard.
tCopyClipboard::~tCopyClipboard() {
  entities_->Release();
  relations_->Release();
  subCategories_->Release();
}

void tCopyClipboard::Clear() {
  modelName = tString();
  // The lists are emptied, not replaced, so pointers from the getters stay valid.
  entities_->RemoveAll();
  relations_->RemoveAll();
  subCategories_->RemoveAll();
}

// Each new item is counted by its list alone.
void tCopyClipboard::AddEntity(int32_t entity, tClassX* styles, int32_t x, int32_t y) {
  entities_->Add(new tEntityCopyItem(entity, styles, x, y));
}

void tCopyClipboard::AddRelation(int32_t relation, tClassX* styles) {
  relations_->Add(new tRelationCopyItem(relation, styles));
}

void tCopyClipboard::AddSubCategory(int32_t subCategory, tClassX* styles, tClassX* lineStyles, int32_t x,
                                    int32_t y) {
  subCategories_->Add(new tSubCategoryCopyItem(subCategory, styles, lineStyles, x, y));
}
