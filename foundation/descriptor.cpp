/*
 * Supplies default behaviour for descriptors and three concrete layers on top of it. The base
 * class refuses inserts, deletes and field access, and builds searching, appending, character
 * access and copying from the virtual calls, so a subclass gains these by overriding the few
 * primitives. The linear layer does handle arithmetic from Count alone, the fixed layer names
 * items from a borrowed table, and the snapshot layer owns the strings that such a table points
 * to.
 */
#include "foundation/descriptor.h"

#include <algorithm>
#include <climits>

// ---- tDescriptor

int32_t tDescriptor::PosFromRatio(float) {
  return -1;
}

float tDescriptor::RatioFromPos(int32_t) {
  return -1.0f;
}

bool tDescriptor::InsertAt(int32_t) {
  return false;
}

bool tDescriptor::DeleteAt(int32_t) {
  return false;
}

// The position is worked out before the insert, which may change Count: with 3 items it asks for 4
// and returns 4.
int32_t tDescriptor::Append() {
  const int32_t position = Count() + 1;
  return InsertAt(position) ? position : -1;
}

int32_t tDescriptor::FindText(const tStr& text) {
  for (int32_t handle = First(); handle != -1; handle = Skip(handle, 1)) {
    if (ItemText(handle) == text) return handle;
  }
  return -1;
}

bool tDescriptor::Flush() {
  return true;
}

tDescriptor* tDescriptor::GetItem(int32_t) {
  return nullptr;
}

bool tDescriptor::GetField(tString&, int32_t) {
  return false;
}

// The output stays untouched when GetField fails.
bool tDescriptor::GetFieldLong(int32_t& out, int32_t handle) {
  tString text;
  if (!GetField(text, handle)) return false;
  out = tSubStr(text).ToLong();
  return true;
}

bool tDescriptor::PutField(const tStr&, int32_t) {
  return false;
}

bool tDescriptor::PutFieldLong(int32_t, int32_t) {
  return false;
}

bool tDescriptor::GetChar(char& out, int32_t handle) {
  tString text;
  if (!GetField(text, handle)) return false;
  out = text.IsEmpty() ? ' ' : text.Str()[0];
  return true;
}

bool tDescriptor::PutChar(char character, int32_t handle) {
  const char text[2] = {character, '\0'};
  // Goes through PutField, so an override of that method also receives single characters.
  return PutField(text, handle);
}

// Items are matched by name, so the two descriptors may order them differently. Fields copied
// before a failure stay written in the target.
bool tDescriptor::CopyFieldsTo(tDescriptor* target) {
  if (target == nullptr) return true;
  tRef<tDescriptor> held(target);
  tString value;
  for (int32_t handle = First(); handle != -1; handle = Skip(handle, 1)) {
    // A value that cannot be read stops the copy: writing the one read before would put it into
    // the wrong field.
    if (!GetField(value, handle)) return false;
    const int32_t targetHandle = target->FindText(ItemText(handle));
    // A name the target lacks arrives here as handle -1; a target that refuses that handle ends
    // the copy.
    if (!target->PutField(value, targetHandle)) return false;
  }
  return true;
}

// ---- tLinearDescr

int32_t tLinearDescr::Skip(int32_t handle, int32_t step) {
  // Without this test, "none" plus a step of 2 would land on item 1. Handle 0 is let through, so a
  // step of 1 from it reaches the first item.
  if (handle < 0) return -1;
  // Added in 64 bits, as a large step could overflow 32.
  const int64_t reached = static_cast<int64_t>(handle) + step;
  return reached >= 1 && reached <= Count() ? static_cast<int32_t>(reached) : -1;
}

int32_t tLinearDescr::SkipBack(int32_t handle, int32_t step) {
  // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow.
  return Skip(handle, step == INT32_MIN ? INT32_MAX : -step);
}

int32_t tLinearDescr::First() {
  return Count() > 0 ? 1 : -1;
}

int32_t tLinearDescr::Last() {
  const int32_t count = Count();
  return count == 0 ? -1 : count;  // a negative count, an error, is passed on
}

int32_t tLinearDescr::PosFromRatio(float ratio) {
  // Adding 0.5 before the cut rounds to the nearest position: 0.26 of 10 items gives 3.1, hence 3.
  return static_cast<int32_t>(static_cast<float>(Count()) * ratio + 0.5f);
}

