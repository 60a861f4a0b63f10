/*
 * Places the controls of two rebar bands side by side from their measured sizes, once, in the
 * constructors.
 */
#include "app/startup/display_bands.h"

#include "gui/tool_bar.h"

tDisplayRebarBand::tDisplayRebarBand(tWindow* parent, tComboBox* displayBox, tToolBar* displayBar)
    : tReBarBandChild(parent) {
  displayBox->SetParent(this);
  displayBar->SetParent(this);
  const tArea box = displayBox->GetWindowSize();
  const tArea bar = displayBar->GetWindowSize();
  // A box of 120 x 22 and a bar of 80 x 26 put the bar at x 126 and the box at y 2, in an area 206
  // wide.
  displayBar->MoveTo(box.width + 6, 0);
  displayBox->MoveTo(0, (bar.height - box.height) / 2);
  SetArea(tRect{0, 0, box.width + bar.width + 6, bar.height});
  displayBar_ = displayBar;
  displayBar_->AddRef();
}

tDisplayRebarBand::~tDisplayRebarBand() {
  if (displayBar_ != nullptr) displayBar_->Release();
}

void tDisplayRebarBand::Cleanup() {
  if (IsCleanedUp()) return;
  if (tToolBar* bar = displayBar_) {
    // Cleared before the release, so the destructor does not give the same reference back again.
    displayBar_ = nullptr;
    bar->Release();
  }
  tReBarBandChild::Cleanup();
}

tZoomRebarBand::tZoomRebarBand(tWindow* parent, tComboBox* zoomBox, tToolBar* zoomBar, tToolBar* zoomInBar)
    : tReBarBandChild(parent) {
  zoomBox->SetParent(this);
  zoomBar->SetParent(this);
  zoomInBar->SetParent(this);
  const tArea bar = zoomBar->GetWindowSize();
  const tArea box = zoomBox->GetWindowSize();
  zoomBar->MoveTo(0, 0);
  const int32_t boxX = bar.width + 6;
  zoomBox->MoveTo(boxX, (bar.height - box.height) / 2);
  // Widths of 60, 80 and 25 give boxX 66, zoomInX 151 and a band width of 175.
  const int32_t zoomInX = boxX + box.width + 5;
  zoomInBar->MoveTo(zoomInX, 0);
  const tArea zoomIn = zoomInBar->GetWindowSize();
  SetArea(tRect{0, 0, zoomInX + zoomIn.width - 1, zoomIn.height});
}
