#pragma once
// tAppView: the application frame, one per program: help, the keyboard hook for hot keys, the
// wait cursor, the menu bar and the tracked pop-up menu with the routing of the menu messages,
// and the fonts of the text windows. tPopUpView: a free pop-up window.

#include <cstdint>

#include "gui/geometry.h"
#include "gui/view.h"
#include "platform/win32/message.h"

class tFont;
class tMenu;
class tPopUpMenu;
class tPrinter;

// A handler bound to the key hook: called with the target, the key event and 1 for a press,
// 0 for a release; true claims the key.
using tKeyHandler = bool (*)(tClassX* target, tEvent* event, int32_t pressed);

// Owner: the program's entry code. Invariants: app_view() is this object from construction to
// clean-up; the keyboard lock and the capture are held exactly while the wait count is above 0;
// the key hook is installed exactly while a key handler is bound; the menu bar, when set, is the
// window's menu.
class tAppView : public tView {
 public:
  static constexpr int32_t kClassId = 1030007;

  tAppView();  // the derived frame creates the window
  ~tAppView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  // Replaces the frame's menu bar (counted): the old one is taken off the window and released.
  virtual void SetMenuBar(tMenu* menuBar);
  tMenu* GetMenuBar() const { return menuBar_; }
  void RedrawMenuBar();
  // The pop-up menu being tracked (counted); its commands are routed like the bar's.
  void SetPopupMenu(tPopUpMenu* menu);
  // Clears the tracked pop-up menu when it is the given one.
  void ClearPopupMenu(tPopUpMenu* menu);
  // The same without giving its reference back: for a menu that is being destroyed.
  void ForgetPopupMenu(const tPopUpMenu* menu);
  tPopUpMenu* GetPopupMenu() const { return popupMenu_; }

  virtual void ShowHelp(uint16_t topic);
  virtual void ShowHtmlHelp(uint16_t topic);
  virtual void ShowHtmlHelpFile(const tStr& file, uint16_t topic);
  virtual void SearchHelp();
  virtual void SearchHtmlHelp();
  virtual bool OnEndSession(tEvent*) { return false; }

  // Wait cursor: depth 0 ends every level, a negative depth adds one, a positive one sets it.
  void BeginWaitCursor(int32_t depth);
  // The depth before; with all, every level ends.
  int32_t EndWaitCursor(bool all);
  int32_t GetWaitCount() const { return waitCount_; }

  void SetKeyHandler(tClassX* target, tKeyHandler handler);
  bool HasKeyHook() const { return hook_ != nullptr; }
  void ShowHelpFor(tWindow* window);
  void ShowHelpOnHelp();
  // The help files: the program's folder and base name with "HLP" or "CHM".
  tString GetHelpFile(bool html);
  bool HasHtmlHelp() const { return htmlHelp_ != nullptr; }

  void SetTextFont(tFont* font, int32_t value);
  void SetPrintFont(tFont* font, int32_t value);
  // The font and colour a plain text window prints with.
  void SetTextPrintFont(tFont* font, int32_t value);
  void SetEditorFont(tFont* font, int32_t value);
  void SetEditorFont2(tFont* font, int32_t value);
  tFont* GetTextFont() const { return textFont_; }
  tFont* GetPrintFont() const { return printFont_; }
  tFont* GetTextPrintFont() const { return textPrintFont_; }
  tFont* GetEditorFont() const { return editorFont_; }
  tFont* GetEditorFont2() const { return editorFont2_; }
  // The values kept with the fonts: their colours (0x00BBGGRR).
  int32_t GetTextFontValue() const { return textFontValue_; }
  int32_t GetPrintFontValue() const { return printFontValue_; }
  int32_t GetTextPrintFontValue() const { return textPrintFontValue_; }
  int32_t GetEditorFontValue() const { return editorFontValue_; }
  int32_t GetEditorFont2Value() const { return editorFont2Value_; }
  void SetPrinter(tPrinter* printer) { printer_ = printer; }
  tPrinter* GetPrinter() const { return printer_; }
  tRect& EditWindowArea() { return editWindowArea_; }
  bool GetGeneralOption() const { return generalOption_; }
  void SetGeneralOption(bool on) { generalOption_ = on; }
  bool GetDrawingSwitch() const { return drawingSwitch_; }
  void SetDrawingSwitch(bool on) { drawingSwitch_ = on; }

 private:
  static LRESULT HookProcedure(int code, WPARAM wParam, LPARAM lParam);
  // The menu messages offered to the bar, then to the tracked pop-up menu.
  bool HandleMenuEvent(tEvent* event);
  void ReplaceFont(tFont*& slot, int32_t& valueSlot, tFont* font, int32_t value);

  tMenu* menuBar_ = nullptr;  // counted
  tPrinter* printer_ = nullptr;
  tClassX* keyTarget_ = nullptr;  // counted
  tKeyHandler keyHandler_ = nullptr;
  tRect editWindowArea_;
  int32_t waitCount_ = 0;
  HHOOK hook_ = nullptr;
  tPopUpMenu* popupMenu_ = nullptr;  // counted
  bool generalOption_ = true;
  HCURSOR previousCursor_ = nullptr;
  bool drawingSwitch_ = false;
  tFont* textFont_ = nullptr;
  int32_t textFontValue_ = 0;
  tFont* printFont_ = nullptr;
  int32_t printFontValue_ = 0;
  tFont* textPrintFont_ = nullptr;
  int32_t textPrintFontValue_ = 0;
  tFont* editorFont_ = nullptr;
  int32_t editorFontValue_ = 0;
  tFont* editorFont2_ = nullptr;
  int32_t editorFont2Value_ = 0;
  using tHtmlHelp = HWND (*)(HWND, LPCSTR, UINT, DWORD_PTR);
  tHtmlHelp htmlHelp_ = nullptr;
};

// The program's application view, null when none lives.
tAppView* app_view();

class tPopUpView : public tView {
 public:
  static constexpr int32_t kClassId = 1030035;
  tPopUpView(uint32_t flags, const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }

 protected:
  explicit tPopUpView(tWindow* parent) : tView(parent) {}  // the derived class creates the window
};