float tLinearDescr::RatioFromPos(int32_t handle) {
  const int32_t count = Count();
  if (count <= 0) return -1.0f;  // no fraction of an empty sequence (instead of dividing by 0)
  // Gives the share of items before this one: with 4 items the first gives 0 and the last 0.75.
  return static_cast<float>(handle - 1) / static_cast<float>(count);
}

// ---- tFixedDescr

tFixedDescr::tFixedDescr(const char* const* texts) {
  SetTexts(texts);
}

// Keeps the pointer, not the texts. Counting stops at INT16_MAX because count_ has 16 bits; a null
// table gives no items.
void tFixedDescr::SetTexts(const char* const* texts) {
  texts_ = texts;
  int32_t count = 0;
  if (texts) {
    while (texts[count] != nullptr && count < INT16_MAX) ++count;
  }
  count_ = static_cast<int16_t>(count);
}

tTmpStr tFixedDescr::ItemText(int32_t handle) {
  if (handle < 1 || handle > count_) return tTmpStr();
  return tTmpStr(texts_[handle - 1]);
}

int32_t tFixedDescr::FindText(const tStr& text) {
  for (int32_t index = 0; index < count_; ++index) {
    if (tStr(texts_[index]) == text) return index + 1;
  }
  return -1;
}

bool tFixedDescr::GetField(tString&, int32_t) {
  return false;
}

bool tFixedDescr::PutField(const tStr&, int32_t) {
  return false;
}

bool tFixedDescr::PutFieldLong(int32_t, int32_t) {
  return false;
}

// ---- tStrDescr

tStrDescr::tStrDescr(tDescriptor* source) {
  Load(source);
}

void tStrDescr::Load(tDescriptor* source) {
  tRef<tDescriptor> held(source);
  // Drops the old table before the strings it points to are cleared.
  SetTexts(nullptr);
  names_.clear();
  values_.clear();
  nameTable_.clear();
  changed_ = false;
  if (source != nullptr) {
    // A negative count, which signals an error, becomes 0; the upper bound is the one SetTexts
    // applies.
    const int32_t count = std::max(0, std::min<int32_t>(source->Count(), INT16_MAX));
    names_.resize(static_cast<std::size_t>(count));
    values_.resize(static_cast<std::size_t>(count));
    int32_t index = 0;
    tString value;
    for (int32_t handle = source->First(); handle != -1 && index < count; handle = source->Skip(handle, 1)) {
      names_[static_cast<std::size_t>(index)] = source->ItemText(handle).Trim();
      // Emptied for each item, so that a failed read leaves an empty value and not the previous
      // item's.
      value = tString();
      source->GetField(value, handle);
      values_[static_cast<std::size_t>(index)] = value.Trim();
      ++index;
    }
  }
  // The pointers are collected only after all names are in place, since later changes to names_
  // could leave them dangling. The closing null is added even without a source, because SetTexts
  // counts up to it.
  for (const tString& name : names_) nameTable_.push_back(name.Str());
  nameTable_.push_back(nullptr);
  SetTexts(nameTable_.data());
}

bool tStrDescr::GetField(tString& out, int32_t handle) {
  if (!InRange(handle)) return false;
  out = values_[static_cast<std::size_t>(handle - 1)];
  return true;
}

bool tStrDescr::GetFieldLong(int32_t& out, int32_t handle) {
  if (!InRange(handle)) return false;
  const tString& value = values_[static_cast<std::size_t>(handle - 1)];
  out = tSubStr(value).ToLong();
  // A zero result is ambiguous, so the text decides: "" and " 0 " are true zeros, while "abc" and
  // "00" give false.
  if (out != 0 || value.IsEmpty() || tString(value.Trim()) == "0") return true;
  out = 0;
  return false;
}

bool tStrDescr::PutField(const tStr& text, int32_t handle) {
  if (!InRange(handle)) return false;
  values_[static_cast<std::size_t>(handle - 1)] = text;
  // Set even if the new text equals the old one.
  changed_ = true;
  return true;
}

bool tStrDescr::PutFieldLong(int32_t value, int32_t handle) {
  // PutField makes the range check and sets the changed flag for this path too.
  return PutField(tString(static_cast<long>(value)), handle);
}
