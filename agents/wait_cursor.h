#pragma once
// tAgentWaitCursor: one level of the main frame's wait cursor for a scope, begun by the
// constructor and ended by the destructor, so that every path out of an operation ends exactly
// the level it began (and none when there is no frame).

#include "gui/app_view.h"

class tAgentWaitCursor {
 public:
  tAgentWaitCursor() : frame_(app_view()) {
    if (frame_ != nullptr) frame_->BeginWaitCursor(-1);
  }
  ~tAgentWaitCursor() {
    if (frame_ != nullptr) frame_->EndWaitCursor(false);
  }
  tAgentWaitCursor(const tAgentWaitCursor&) = delete;
  tAgentWaitCursor& operator=(const tAgentWaitCursor&) = delete;

 private:
  tAppView* frame_;
};
