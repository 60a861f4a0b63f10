#pragma once
// tEntityViewsDialog: "Views of Entity", the logical views of one entity, where the designer
// adds, copies, edits and deletes them and looks at a view's rows in the database. Every change
// is written to the model at once; the dialog has no Cancel. run_entity_views_dialog runs it for
// the model agent.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tEntityDescr;
class tEntityLogViewsDescr;
class tErdAgent;
class tListBox;
class tPushButton;

// Owner: its runner. Holds the agent, the entity and the entity's views counted from
// construction until it is cleaned up (the entity and its views are let go while the view
// definition dialog runs, and taken again after it). Invariant: viewIds_ holds one entry per
// list line, entry n - 1 the view IDENTIFIER of line n, whatever the sorted list did.
class tEntityViewsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070086;
  static constexpr uint16_t kHelpTopic = 450;

  tEntityViewsDialog(tWindow* parent, tErdAgent* agent, int32_t entityId);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  bool NewView(tClassX*, int32_t);
  bool CopyView(tClassX*, int32_t);
  bool EditView(tClassX*, int32_t);
  bool DeleteView(tClassX*, int32_t);
  bool ShowPhysicalData(tClassX*, int32_t);
  bool OnSelectionChanged(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);

  enum tButton {
    kNewButton,
    kCopyButton,
    kEditButton,
    kDeleteButton,
    kDataButton,
    kCloseButton,
    kHelpButton
  };
  tListBox* GetList() const { return list_; }
  tPushButton* GetButton(tButton which) const { return buttons_[which]; }
  const tNumList& GetViewIds() const { return viewIds_; }
  // The view IDENTIFIER of the selected line, 0 without a selection.
  int32_t SelectedViewId();

 private:
  void FillList();
  void UpdateButtons();
  // Takes the entity and its views (again).
  void TakeEntity(int32_t entityId);
  void ReleaseEntity();
  // Adds a line of the name for the view, keeping viewIds_ in step; its position.
  int32_t AddLine(const tStr& name, int32_t viewId);
  void RemoveLine(int32_t position);
  // A new row of the entity's views: its record number (0 when none could be appended) and
  // IDENTIFIER.
  int32_t AppendView(int32_t& viewId);

  tListBox* list_ = nullptr;
  tPushButton* buttons_[7] = {};
  tErdAgent* agent_ = nullptr;                   // counted
  tNumList viewIds_{false};                      // duplicates kept: one entry per line
  tEntityLogViewsDescr* entityViews_ = nullptr;  // counted, or null
  tEntityDescr* entity_ = nullptr;               // counted, or null
  int32_t entityId_ = 0;
};

// Runs "Views of Entity" modally over the parent for the entity and answers its result.
int32_t run_entity_views_dialog(tWindow* parent, tErdAgent* agent, int32_t entityId);
