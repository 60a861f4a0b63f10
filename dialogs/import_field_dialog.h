#pragma once
// tImportFieldDialog: the matching of a relationship's parent key fields with the child fields
// that are to hold the foreign key, shown by the key migration when parent keys are left
// unpaired. The dialog knows only the entries its caller gives it; the key migration reads the
// pairs afterwards and changes the dictionary itself. run_field_matching is the matcher the
// start-up installs into the key migration's seam.

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/core/relation_descr.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "platform/text/text_case.h"

class tListBox;
class tPushButton;

// One entry of the lists: its display text and its identifier.
struct tStrID {
  std::string text;
  int32_t id = 0;
};
// A parent key field (or one key attribute of an object-typed key field).
struct tMasterFld : tStrID {
  int32_t pairedSlave = 0;  // the child field paired with it, 0 while unpaired
  int32_t ancestor = 0;     // the root key it descends from, 0 for a root key and key attributes
  int32_t globType = 0;     // GLOB_TYPE of its base type
  std::string attrPath;     // empty for a plain key field
};
// A child field that may take a parent key.
struct tSlaveFld : tStrID {
  int32_t ancestor = 0;  // non-zero for a field that is a foreign key already
  int32_t globType = 0;
};

// The place after which an entry of the text goes in a list kept in ascending order of the
// upper-cased texts (0: in front); an equal text goes after those already there.
template <class tEntry>
size_t find_insert_position(const std::string& text, const std::vector<tEntry>& list) {
  const std::string key = text_upper(text);
  size_t low = 0;
  size_t high = list.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (key < text_upper(list[middle].text))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// Owner: the key migration's matcher, which makes, fills, runs and destroys it in one call.
// Invariants: masters_ and slaves_ are sorted by upper-cased text; unpaired_ holds the masters
// without a pair in the order of masters_ (indexes into it); the parent list shows unpaired_ and
// the child list slaves_, position for position.
class tImportFieldDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070005;
  static constexpr uint16_t kHelpTopic = 410;

  tImportFieldDialog(tWindow* parent, bool autoCreateAllowed);
  int32_t ClassId() const override { return kClassId; }

  // "Identifying relation: PARENT->CHILD" or "Non-identifying ...".
  void SetRelationCaption(const tStr& parentName, const tStr& childName, bool identifying);
  void AddMasterField(const tStr& text, int32_t parentFieldId, int32_t ancestorId, int32_t globType,
                      const tStr& attrPath);
  void AddSlaveField(const tStr& text, int32_t childFieldId, int32_t ancestorId, int32_t globType);
  // Pairs a child field with the parent key that the dictionary already links it to; false when
  // either is unknown, the key or the child field is paired already, or the pair is refused.
  bool PreMatch(int32_t parentFieldId, int32_t childFieldId, const tStr& attrPath);
  void RefreshLists();
  bool HasUnmatched();
  int32_t GetUnmatchedCount();
  // The child field paired with the key of that id and path; 0 when unpaired or unknown.
  int32_t GetMatchedSlaveId(int32_t parentFieldId, const tStr& attrPath) const;

  // A slave without an ancestor takes any master; one that descends from a key takes only that
  // key or a key descending from the same root.
  static bool CanMatch(const tMasterFld& master, const tSlaveFld& slave);

  tListBox* GetParentList() const { return parentList_; }
  tListBox* GetChildList() const { return childList_; }
  tPushButton* GetMatchButton() const { return match_; }
  tPushButton* GetUnmatchButton() const { return unmatch_; }
  tPushButton* GetAutoCreateButton() const { return autoCreate_; }
  tPushButton* GetOkButton() const { return ok_; }
  const std::vector<tMasterFld>& GetMasters() const { return masters_; }
  const std::vector<tSlaveFld>& GetSlaves() const { return slaves_; }

  bool OnParentSelect(tClassX*, int32_t);
  bool UpdateButtons(tClassX*, int32_t);
  bool OnMatch(tClassX*, int32_t);
  bool OnUnmatch(tClassX*, int32_t);
  bool OnAcceptButton(tClassX*, int32_t);

 private:
  // The master paired with the slave (the first in the order of all masters), or null.
  const tMasterFld* FindMasterOf(const tSlaveFld& slave) const;
  tMasterFld* SelectedMaster();
  tSlaveFld* SelectedSlave();
  // The selected pair when Match may pair it: both selected, the pair accepted, the slave free.
  bool MatchablePair(tMasterFld*& master, tSlaveFld*& slave);

  tListBox* parentList_ = nullptr;  // not counted: children
  tListBox* childList_ = nullptr;
  tPushButton* match_ = nullptr;
  tPushButton* unmatch_ = nullptr;
  tPushButton* autoCreate_ = nullptr;
  tPushButton* ok_ = nullptr;
  bool autoCreateAllowed_ = false;
  std::vector<tMasterFld> masters_;
  std::vector<size_t> unpaired_;
  std::vector<tSlaveFld> slaves_;
};

// The key migration's matcher: fills the dialog with the relationship's parent keys and child
// fields, pairs what the rows already pair, runs it when keys stay unpaired, and writes the
// pairs back into the rows; false after Cancel.
bool run_field_matching(tRelationDescr& relation, std::vector<tFieldMatch>& rows);
