#pragma once
// The descriptor protocol: one interface over tables, records, field and tag definitions,
// composites and settings snapshots, with its simple forms tLinearDescr, tFixedDescr and
// tStrDescr.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"

// An ordered sequence of items, each reached by a handle the descriptor gives out (a position,
// record number, field number or composite handle), named by a text and holding a value read and
// written as text or as a 32-bit integer. -1 stands for "none" everywhere. GetItem returns a new
// object with count 0; the caller takes the first reference. A descriptor that keeps another one
// holds a reference on it. Names compare exactly.
class tDescriptor : public tClassX {
 public:
  static constexpr int32_t kClassId = 1070001;

  int32_t ClassId() const override { return kClassId; }

  virtual int32_t Count() = 0;
  virtual int32_t Skip(int32_t handle, int32_t step) = 0;  // the handle reached, -1 outside
  virtual int32_t SkipBack(int32_t handle, int32_t step) = 0;
  virtual int32_t First() = 0;  // -1 when empty
  virtual int32_t Last() = 0;   // -1 when empty
  virtual int32_t PosFromRatio(float ratio);
  virtual float RatioFromPos(int32_t handle);
  virtual bool InsertAt(int32_t position);
  virtual bool DeleteAt(int32_t handle);
  virtual int32_t Append();                      // InsertAt(Count() + 1); the new handle, -1 on failure
  virtual tTmpStr ItemText(int32_t handle) = 0;  // the item's name
  virtual int32_t FindText(const tStr& text);    // first item named so, -1 when none
  virtual bool Flush();                          // pending writes reach storage
  virtual tDescriptor* GetItem(int32_t handle);  // a new descriptor of the item, or null
  virtual bool GetField(tString& out, int32_t handle);
  virtual bool GetFieldLong(int32_t& out, int32_t handle);  // GetField read as a decimal number
  virtual bool PutField(const tStr& text, int32_t handle);
  virtual bool PutFieldLong(int32_t value, int32_t handle);

  // The first character of the value, a blank for an empty one; false (out untouched) when
  // GetField fails.
  bool GetChar(char& out, int32_t handle);
  bool PutChar(char character, int32_t handle);
  // Copies every item's value to the target's item of the same name; stops with false at the
  // first read or put that fails. A null target gives true. Takes and gives back a reference on
  // the target.
  bool CopyFieldsTo(tDescriptor* target);
};

// A descriptor whose handles are the positions 1..Count().
class tLinearDescr : public tDescriptor {
 public:
  int32_t Skip(int32_t handle, int32_t step) override;
  int32_t SkipBack(int32_t handle, int32_t step) override;
  int32_t First() override;
  int32_t Last() override;
  int32_t PosFromRatio(float ratio) override;
  float RatioFromPos(int32_t handle) override;
};

// Items named by a null-terminated array of texts that the caller keeps alive for the
// descriptor's lifetime (neither copied nor owned). Items have no values here; subclasses give
// them values.
class tFixedDescr : public tLinearDescr {
 public:
  static constexpr int32_t kClassId = 1070002;

  explicit tFixedDescr(const char* const* texts = nullptr);

  int32_t ClassId() const override { return kClassId; }
  int32_t Count() override { return count_; }
  tTmpStr ItemText(int32_t handle) override;  // "" outside 1..Count()
  int32_t FindText(const tStr& text) override;
  bool GetField(tString& out, int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;

 protected:
  void SetTexts(const char* const* texts);

 private:
  const char* const* texts_ = nullptr;
  int16_t count_ = 0;  // texts before the null
};

// A detached snapshot of another descriptor as name and value pairs; edits stay in the snapshot
// until somebody copies them back. Owns copies of names and values. The changed flag is clear
// after Load and set by every successful put; whoever copies the snapshot back clears it.
class tStrDescr : public tFixedDescr {
 public:
  explicit tStrDescr(tDescriptor* source = nullptr);
  tStrDescr(const tStrDescr&) = delete;
  tStrDescr& operator=(const tStrDescr&) = delete;

  // Replaces the contents by the source's names and values, trimmed of blanks and tabs. Takes and
  // gives back a reference on the source.
  void Load(tDescriptor* source);

  bool GetField(tString& out, int32_t handle) override;
  // True when the value reads as non-zero, is empty, or is "0" once trimmed; otherwise false with 0.
  bool GetFieldLong(int32_t& out, int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;

  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

 private:
  bool InRange(int32_t handle) const { return handle >= 1 && handle <= static_cast<int32_t>(values_.size()); }

  std::vector<tString> names_;
  std::vector<const char*> nameTable_;  // names_ as texts, then a null: what tFixedDescr reads
  std::vector<tString> values_;
  bool changed_ = false;
};
