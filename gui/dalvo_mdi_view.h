#pragma once
// tDalvoMDIView: the base of every model window in the main frame's MDI client (diagram and
// browser windows). It gives the main frame one fixed set of questions and commands to put to
// the active child; the base answers "cannot" and does nothing. Activation and closing keep the
// main frame's tool bands and menu bar in step, through the main view interface.

#include <cstdint>

#include "gui/mdi.h"

class tDataModelAgent;
class tErdView;
class tClassX;

class tDalvoMDIView : public tMView {
 public:
  static constexpr int32_t kClassId = 200030009;

  // An MDI child of the main frame's client with mdi set, else a pop-up window of the frame.
  tDalvoMDIView(tMDIAppView* frame, bool mdi);
  // The same in the program's main view.
  explicit tDalvoMDIView(bool mdi);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool EraseBackground(tEvent*) override { return true; }  // the window paints all of itself
  bool OnActivate(tEvent* event) override;

  virtual tDataModelAgent* GetAgent() { return nullptr; }
  virtual void ToolChanged(int32_t, int32_t) {}
  virtual bool CanCut() { return CanDelete(); }
  virtual bool CanDelete() { return false; }
  virtual bool CanCopy() { return false; }
  virtual bool CanPaste() { return false; }
  virtual bool CanEdit() { return false; }
  virtual bool CanHide() { return false; }
  virtual bool CanShowContextMenu() { return false; }
  virtual bool CanZoomIn() { return false; }
  virtual bool CanZoomOut() { return false; }
  virtual bool CanPrint() { return false; }
  virtual tErdView* AsErdView() { return nullptr; }
  virtual bool SpareQuery() { return false; }
  virtual void Redraw() {}
  virtual void SetDisplayOption(int32_t, int32_t) {}
  virtual void Refresh() {}
  virtual int32_t GetZoom() { return 100; }
  virtual void SetZoom(int32_t) {}
  virtual void ZoomIn() {}
  virtual void ZoomOut() {}
  virtual void ZoomCenter() {}
  virtual void FitToWindow() {}
  virtual void ShowZoom() {}
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void CopyFromDictionary() {}
  virtual void Paste() {}
  virtual void Delete() {}
  virtual void Edit() {}
  virtual void ShowContextMenu() {}
  virtual void SetPrintLayout() {}
  virtual void ScrollToObject(tClassX*, bool, int32_t, int32_t) {}
  // "Fit-to Program Window": the child covers the whole MDI client.
  virtual void FitToProgramWindow();
  virtual void ShowScrollBars(bool) {}
};
