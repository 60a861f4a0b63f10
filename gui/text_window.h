#pragma once
// tTextWindow: the pop-up window that shows or edits one text: a rich edit (plain windows) or
// the source editor's view, a tool strip of editing commands above it and, for source-editor
// windows, a status bar with the caret's line and column. Shown modelessly (closing through a
// bound handler or by hiding) or run modally with its own message loop. Derived windows add
// their own tool buttons.
//
// The modal-run seam: while a tTextWindowScripts lives, each modal run takes the next script
// (type into the window, close it, press Esc ...); a run that is still going when no input waits
// any more is closed through the close box. Every run is recorded.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/app_view.h"
#include "gui/handler.h"

class tEditText;
class tIcon;
class tReBar;
class tStatusBar;
class tToolBar;
class tIconButton;

// Owner: its maker, which destroys it (closing never does). Invariants: text_ is made in the
// constructor and lives until the clean-up; status_ is set exactly for source-editor windows;
// modal_ is true exactly during ExecuteModal's loop.
class tTextWindow : public tPopUpView {
 public:
  // Image indexes of the strip "CODE_EDITOR_N".
  enum tImage : int32_t {
    kSaveImage = 0,
    kCutImage = 1,
    kCopyImage,
    kPasteImage,
    kPrintImage,
    kUndoImage,
    kRedoImage,
    kFindImage,
    kReplaceImage,
    kPickImage = 10,
    kPreviewImage = 11
  };
  static constexpr uint16_t kEscapeKey = 0x1B;
  // A place whose x and y are kCentred: the window opens centred on its owner.
  static constexpr int32_t kCentred = INT32_MIN;
  static constexpr uint16_t kCtrlF4Key = 0x273;

  // The area is the window's place (gui/modal_owner.h): its outer area counted from its owner's
  // top-left corner, kept on the screen; textSource: the source editor's document (null: its own).
  tTextWindow(tWindow* parent, const tStr& title, const tRect& area, bool minimizeBox, bool readOnly,
              bool wordWrap, bool plain, void* textSource = nullptr);
  ~tTextWindow() override;
  void Cleanup() override;
  void Show() override;
  bool HandleEvent(tEvent* event) override;
  bool OnClose(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  tIcon* GetIcon() override { return icon_; }

  void SetCloseHandler(tClassX* target, tHandler handler, int32_t value);
  void AppendText(const tStr& text, COLORREF colour = static_cast<COLORREF>(-1));
  void AppendLine(const tStr& text, COLORREF colour = static_cast<COLORREF>(-1));
  void ClearText();
  tString GetText();
  void SetIcon(tIcon* icon);
  void SetTabWidth(int32_t width);
  tIconButton* AddToolButton(int32_t imageIndex, tHandler handler, tClassX* target, int32_t value,
                             const tStr& toolTip, int32_t style, bool separatorBefore);
  // The window's place, in the terms the constructor takes it.
  tRect GetOuterArea();
  // Runs the window modally; true unless Esc closed it. With release the window is destroyed
  // after the run (the answer is taken first).
  bool ExecuteModal(bool release);

  // Command handlers of the tool strip; the notifications of the text control.
  bool OnCut(tClassX*, int32_t);
  bool OnCopy(tClassX*, int32_t);
  bool OnPaste(tClassX*, int32_t);
  bool OnPrint(tClassX*, int32_t);
  bool OnUndo(tClassX*, int32_t);
  bool OnRedo(tClassX*, int32_t);
  bool OnFind(tClassX*, int32_t);
  bool OnReplace(tClassX*, int32_t);
  bool UpdateUndoRedo(tClassX* = nullptr, int32_t = 0);
  bool UpdatePosition(tClassX* = nullptr, int32_t = 0);
  bool Print();

  tEditText* GetEditText() const { return text_; }
  tToolBar* GetToolBar() const { return toolBar_; }
  tReBar* GetReBar() const { return reBar_; }
  tStatusBar* GetStatusBar() const { return status_; }
  tWindow* GetTextControl() const;
  bool IsReadOnly() const { return readOnly_; }
  bool IsPlain() const { return plain_; }
  bool GetResult() const { return result_; }
  void SetResult(bool result) { result_ = result; }
  bool IsModal() const { return modal_; }
  const tString& GetStatusLine() const { return statusLine_; }
  const tString& GetStatusColumn() const { return statusColumn_; }

  // Caret as the pickers take it: the character offset, -1 while a rich edit has a selection.
  int32_t GetCaretOffset();
  // Inserts at the caret as one undoable edit and puts the caret after the inserted text.
  void InsertAtCaret(const tStr& text, int32_t caret);

 protected:
  void Layout();

 private:
  void BuildToolStrip();
  void HoldOnScreen(tRect area);
  void Place(const tRect& place);
  HWND Owner() const;
  void FitToText();
  void TakeMainViewFonts();
  bool PrintPlain(tPrinter* printer, const tStr& title, const tStr& text, int32_t copies);

  tEditText* text_ = nullptr;  // counted
  bool result_ = true;
  tReBar* reBar_ = nullptr;       // counted
  tToolBar* toolBar_ = nullptr;   // not counted: the rebar band's child
  tStatusBar* status_ = nullptr;  // counted
  bool readOnly_ = false;
  bool plain_ = true;
  tIcon* icon_ = nullptr;  // counted
  tHandlerBinding closeHandler_;
  bool quit_ = false;
  bool modal_ = false;
  bool fitted_ = false;   // grown to its text on the first show
  bool centred_ = false;  // to be centred on its owner on the first show, once its size is known
  tString statusLine_;
  tString statusColumn_;
};

// A record of one modal run of a text window.
struct tTextWindowRun {
  std::string caption;
  bool scripted = false;
  bool result = false;
};
class tTextWindowScripts {
 public:
  using tScript = std::function<void(tTextWindow&)>;
  explicit tTextWindowScripts(std::vector<tScript> scripts = {});
  ~tTextWindowScripts();
  tTextWindowScripts(const tTextWindowScripts&) = delete;
  tTextWindowScripts& operator=(const tTextWindowScripts&) = delete;
  void Add(tScript script) { scripts_.push_back(std::move(script)); }
  const std::vector<tTextWindowRun>& Runs() const { return runs_; }

  static tTextWindowScripts* Installed();
  bool TakeScript(tScript& script);
  void Record(const tTextWindowRun& run) { runs_.push_back(run); }

 private:
  std::vector<tScript> scripts_;
  size_t next_ = 0;
  std::vector<tTextWindowRun> runs_;
  tTextWindowScripts* previous_ = nullptr;
};
