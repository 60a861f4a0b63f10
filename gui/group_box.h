#pragma once
// tGroupBox: the framed group of a dialog. Controls created with a group box as their parent
// join its members: they become children of the group box's parent, placed relative to the
// box, and the arrow keys move the focus among them.

#include <cstdint>

#include "foundation/collect.h"
#include "gui/window.h"

// Owner: its holders, like every window. It owns its members (counted, in the order they
// joined); its clean-up destroys them. Invariant: every member's group is this box and its
// parent is the box's parent.
class tGroupBox : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030028;

  tGroupBox(const tRect& area, tWindow* parent);
  ~tGroupBox() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool TakeFocus(bool) override { return false; }
  bool HandleMnemonic(const tKeyStroke& key, tEvent* event) override;
  // Move the focus from the focused member to the next (previous) one that takes it, wrapping;
  // nothing when the focus is not on a member. Both answer false.
  bool FocusNextChild(tWindow* child) override;
  bool FocusPreviousChild(tWindow* child) override;

  virtual void AddMember(tWindow* control);
  virtual void RemoveMember(tWindow* control);
  int32_t GetMemberCount() const { return members_->Count(); }
  bool IsMember(const tWindow* control) const { return members_->IndexOf(control) > 0; }
  tCollect* GetMembers() const { return members_; }
  tWindowIter* GetMemberIter() const { return new tWindowIter(members_); }  // the caller deletes it

 private:
  void FocusMember(bool forward);
  // Lets go of every member: each leaves the group (giving back its reference to the box) and
  // is killed unless its window went already; the box's references go last.
  void ReleaseMembers();

  tCollect* members_ = nullptr;  // counted
};
