#pragma once
// The two bands of the main frame's rebar that combine several controls: the display band (the
// display box and the Display tool bar) and the zoom band (the Zoom tool bar, the zoom box and
// the Zoom-In tool bar), and the class of the zoom box. Each band takes its controls as children,
// places them side by side once and sizes itself to hold them; a later change of a control's
// size does not re-arrange them.

#include "gui/combo_box.h"
#include "gui/rebar.h"

class tToolBar;

// Owner: the rebar's band that holds it. Holds the Display tool bar counted until its clean-up.
class tDisplayRebarBand : public tReBarBandChild {
 public:
  tDisplayRebarBand(tWindow* parent, tComboBox* displayBox, tToolBar* displayBar);
  ~tDisplayRebarBand() override;
  void Cleanup() override;

 private:
  tToolBar* displayBar_ = nullptr;  // counted
};

// Owner: the rebar's band that holds it.
class tZoomRebarBand : public tReBarBandChild {
 public:
  tZoomRebarBand(tWindow* parent, tComboBox* zoomBox, tToolBar* zoomBar, tToolBar* zoomInBar);
};

// The zoom box: an editable combo box with no behaviour beyond its base.
class tZoomComboBox : public tEditComboBox {
 public:
  tZoomComboBox(const tRect& area, tWindow* parent, bool simple, bool sorted)
      : tEditComboBox(area, parent, simple, sorted) {}
};
