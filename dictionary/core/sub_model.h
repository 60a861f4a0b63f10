#pragma once
// tViewsDescr: the list of a model's sub-models (diagrams) with their internal names, displays
// and numbers, kept in the sub-model file "submodel.dsp" of the model folder (read from the older
// settings-style "submodel.lst" when only that exists).

#include <cstdint>
#include <string>
#include <unordered_set>

#include "foundation/collect.h"
#include "foundation/descriptor.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tErdAgent;

// Made by the model agent on first use for the model folder followed by "\submodel.lst" and
// kept while the model is open; holds the agent by counted reference. Items 1..Count are the
// sub-models by name. Invariants: the names, display lists, internal names, fourth texts and
// numbers are parallel (entry n belongs to sub-model n); a display list is "name|id|name|id|";
// a display id once met stays in the ids in use, so none is handed out twice while the list
// lives; every change sets the changed flag, which Save to the stored file clears.
class tViewsDescr : public tLinearDescr {
 public:
  static constexpr int32_t kClassId = 200020016;

  // Loads the list; the sub-model file is the list file's name with the extension ".dsp".
  tViewsDescr(const tStr& listFile, tErdAgent* agent);
  ~tViewsDescr() override;
  tViewsDescr(const tViewsDescr&) = delete;
  tViewsDescr& operator=(const tViewsDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  // Writes the sub-model file when changed or forced (an empty path: the stored file, and the
  // changed flag is cleared) and deletes the old list file beside it. False when the file cannot
  // be created.
  bool Save(bool force, const tStr& path);
  // The stored file name moves to the folder.
  void MoveToFolder(const tStr& folder);
  bool IsChanged() const { return changed_; }
  // Whether the list named the display id or internal name (case aside) when it was loaded: a
  // diagram file it never named (the list damaged, or written by another program) is not a
  // deleted diagram's and is kept.
  bool WasNamedAtLoad(const tStr& name) const;

  // Sub-models (n is 1-based).
  int32_t Count() override;
  tTmpStr ItemText(int32_t n) override;
  bool DeleteAt(int32_t n) override;  // false outside 1..Count; its display ids stay in use
  tTmpStr GetName(int32_t n);
  tTmpStr GetInternalNameAt(int32_t n);
  int32_t FindSubmodel(const tStr& name);  // names compared upper-cased; -1 when none
  int32_t FindInternalName(const tStr& internalName);
  tTmpStr GetInternalName(const tStr& name);
  int32_t GetSubmodelNumber(const tStr& name);  // 0 when unknown
  int32_t GetNumberAt(int32_t n);               // 0 outside 1..Count
  tTmpStr GetNameByNumber(int32_t number);
  // The new position; -1 when a sub-model of the name exists. internalName gets "DIAG<counter>".
  int32_t AddSubmodel(const tStr& name, tString& internalName);
  bool Rename(const tStr& newName, int32_t n);  // false when the name is taken
  bool IsInternalNameFree(const tStr& internalName);

  // Displays of a sub-model given by name (display names compared upper-cased).
  tTmpStr NewDisplayId();  // "DIAG" and the smallest number not in use; not taken here
  tTmpStr AddDisplay(const tStr& submodel, const tStr& displayName);  // the new id, "" when unknown
  void RemoveDisplay(const tStr& submodel, const tStr& displayName);
  void RenameDisplay(const tStr& submodel, const tStr& oldName, const tStr& newName);
  tTmpStr GetDisplayNameAt(int32_t n, int32_t k);
  tTmpStr GetDisplayName(const tStr& submodel, const tStr& displayId);  // ids compared upper-cased
  tTmpStr GetDisplayId(const tStr& submodel, const tStr& displayName);
  tTmpStr GetFirstDisplayId(const tStr& submodel);
  int32_t FindDisplay(const tStr& submodel, const tStr& displayName);  // 1-based; 0 when none
  // New lists of the names or ids of sub-model n's displays (count 0: the caller takes them).
  tStringList* GetDisplayNames(int32_t n);
  tStringList* GetDisplayIds(int32_t n);
  bool IsDisplayIdFree(const tStr& displayId);  // no display of any sub-model has it (exact)

  // The display list text of sub-model n ("" outside 1..Count).
  tTmpStr GetDisplayList(int32_t n);
  tTmpStr GetFourthText(int32_t n);
  int32_t GetNameCounter() const { return nameCounter_; }

 private:
  bool InRange(int32_t n) const { return n >= 1 && n <= names_->Count(); }
  void AddEntry(const tStr& name, const tStr& internalName, const tStr& displays, const tStr& fourth,
                int32_t number);
  bool LoadFile();
  void LoadOldList(const tStr& listFile);
  // Adds the display ids of the list that are not in use yet; seen holds every id in use.
  void NoteDisplayIds(const tStr& displays, std::unordered_set<std::string>& seen);
  int32_t NextSubmodelNumber();
  tStringList* DisplayParts(int32_t n, bool ids);  // the displays' names or ids, new

  tRef<tStringList> names_;
  tRef<tStringList> displays_;
  tRef<tStringList> internals_;
  tRef<tStringList> fourths_;
  tRef<tStringList> idsInUse_;
  tNumList numbers_{false};  // duplicates allowed
  bool changed_ = false;
  int32_t nameCounter_ = 1000;                   // the number of the last internal name made
  std::unordered_set<std::string> namedAtLoad_;  // upper-cased
  tFileName fileName_;                           // the sub-model file
  tErdAgent* agent_;                             // counted reference; may be null
};
