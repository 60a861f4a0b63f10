#pragma once
// tRelEntitiesDialog: "Select the Parent and Child Entities to Link", asked when a relationship
// is drawn to a box that stands for several entities (an embedded diagram's box): the candidate
// parents and children by title, each list in ascending byte order, the first of each chosen
// until the user picks another.

#include <cstdint>
#include <vector>

#include "gui/dialog.h"

class tDataModel;
class tListBox;
class tNumList;

// Fills the list with the titles of the candidates' entities (the name when the title is empty),
// each before the first item whose text is not smaller byte by byte, so that equal titles keep
// the later candidate first; candidates without an entity are left out. ids receives the
// identifiers in step with the list's items.
void fill_entity_list(tDataModel* model, const tNumList& candidates, std::vector<int32_t>& ids,
                      tListBox* list);

// Owner: its runner, within one call. Holds the model counted until cleaned up. Invariant: the
// two id vectors hold the identifiers of their lists' items at index position - 1.
class tRelEntitiesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070027;
  static constexpr uint16_t kHelpTopic = 1030;

  tRelEntitiesDialog(tWindow* parent, tDataModel* model, const tNumList& parents, const tNumList& children);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  int32_t GetParentId() const { return parentId_; }
  int32_t GetChildId() const { return childId_; }
  tListBox* GetParentList() const { return parentList_; }
  tListBox* GetChildList() const { return childList_; }

  bool OnParentSelect(tClassX* = nullptr, int32_t = 0);
  bool OnChildSelect(tClassX* = nullptr, int32_t = 0);
  bool OnOk(tClassX* = nullptr, int32_t = 0);

 private:
  tDataModel* model_ = nullptr;  // counted
  tListBox* parentList_ = nullptr;
  tListBox* childList_ = nullptr;
  std::vector<int32_t> parentIds_;
  std::vector<int32_t> childIds_;
  int32_t parentId_ = 0;
  int32_t childId_ = 0;
};
