#pragma once
// tWaitCursor: one level of the main frame's wait cursor for the scope that holds it, begun at
// construction and ended at destruction, so that every path out of the scope ends exactly the
// level it began. Nothing without a main frame.

#include "gui/app_view.h"

class tWaitCursor {
 public:
  tWaitCursor() : frame_(app_view()) {
    if (frame_ != nullptr) frame_->BeginWaitCursor(-1);
  }
  ~tWaitCursor() {
    if (frame_ != nullptr) frame_->EndWaitCursor(false);
  }
  tWaitCursor(const tWaitCursor&) = delete;
  tWaitCursor& operator=(const tWaitCursor&) = delete;

 private:
  tAppView* frame_;
};
