#pragma once
// tDelphiFieldSelection: the state behind the Select Fields dialog of a Delphi data module. It
// keeps the module's entries (sorted by name), and for the entry being shown the fields it
// selects (its Delphi field entries in NUMBER order) and the fields still available (the
// entity's or the view's fields without a field entry of this entry). Every change is written
// into the model at once; only a reorder of the selected list waits until WriteOrder (called by
// Fill before another entry is shown, and by the dialog's Close).
//
// Owner: the dialog (or a test) that makes it; it holds a counted reference to the model.
// Invariants: entries_ is sorted by name; selected_ and available_ belong to entryId_ (0: none
// shown); orderChanged_ is set by Move only and cleared by WriteOrder. Positions are 0-based.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;

class tDelphiFieldSelection {
 public:
  // One line of a list: its text and the id behind it (entry id, model or view field id, or
  // Delphi field entry id).
  struct tItem {
    tString text;
    int32_t id = 0;
  };

  // Reads the module's entries; an entry whose ALL_FIELDS is 'T' gets its missing field entries.
  tDelphiFieldSelection(tDataModel* model, int32_t moduleId);
  ~tDelphiFieldSelection();
  tDelphiFieldSelection(const tDelphiFieldSelection&) = delete;
  tDelphiFieldSelection& operator=(const tDelphiFieldSelection&) = delete;

  // Re-reads the module's entries (names and ids), after the lookups dialog may have added some.
  void LoadEntries();
  const std::vector<tItem>& Entries() const { return entries_; }
  int32_t EntryPosition(int32_t entryId) const;  // -1 when not listed

  // Shows an entry: writes a pending reorder of the entry shown so far, then fills both lists.
  // An id not among the entries shows none.
  void Fill(int32_t entryId);
  int32_t EntryId() const { return entryId_; }
  bool IsQuery() const { return query_; }  // the entry shown is a query entry
  // Fields of logical (virtual) model fields are offered only when the model's DBMS allows them.
  bool VirtualFields() const { return virtualFields_; }

  const std::vector<tItem>& Available() const { return available_; }
  const std::vector<tItem>& Selected() const { return selected_; }

  // Appends a field entry for the available item p; the available position to select after it
  // (-1 when none remains or nothing was added).
  int32_t Add(int32_t position);
  void AddAll();
  // Deletes the field entry of the selected item p (with the lookups of other entries that take
  // their values from it); an ordinary field goes back to the end of the available list. The
  // selected position to select after it (-1: none remains or nothing was removed).
  int32_t Remove(int32_t position);
  void RemoveAll();
  // The user moved a selected item; the new order is written by WriteOrder.
  void Move(int32_t from, int32_t to);
  bool IsOrderChanged() const { return orderChanged_; }
  void WriteOrder();

  // The selected item's field entry.
  bool IsLookup(int32_t position);
  bool IsReadOnly(int32_t position);
  bool IsVisible(int32_t position);
  void SetFlag(int32_t position, const char* field, bool on);  // READ_ONLY or VISIBLE
  // Renaming a lookup field: its NAME trimmed, and the list text's part up to its first ".".
  tTmpStr RenameStart(int32_t position);
  tTmpStr RenamePrefix(int32_t position);
  // Writes NAME as given; false (nothing written) when it is empty after trimming or the item is
  // not a lookup field.
  bool Rename(int32_t position, const tStr& name);

 private:
  void WriteAllFieldsOff();
  bool ValidSelected(int32_t position) const;
  int32_t AppendFieldEntry(int32_t fieldId);  // the new entry's IDENTIFIER, 0 on failure
  tTmpStr SelectedText(int32_t fieldEntryId);

  tDataModel* model_;  // counted reference
  int32_t moduleId_;
  int32_t entryId_ = 0;
  bool query_ = false;
  bool virtualFields_ = false;
  bool orderChanged_ = false;
  std::vector<tItem> entries_;
  std::vector<tItem> available_;
  std::vector<tItem> selected_;
};
