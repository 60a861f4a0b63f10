#include "graphics/vert_colors.h"

tVertColorsTable::tVertColorsTable() : list_(new pVertColors_tCollect) {
  list_->AddRef();
}

tVertColorsTable::~tVertColorsTable() {
  list_->Release();
}

void tVertColorsTable::Clear() {
  list_->RemoveAll();
}

void tVertColorsTable::AddVertColors(COLORREF base, COLORREF light, COLORREF middle, COLORREF outline,
                                     COLORREF body) {
  list_->Add(new tVertColors(base, light, middle, outline, body));
}

tVertColors* tVertColorsTable::FindVertColors(COLORREF colour) const {
  for (int32_t position = 1; position <= list_->Count(); ++position) {
    tVertColors* scheme = list_->At(position);
    if (scheme != nullptr && scheme->GetBaseColor() == colour) return scheme;
  }
  return nullptr;
}

tVertColors* tVertColorsTable::GetVertColors(int32_t position) const {
  if (position < 1 || position > list_->Count()) return nullptr;
  return list_->At(position);
}

void tVertColorsTable::SetColorKey(int32_t index, COLORREF colour, int32_t position) {
  if (index < 0 || index >= kColorKeyCount) return;
  keys_[static_cast<size_t>(index)] = {colour, position};
}

tVertColors* tVertColorsTable::FindVertColorsByKey(COLORREF colour) const {
  for (const tColorKey& key : keys_) {
    if (key.colour == colour) return GetVertColors(key.position);
  }
  return nullptr;
}
