#include "graphics/damage.h"

#include "graphics/graphic.h"
#include "graphics/rect_ops.h"

tDamage::tDamage(tClassX* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->AddRef();
}

tDamage::~tDamage() {
  Clear();
}

void tDamage::Clear() {
  tClassX* owner = owner_;
  owner_ = nullptr;
  if (owner != nullptr) owner->Release();
  first_.reset();
  second_.reset();
  count_ = 0;
}

void tDamage::Add(const tRect& rect) {
  if (rect_area(rect) == 0) return;  // a negative size counts as area -1 and is kept
  if (count_ == 0) {
    first_ = std::make_unique<tRect>(rect);
    count_ = 1;
    return;
  }
  if (count_ == 1) {
    if (rect_overlaps(rect, *first_)) {
      if (!rect_inside(rect, *first_)) *first_ = rect_union(*first_, rect);
    } else {
      second_ = std::make_unique<tRect>(rect);
      count_ = 2;
    }
    return;
  }
  MergeThree(rect);
}

// Of the three pairings (first with the new one, second with the new one, first with second)
// the one whose union wastes least is made; ties go to the earlier pairing. A union that comes
// to overlap the remaining rectangle swallows it too.
void tDamage::MergeThree(const tRect& added) {
  tRect& a = *first_;
  tRect& b = *second_;
  const tRect an = rect_union(a, added);
  const tRect bn = rect_union(b, added);
  const tRect ab = rect_union(a, b);
  const tWideInt s1 = rect_area(a) + rect_area(added) - rect_area(an);
  const tWideInt s2 = rect_area(added) + rect_area(b) - rect_area(bn);
  const tWideInt s3 = rect_area(a) + rect_area(b) - rect_area(ab);
  const tWideInt best = std::max({s1, s2, s3});
  if (s1 == best) {
    a = an;
    if (rect_overlaps(a, b)) {
      a = rect_union(a, b);
      second_.reset();
      count_ = 1;
    }
  } else if (s2 == best) {
    b = bn;
    if (rect_overlaps(b, a)) {
      a = rect_union(a, b);
      second_.reset();
      count_ = 1;
    }
  } else if (rect_overlaps(added, ab)) {
    a = rect_union(ab, added);
    second_.reset();
    count_ = 1;
  } else {
    a = ab;
    b = added;
  }
}

void tDamage::AddGraphic(tGraphic* graphic) {
  if (graphic == nullptr) return;
  Add(graphic->GetBox());
}

bool tDamage::Next(tRect& rect) {
  const tRect* kept = GetAt(position_);
  if (kept == nullptr) return false;
  rect = *kept;
  ++position_;
  return true;
}

const tRect* tDamage::GetAt(int32_t index) const {
  if (index < 1 || index > count_) return nullptr;
  return index == 1 ? first_.get() : second_.get();
}
