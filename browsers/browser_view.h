#pragma once
// tDalvoBrowserView: the window of every browser, an MDI child of the main window or a pop-up
// window owned by it, which can also run modally. It carries the bars every browser window has
// (a rebar with the tool bar at the top, a help bar at the bottom) and one composite browser, to
// which it passes its commands, Edit-menu questions, keys, sizes and layout requests. Its owner
// (a model agent) learns of deactivation and closing through two bound handlers. The derived
// views make the composite and add their mode buttons.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/handler.h"

class tDalvoCompositBrowser;
class tDataModelAgent;
class tHelpBar;
class tIcon;
class tReBar;
class tTableDescr;
class tToolBar;

// One tool button that the owner added to a browser window, kept so that a view that exchanges
// its composite can put it back (image -1: a separator).
class tDBrowserToolButton : public tClassX {
 public:
  tDBrowserToolButton(int32_t image, tHandler handler, const tStr& toolTip)
      : image_(image), handler_(handler), toolTip_(toolTip) {}
  int32_t GetImage() const { return image_; }
  tHandler GetHandler() const { return handler_; }
  const tString& GetToolTip() const { return toolTip_; }
  bool IsSeparator() const { return image_ < 0; }

 private:
  int32_t image_;
  tHandler handler_;  // a member of the composite browser
  tString toolTip_;
};
using pDBrowserToolButton_tCollect = tCollectOf<tDBrowserToolButton>;

// Owner: the model agent that made it (and the main window's child list while it exists).
// Invariants: composite_ is counted and set by the derived constructor before the window is
// shown; icon_, agent_ and toolButtons_ live from construction to destruction; the bars are
// counted from construction to Cleanup, which destroys the composite first, so the composite's
// layout is written while the window still exists; modalRunning_ is true only inside
// RunModalWithOwner.
class tDalvoBrowserView : public tDalvoMDIView {
 public:
  static constexpr int32_t kClassId = 200030005;
  // The bar strips "BROWSER_NORMAL", "BROWSER_DIM" and "BROWSER_HOT".
  static constexpr int32_t kButtonSize = 24;
  static constexpr int32_t kToolBarHeight = 30;
  static constexpr int32_t kHelpImage = 20;
  static constexpr int32_t kInspectorImage = 10;
  static constexpr int32_t kBrowserImage = 9;
  static constexpr int32_t kBrowserTool = 11;           // the main window's tool while a browser is active
  static constexpr int32_t kMargin = 6;                 // around the composite's area
  static constexpr int32_t kModeSeparatorPosition = 5;  // on the tool bar, 1-based
  static constexpr int32_t kModeButtonPosition = 6;

  tDalvoBrowserView(const tStr& caption, tDataModelAgent* agent, bool mdiChild);
  // The form the derived views use; the pointer and the number are not used.
  tDalvoBrowserView(const tStr& caption, void* unused, tDataModelAgent* agent, int32_t unusedNumber,
                    bool mdiChild);
  ~tDalvoBrowserView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tWindow / tView
  void Show() override;
  bool HandleEvent(tEvent* event) override;
  bool OnClose(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnChildSetFocus(tWindow* child, tEvent* event) override;
  bool EraseBackground(tEvent*) override { return false; }
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnCustomDraw(tWindow*, tEvent*) override { return false; }
  bool OnActivate(tEvent* event) override;
  bool OnDeactivate(tEvent* event) override;
  tIcon* GetIcon() override { return icon_; }
  tArea GetMinimumSize() override;
  // tDalvoMDIView
  tDataModelAgent* GetAgent() override { return agent_; }
  void ToolChanged(int32_t, int32_t) override {}
  bool CanCut() override;
  bool CanDelete() override;
  bool CanCopy() override;
  bool CanPaste() override;
  bool CanEdit() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Delete() override;
  void Edit() override;

  // Added to the virtual table, in this order.
  virtual int32_t RunModal();
  // Runs the pop-up view modally over the owner; the composite's result (0 for an MDI child).
  virtual int32_t RunModalWithOwner(tWindow* owner);
  virtual bool LoadLayout(const tStr& fileName, bool perSystem);
  virtual bool SaveLayout();
  virtual void SetDescriptor(tTableDescr* table);
  virtual void RedrawBrowsers();
  virtual void RepositionBrowsers();
  virtual void SetSortEnabled(bool enabled);
  virtual void ShowAllFields();
  virtual void SetObjectKind(int32_t) {}
  virtual void AppendToolSeparator();
  virtual void GoToRecord(int32_t record);

  // The handlers the owner binds: called as (target, this view, value); a null handler means
  // none. The targets are counted.
  void SetDeactivateHandler(tClassX* target, tHandler handler, int32_t value);
  void SetCloseHandler(tClassX* target, tHandler handler, int32_t value);
  // An owner's button, in front of the closing separator and the Help button; its handler is a
  // member of the composite browser.
  void AddToolButton(int32_t image, tHandler handler, const tStr& toolTip);
  void AddToolSeparator();
  // The Help button's handler.
  bool ShowHelp(tClassX* sender = nullptr, int32_t value = 0);

  tDalvoCompositBrowser* GetComposite() const { return composite_; }
  tToolBar* GetToolBar() const { return toolBar_; }
  tHelpBar* GetHelpBar() const { return helpBar_; }
  tReBar* GetReBar() const { return reBar_; }
  const tString& GetName() const { return name_; }
  bool IsMdiChild() const { return isMdiChild_; }
  bool IsModalRunning() const { return modalRunning_; }
  pDBrowserToolButton_tCollect* GetToolButtons() const { return toolButtons_; }

 protected:
  // Takes a counted reference to the new composite (null: none) and lets go of the old one
  // after its Cleanup (which writes its layout).
  void SetComposite(tDalvoCompositBrowser* composite);
  // Gives the composite the view as its parent window, the tool bar and the help bar.
  void AttachComposite(tDalvoCompositBrowser* composite);
  // The owner's buttons put back on the tool bar (after an exchange of the composite), then a
  // separator and the Help button.
  void AppendOwnerButtons();
  void AppendHelpButton();
  // The mode button at position 6, after a separator at position 5 (inspector: "Browser").
  void InsertModeButton(bool inspector, tClassX* target, tHandler handler);
  // Places the rebar across the top and the help bar at the bottom; the area left between them
  // in local pixels. False (and nothing moved) while minimised or without a rebar.
  bool LayoutBars(tRect& remaining);

 private:
  void Construct(const tStr& caption, tDataModelAgent* agent, bool mdiChild);

  tDataModelAgent* agent_ = nullptr;  // counted, may be null
  tHandlerBinding deactivateHandler_;
  tHandlerBinding closeHandler_;
  tIcon* icon_ = nullptr;  // counted: "BROWSERICON"
  bool isMdiChild_ = false;
  bool modalRunning_ = false;
  bool closeRequested_ = false;
  tToolBar* toolBar_ = nullptr;  // the rebar band's child
  tHelpBar* helpBar_ = nullptr;  // counted
  tReBar* reBar_ = nullptr;      // counted
  bool pendingClose_ = false;    // a close was asked for during the modal run, done when it ends
  tString name_;
  tDalvoCompositBrowser* composite_ = nullptr;           // counted
  pDBrowserToolButton_tCollect* toolButtons_ = nullptr;  // counted
};
