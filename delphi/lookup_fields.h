#pragma once
// tLookupFields: the lookup fields of one Delphi table or query entry while the Lookups dialog
// edits them. It lists the entries (or, where the module has none, the entities) that stand
// above the entry's entity in the model's relationship chains, the fields each one offers, keeps
// the working list of chosen lookups and, on Apply, turns it into the entry's lookup field
// entries, creating the table entries of parent entities the module does not hold yet.
//
// Owner: the dialog (or a test); holds a counted reference to the model. Nothing is written
// before Apply. Invariants: every lookup's path is the relationship part of one of the chains
// (or of a stored REL_LIST); sources are numbered by chain (1-based, in the order the model
// gives them), several entries of one chain's parent each being a source of that chain.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;

// One chosen lookup until the dialog's OK: the parent's model field, the looked-up field entry
// (0 while the module has no entry for the parent) and the relationships from the entry's entity
// up to the parent (owned).
class tDlphLookupField : public tClassX {
 public:
  tDlphLookupField();
  ~tDlphLookupField() override;
  tDlphLookupField(const tDlphLookupField&) = delete;
  tDlphLookupField& operator=(const tDlphLookupField&) = delete;

  int32_t fieldId = 0;        // the model field looked up (a field of the chain's top entity)
  int32_t lookupFieldId = 0;  // IDENTIFIER of the looked-up field entry; 0 while none
  tNumList* path;             // relationship ids, the entry's side first (owned)
};
using pDlphLookupField_tCollect = tCollectOf<tDlphLookupField>;

// An item of the accessible list: the chain it belongs to and the module's entry for the
// chain's top entity (0 when the module has none; the item then stands for the entity).
struct tLookupSource {
  tString name;
  int32_t chain = 0;    // 1-based
  int32_t entryId = 0;  // IDENTIFIER of a table entry of the module, or 0
};

// An item of the Fields list: a field entry of the source's entry, or a model field of the
// source's entity.
struct tLookupFieldItem {
  tString text;
  int32_t id = 0;
  bool selected = false;
};

class tLookupFields {
 public:
  // Reads the entry's existing lookup fields into the working list and lists the sources.
  tLookupFields(tDataModel* model, int32_t entryId);
  ~tLookupFields();
  tLookupFields(const tLookupFields&) = delete;
  tLookupFields& operator=(const tLookupFields&) = delete;

  bool IsValid() const { return valid_; }  // the entry exists
  const tString& EntryName() const { return entryName_; }
  const std::vector<tLookupSource>& Sources() const { return sources_; }
  int32_t ChainCount() const;
  // The relationship ids of a chain (1-based); empty outside.
  tNumList ChainPath(int32_t chain) const;

  // The fields a source (0-based index into Sources) offers, the chosen ones selected.
  std::vector<tLookupFieldItem> FieldsOf(int32_t source);
  // The chain's key: the top entity's key field names joined by ",", " -> ", the entry entity's
  // matching field names joined by ","; empty outside the chains.
  tTmpStr LookupKey(int32_t chain);
  // The user ticked (selected) or unticked a field item (its id) of a source.
  void Toggle(int32_t source, int32_t id, bool selected);
  // The 1-based position of the first lookup whose looked-up field entry (byFieldEntry) or model
  // field equals id and whose path holds exactly list's values from the 0-based start on; 0
  // when none.
  int32_t FindLookup(const tNumList& list, int32_t start, int32_t id, bool byFieldEntry) const;

  // Writes the working list into the entry's field entries: creates missing parent entries,
  // appends missing lookup fields, deletes dropped ones. True when a parent entry was created
  // (the callers then list the module again).
  bool Apply();

 private:
  void LoadLookups();
  void LoadSources();
  int32_t FieldEntryModelField(int32_t fieldEntryId);  // I_FIELD of a field entry, 0 when gone

  tDataModel* model_;  // counted reference
  int32_t entryId_;
  int32_t entityId_ = 0;
  int32_t moduleId_ = 0;
  bool valid_ = false;
  tString entryName_;
  tRef<tCollectOf<tNumList>> chains_;
  tRef<pDlphLookupField_tCollect> lookups_;
  std::vector<tLookupSource> sources_;
};

// The key text of a chain of relationships (the detail's side first) as the master and lookup
// dialogs show it: "KEY1,KEY2 -> FK1,FK2".
tTmpStr delphi_chain_key_text(tDataModel* model, const tNumList& relationships);
