#pragma once
// tTableDescr: one xBase table (data file, memo file, index files) as a descriptor whose items are
// its records; clones that share one open table; creation, restructure and copy of table files.

#include <cstdint>
#include <string>

#include "foundation/code_base.h"
#include "foundation/collect.h"
#include "foundation/descriptor.h"
#include "platform/xbase/filter.h"

class tXbTable;
class tXbTag;
class tXbIndexFile;
class tFieldsDescr;
class tIndexesDescr;

// A table seen through the descriptor protocol: handles are the engine's record numbers and
// GetItem gives a tRecordDescr. A root owns its open engine table; a clone (made over another
// descriptor) shares its root's table and keeps its own tag, filter, span and switches, so every
// movement first selects the descriptor's own tag. Failures store a code in last_error() and
// return -1, false or null; "no record", "past the end" and "not found" store nothing.
// Invariants: a clone holds a reference on its parent; the active filter, when there is one, is
// bound to the root's table before it is used; the changed flag is clear after open or create.
class tTableDescr : public tDescriptor {
 public:
  static constexpr int32_t kClassId = 1120007;

  tTableDescr(const tStr& fileName, bool openNow, bool withProductionIndex);
  // Creates the table from the definitions (see Create).
  tTableDescr(const tStr& fileName, tDescriptor* fields, tDescriptor* tags);
  explicit tTableDescr(tTableDescr* parent);  // a clone
  ~tTableDescr() override;
  tTableDescr(const tTableDescr&) = delete;
  tTableDescr& operator=(const tTableDescr&) = delete;

  int32_t ClassId() const override { return kClassId; }

  // Protocol.
  int32_t Count() override;
  int32_t Skip(int32_t record, int32_t count) override;
  int32_t SkipBack(int32_t record, int32_t count) override;
  int32_t First() override;
  int32_t Last() override;
  int32_t PosFromRatio(float ratio) override;
  float RatioFromPos(int32_t record) override;
  bool DeleteAt(int32_t record) override;
  int32_t Append() override;
  tTmpStr ItemText(int32_t record) override;
  int32_t FindText(const tStr& text) override;
  bool Flush() override;
  tDescriptor* GetItem(int32_t record) override;

  // Further operations of tables.
  virtual bool SelectTag(const tStr& tagName);  // "" selects record order
  // Exact seeks: the record, or -1. SeekText converts the key to the table's code page.
  virtual int32_t SeekText(const tStr& key);
  virtual int32_t SeekNumber(double key);
  // Nearest seeks: the record with the key or the first one after it, found telling which; -1
  // past the end.
  virtual int32_t SeekTextEx(const tStr& key, bool& found);
  virtual int32_t SeekNumberEx(double key, bool& found);
  virtual void HideDeleted(bool on);

  // Opening and closing (a clone opens and closes its root).
  bool Open(bool withProductionIndex);
  bool Close();
  bool IsOpen() const;
  const tString& FileName() const { return fileName_; }
  tTmpStr DbfName() const;    // folder and name with ".DBF"
  tXbTable* GetBaseHandle();  // the root's open table, null while not open
  tTableDescr* Parent() const { return parent_; }
  int32_t Serial() const { return serial_; }

  // The engine's answer for a movement to the record (0 when it is current).
  int32_t Go(int32_t record);
  // Makes the block (or none) the active filter; returns the previous one.
  tXbFilter* SetFilter(tXbFilter* block);
  tXbFilter* ActiveFilter() const { return filter_; }
  // Leaves a restricted set: every record of the table in the current tag.
  void UseBaseFilter();
  bool HidesDeleted() const { return hideDeleted_; }

  tTmpStr TagName() const;
  tXbTag* GetTag();
  void SetTag(tXbTag* tag);  // selected in the engine at once

  bool Pack();
  bool Reindex();
  bool IsChanged();
  void SetChanged();

  // Field facts by 1-based number, from the root's table.
  int32_t FieldNumber(const tStr& name);  // -1 when not open or no such field
  tTmpStr FieldName(int32_t number);      // "" on failure
  char FieldType(int32_t number);         // ' ' on failure
  int32_t FieldLen(int32_t number);       // -1 on failure
  int32_t FieldCount();                   // -1 when not open
  // The named field's text in the last record of the tag ("" when there is none).
  tTmpStr GetLastFieldValue(const tStr& tagName, const tStr& fieldName, bool hideDeleted);

  bool Lock();
  bool Unlock();
  bool LockWait(float seconds, int32_t retries);

  // Creation, indexes, restructure and copy of the table's files.
  bool Create(tDescriptor* fields, tDescriptor* tags);
  bool CreateIndex(tDescriptor* tags, const tStr& indexName);  // "" : the production index
  bool AddTag(tDescriptor* tag, const tStr& indexName);
  bool OpenIndex(const tStr& indexName);
  bool CloseIndex(const tStr& indexName);
  tXbIndexFile* FindIndex(const tStr& indexName);
  bool Restructure(tDescriptor* fields, tDescriptor* tags);
  bool GetFileNames(tStringList& names, bool dataOnly);
  bool CopyFiles(const tStr& targetFolder, bool dataOnly);
  // Reads the stored table end to end (records, their flags, every memo they refer to; the data
  // file ending at its counted records): false, with the damaged-data error, when a file is not
  // whole. Opens the table first when it is not open.
  bool VerifyFiles();
  bool DeleteFiles();

  // The structure of the open table as new definition lists (null when not open).
  tFieldsDescr* GetFieldsDescr();
  tIndexesDescr* GetIndexesDescr();

 protected:
  void Attach(tXbTable* handle);
  void MarkSpanStale() { spanWidth_ = -1.0f; }
  void SetHideDeletedSwitch(bool on) { hideDeleted_ = on; }  // the switch alone, no filter change
  // Selects this descriptor's tag in the engine; the table, null when not open.
  tXbTable* SelectCurrentTag();
  int32_t FilterTop();
  int32_t FilterBottom();
  int32_t FilterSkip(int32_t count);
  int32_t FilterSeek(const std::string& key);
  int32_t FilterSeekNumber(double key);
  // Stores code (or fallback when it is 0) in last_error().
  static void StoreError(tDbErrorCode code, tDbErrorCode fallback = kDbErrGeneral);
  static tDbErrorCode MapCode(int32_t answer);
  static tDbErrorCode LastError();
  static void NotOpen();  // stores 1120038

 private:
  void Init();
  tTableDescr* Root();
  const tTableDescr* Root() const;
  void ComputeSpan();
  static int32_t hide_deleted_filter(void* data);

  bool hideDeleted_ = false;
  tString fileName_;               // as given, the file's own name upper-cased
  tTableDescr* parent_ = nullptr;  // counted reference; null for a root
  bool changed_ = false;
  tXbTable* handle_ = nullptr;        // the root's open table (roots only)
  uint64_t generation_ = 0;           // raised by every attach of a root
  uint64_t boundGeneration_ = ~0ull;  // the root generation tag_ and filter_ were bound for
  tXbTag* tag_ = nullptr;             // null: record order
  std::string tagName_;               // tag_'s name, to find it again after a reopen
  tXbFilter* filter_ = nullptr;       // active record filter
  float spanWidth_ = -1.0f;           // -1: not computed
  float spanStart_ = 0.0f;
  tXbFilter ownFilter_;  // hides records marked deleted
  int32_t serial_ = 0;
};
