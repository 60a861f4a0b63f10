/*
 * Presents several component descriptors as one list of fields. Field calls go through
 * GetComponent, which makes a component on first request, keeps one counted reference and parks
 * the shared null descriptor in the slot when none can be made, so callers need no null check. A
 * handle is split into component and field, the call is passed on, and a positive field number is
 * packed into a handle again.
 */
#include "dictionary/core/ref_descr.h"

#include <cstring>

tNullDescr* tNullDescr::Shared() {
  static tNullDescr instance;
  return &instance;
}

tRefDescr::tRefDescr(int32_t componentCount)
    : components_(static_cast<std::size_t>(componentCount > 0 ? componentCount : 0), nullptr) {}

tRefDescr::~tRefDescr() {
  for (tDescriptor*& component : components_) ReleaseComponent(component);
  labels_.ReleaseAll();
}

// The null descriptor is a static object, so it is dropped from the slot without Release. Clearing
// the slot lets GetComponent make the component again.
void tRefDescr::ReleaseComponent(tDescriptor*& component) {
  if (component != nullptr && component != tNullDescr::Shared()) component->Release();
  component = nullptr;
}

tDescriptor* tRefDescr::GetComponent(int32_t n) {
  if (n < 0 || n >= ComponentCount()) return tNullDescr::Shared();
  tDescriptor*& slot = components_[static_cast<std::size_t>(n)];
  if (slot == nullptr) {
    tDescriptor* made = NewComponent(n);
    if (made == nullptr) {
      slot = tNullDescr::Shared();
    } else {
      made->AddRef();
      slot = made;
    }
  }
  return slot;
}

tTmpStr tRefDescr::GetComponentLabel(int32_t n) {
  // The label list counts from 1, components from 0.
  tStringX* label = labels_.At(n + 1);
  return label != nullptr ? tTmpStr(*label) : tTmpStr();
}

void tRefDescr::KeepFirstComponent() {
  // The vector holds raw pointers, so the references must be given back before resize discards the
  // slots.
  for (std::size_t index = 1; index < components_.size(); ++index) ReleaseComponent(components_[index]);
  if (components_.size() > 1) components_.resize(1);
}

int32_t tRefDescr::Count() {
  int32_t total = 0;
  for (int32_t n = 0; n < ComponentCount(); ++n) total += GetComponent(n)->Count();
  return total;
}

// Handle 1029 is component 1, field 5 (1024 + 5). When component 1 has no further field, the walk
// enters component 2 at its first field, whatever the step; field 1 there gives 2049.
int32_t tRefDescr::Skip(int32_t handle, int32_t step) {
  if (handle < 0) return -1;
  const int32_t component = ComponentOf(handle);
  const int32_t within = GetComponent(component)->Skip(FieldOf(handle), step);
  if (within > 0) return MakeHandle(component, within);
  if (component + 1 >= ComponentCount()) return -1;
  const int32_t first = GetComponent(component + 1)->First();
  return first > 0 ? MakeHandle(component + 1, first) : -1;
}

int32_t tRefDescr::SkipBack(int32_t handle, int32_t step) {
  if (handle < 0) return -1;
  const int32_t component = ComponentOf(handle);
  const int32_t within = GetComponent(component)->SkipBack(FieldOf(handle), step);
  if (within > 0) return MakeHandle(component, within);
  if (component == 0) return -1;
  const int32_t last = GetComponent(component - 1)->Last();
  return last > 0 ? MakeHandle(component - 1, last) : -1;
}

int32_t tRefDescr::First() {
  const int32_t first = GetComponent(0)->First();
  // Component 0 needs no packing: its handles equal its field numbers.
  return first > 0 ? first : -1;
}

int32_t tRefDescr::Last() {
  const int32_t component = ComponentCount() - 1;
  if (component < 0) return -1;
  const int32_t last = GetComponent(component)->Last();
  return last > 0 ? MakeHandle(component, last) : -1;
}

tTmpStr tRefDescr::ItemText(int32_t handle) {
  if (handle < 0) return tTmpStr();
  const int32_t component = ComponentOf(handle);
  return GetComponentLabel(component).Concat(GetComponent(component)->ItemText(FieldOf(handle)));
}

int32_t tRefDescr::FindText(const tStr& name) {
  const bool firstUnlabelled = GetComponentLabel(0).IsEmpty();
  const bool qualified = std::strstr(name.Str(), "->") != nullptr;
  // A plain name belongs to the unlabelled first component; the others are not searched.
  if (firstUnlabelled && !qualified) {
    const int32_t field = GetComponent(0)->FindText(name);
    return field >= 1 ? field : -1;
  }
  const std::size_t nameLength = std::strlen(name.Str());
  for (int32_t component = (firstUnlabelled && qualified) ? 1 : 0; component < ComponentCount();
       ++component) {
    const tString label = GetComponentLabel(component);
    const std::size_t labelLength = static_cast<std::size_t>(label.Length());
    // An empty label is skipped because a prefix of length 0 would match any name. With the label
    // "Parent->", the name "Parent->NAME" looks up "NAME" in that component; field 3 of component
    // 1 returns 1027.
    if (labelLength == 0 || labelLength > nameLength ||
        std::strncmp(name.Str(), label.Str(), labelLength) != 0) {
      continue;
    }
    const int32_t field = GetComponent(component)->FindText(name.Str() + labelLength);
    if (field > 0) return MakeHandle(component, field);
  }
  return -1;
}

bool tRefDescr::GetField(tString& out, int32_t handle) {
  return handle >= 0 && GetComponent(ComponentOf(handle))->GetField(out, FieldOf(handle));
}

bool tRefDescr::GetFieldLong(int32_t& out, int32_t handle) {
  return handle >= 0 && GetComponent(ComponentOf(handle))->GetFieldLong(out, FieldOf(handle));
}

bool tRefDescr::PutField(const tStr& text, int32_t handle) {
  return handle >= 0 && GetComponent(ComponentOf(handle))->PutField(text, FieldOf(handle));
}

bool tRefDescr::PutFieldLong(int32_t value, int32_t handle) {
  return handle >= 0 && GetComponent(ComponentOf(handle))->PutFieldLong(value, FieldOf(handle));
}
