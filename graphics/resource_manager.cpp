/*
 * Holds counted style objects in fixed slots, and a counted collection of the documents that use
 * them. Replacing a style swaps the slot's reference and, on request, walks the documents to
 * invalidate the objects that answer to that index. Register and Unregister maintain both
 * directions of the link: the document in the collection and the table in the document.
 */
#include "graphics/resource_manager.h"

#include "graphics/cad_base.h"
#include "graphics/cad_obj.h"

tResourceManager::tResourceManager(int32_t count)
    : slots_(static_cast<size_t>(count > 0 ? count : 0), nullptr), users_(new pCadBase_tCollect) {
  users_->AddRef();
}

tResourceManager::~tResourceManager() {
  for (tClassX*& slot : slots_) {
    if (slot != nullptr) slot->Release();
    slot = nullptr;
  }
  users_->Release();
}

void tResourceManager::Cleanup() {
  UnregisterAll();
  tClassX::Cleanup();
}

bool tResourceManager::SetResource(int32_t index, tClassX* style, bool redraw, bool refresh) {
  if (index < 0 || index >= Count()) return false;
  if (style != nullptr) style->AddRef();  // first, so storing the object already there is safe
  tClassX* old = slots_[static_cast<size_t>(index)];
  slots_[static_cast<size_t>(index)] = style;
  // Released only once the slot holds the new style, so the slot never points at an object already
  // given up.
  if (old != nullptr) old->Release();
  if (redraw) RedrawUsers(index, refresh);
  changed_ = true;
  return true;
}

tClassX* tResourceManager::GetResource(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return slots_[static_cast<size_t>(index)];
}

void tResourceManager::RedrawUsers(int32_t index, bool refresh) {
  tCadBaseIter documents(users_);
  while (tCadBase* document = documents.Next()) {
    // Walks the root's children only; objects that are not a tCadObj are passed over.
    tGraphicIter objects(document->GetRoot().GetChildren());
    while (tGraphic* graphic = objects.Next()) {
      auto* object = dynamic_cast<tCadObj*>(graphic);
      if (object != nullptr && object->OnResourceChanged(index)) document->InvalidateObject(object);
    }
    if (refresh) document->Refresh(true);
  }
}

void tResourceManager::RefreshAll(bool refresh) {
  tCadBaseIter documents(users_);
  while (tCadBase* document = documents.Next()) {
    if (refresh)
      document->Refresh(true);
    else
      document->Update(true, false);
  }
}

void tResourceManager::Register(tCadBase* document) {
  if (document == nullptr) return;
  // IndexOf counts from 1 and gives 0 for an absent document, so registering twice adds one entry.
  if (users_->IndexOf(document) == 0) users_->Add(document);
  document->SetStyleTable(this);
}

void tResourceManager::Unregister(tCadBase* document) {
  if (document == nullptr) return;
  // Table and document hold each other, so undoing the link could drop the last reference to
  // either; these two keep both alive until the function returns.
  tRef<tResourceManager> hold(RefCount() > 0 ? this : nullptr);  // none during the clean-up
  tRef<tCadBase> keep(document->RefCount() > 0 ? document : nullptr);
  if (document->GetStyleTable() == this) document->SetStyleTable(nullptr);
  const int32_t index = users_->IndexOf(document);
  if (index != 0) users_->RemoveAt(index);
}

void tResourceManager::UnregisterAll() {
  while (users_->Count() > 0) {
    const int32_t before = users_->Count();
    Unregister(users_->At(1));
    // Ensures progress: an entry that Unregister left in place, such as a null one, is removed
    // here, or the loop would not end.
    if (users_->Count() == before) users_->RemoveAt(1);
  }
}
