#pragma once
// Field and tag definitions of a table as descriptors: the lists tFieldsDescr and tIndexesDescr,
// and the one-definition views tFieldInfoDescr and tIndexInfoDescr whose items are a
// definition's properties.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/descriptor.h"

// One field definition. An empty name stands for none.
struct tFieldDef {
  tString name;
  char type = 'C';  // engine type letter: C, N, F, D, L, M ...
  int32_t length = 0;
  int32_t decimals = 0;
};

// One tag definition. An empty expression or filter stands for none.
struct tTagDef {
  tString name;
  tString expression;
  tString filter;
  bool unique = false;
  bool descending = false;
};

// The field definitions of a table, in field order; handles are positions 1..Count().
// Owns its definitions. Capacity grows in steps of 8; definitions never move in memory, so the
// views GetItem hands out stay valid (each holds a reference on the list).
class tFieldsDescr : public tLinearDescr {
 public:
  static constexpr int32_t kClassId = 1120001;

  tFieldsDescr() = default;
  int32_t ClassId() const override { return kClassId; }

  int32_t Count() override { return static_cast<int32_t>(defs_.size()); }
  tTmpStr ItemText(int32_t handle) override;      // the field name, "" outside 1..Count()
  tDescriptor* GetItem(int32_t handle) override;  // a new tFieldInfoDescr, null outside the range

  void AddField(const tStr& name, char type, int32_t length, int32_t decimals);
  int32_t Capacity() const { return capacity_; }
  tFieldDef* At(int32_t handle);  // null outside 1..Count()

 private:
  std::vector<std::unique_ptr<tFieldDef>> defs_;
  int32_t capacity_ = 0;  // the smallest multiple of 8 that holds the count
};

// The tag definitions of a table; the same shape as tFieldsDescr over tag definitions.
class tIndexesDescr : public tLinearDescr {
 public:
  static constexpr int32_t kClassId = 1120003;

  tIndexesDescr() = default;
  int32_t ClassId() const override { return kClassId; }

  int32_t Count() override { return static_cast<int32_t>(defs_.size()); }
  tTmpStr ItemText(int32_t handle) override;      // the tag name
  tDescriptor* GetItem(int32_t handle) override;  // a new tIndexInfoDescr

  void AddTag(const tStr& name, const tStr& expression, const tStr& filter, bool unique, bool descending);
  int32_t Capacity() const { return capacity_; }
  tTagDef* At(int32_t handle);

 private:
  std::vector<std::unique_ptr<tTagDef>> defs_;
  int32_t capacity_ = 0;
};

// One field definition seen through the items NAME, TYPE, LEN, DEC (handles 1..4). Edits change
// the definition in its list; the view holds a reference on that list.
class tFieldInfoDescr : public tFixedDescr {
 public:
  static constexpr int32_t kClassId = 1120002;

  tFieldInfoDescr(tFieldsDescr* list, tFieldDef* def);
  ~tFieldInfoDescr() override;
  tFieldInfoDescr(const tFieldInfoDescr&) = delete;
  tFieldInfoDescr& operator=(const tFieldInfoDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool GetField(tString& out, int32_t handle) override;
  bool GetFieldLong(int32_t& out, int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;

 private:
  tFieldsDescr* list_;  // counted reference, keeps def_ alive
  tFieldDef* def_;
};

// One tag definition seen through the items NAME, EXPR, CONDITION, UNIQUE, DECEND (handles
// 1..5). Either a view of a definition in a list (holding a reference on the list) or the owner
// of a definition of its own.
class tIndexInfoDescr : public tFixedDescr {
 public:
  static constexpr int32_t kClassId = 1120004;

  tIndexInfoDescr(tIndexesDescr* list, tTagDef* def);
  tIndexInfoDescr(const tStr& name, const tStr& expression, const tStr& filter, bool unique, bool descending);
  ~tIndexInfoDescr() override;
  tIndexInfoDescr(const tIndexInfoDescr&) = delete;
  tIndexInfoDescr& operator=(const tIndexInfoDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool GetField(tString& out, int32_t handle) override;
  bool GetFieldLong(int32_t& out, int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;

 private:
  tIndexesDescr* list_ = nullptr;  // counted reference for a view, null for an owner
  std::unique_ptr<tTagDef> owned_;
  tTagDef* def_;
};
