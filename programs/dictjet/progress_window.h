#pragma once
// The export's small progress window: a caption naming the table being copied and a progress bar,
// in the middle of the screen.

#include "platform/win32/win_types.h"
#include "programs/dictjet/jet_export.h"

class tJetProgressWindow : public tJetProgress {
 public:
  tJetProgressWindow();
  ~tJetProgressWindow() override;
  tJetProgressWindow(const tJetProgressWindow&) = delete;
  tJetProgressWindow& operator=(const tJetProgressWindow&) = delete;

  void Caption(const std::string& text) override;
  void Percent(float percent) override;
  HWND Window() const { return window_; }

 private:
  void Repaint();

  HWND window_ = nullptr;
  HWND bar_ = nullptr;
};
