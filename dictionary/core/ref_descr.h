#pragma once
// tRefDescr: a composite descriptor whose items are the fields of several component
// descriptors, and tNullDescr, the shared empty component.

#include <cstdint>
#include <vector>

#include "foundation/collect.h"
#include "foundation/descriptor.h"

// The empty descriptor that stands for a component that does not exist or could not be made.
// One static instance, shared by every composite and never released (it is not a heap object).
class tNullDescr : public tDescriptor {
 public:
  static constexpr int32_t kClassId = 200020023;

  static tNullDescr* Shared();
  int32_t ClassId() const override { return kClassId; }

  int32_t Count() override { return 0; }
  int32_t Skip(int32_t, int32_t) override { return -1; }
  int32_t SkipBack(int32_t, int32_t) override { return -1; }
  int32_t First() override { return -1; }
  int32_t Last() override { return -1; }
  tTmpStr ItemText(int32_t) override { return tTmpStr(); }
  tDescriptor* GetItem(int32_t) override { return this; }
};

// Joins component descriptors into one: handle = component << 10 | field handle of the
// component (component handles stay below 1024). A field of a component other than the first is
// named with that component's label, which ends in "->". Components are made on first use by
// the derived class's NewComponent and held by reference; one that cannot be made is replaced by
// the shared empty descriptor. The derived class's constructor fills the labels (one per
// component; component 0's is empty).
class tRefDescr : public tDescriptor {
 public:
  static constexpr int32_t kClassId = 200020022;
  static constexpr int32_t kComponentShift = 10;
  static constexpr int32_t kFieldMask = (1 << kComponentShift) - 1;

  explicit tRefDescr(int32_t componentCount);
  ~tRefDescr() override;
  tRefDescr(const tRefDescr&) = delete;
  tRefDescr& operator=(const tRefDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  static int32_t MakeHandle(int32_t component, int32_t field) {
    return (component << kComponentShift) | field;
  }
  static int32_t ComponentOf(int32_t handle) { return handle >> kComponentShift; }
  static int32_t FieldOf(int32_t handle) { return handle & kFieldMask; }

  tDescriptor* GetComponent(int32_t n);
  tTmpStr GetComponentLabel(int32_t n);
  // Makes the composite one of its first component only (composites do not nest).
  void KeepFirstComponent();
  int32_t ComponentCount() const { return static_cast<int32_t>(components_.size()); }

  int32_t Count() override;
  int32_t Skip(int32_t handle, int32_t step) override;
  int32_t SkipBack(int32_t handle, int32_t step) override;
  int32_t First() override;
  int32_t Last() override;
  tTmpStr ItemText(int32_t handle) override;
  int32_t FindText(const tStr& name) override;
  bool Flush() override { return true; }
  bool GetField(tString& out, int32_t handle) override;
  bool GetFieldLong(int32_t& out, int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;
  tDescriptor* GetItem(int32_t handle) override = 0;

 protected:
  // Component n, or null when it cannot be made.
  virtual tDescriptor* NewComponent(int32_t n) = 0;
  tStringList& Labels() { return labels_; }

 private:
  void ReleaseComponent(tDescriptor*& component);

  std::vector<tDescriptor*> components_;  // counted references; null until made
  tStringList labels_;
};
