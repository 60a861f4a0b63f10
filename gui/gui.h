#pragma once
// tGUI: the application GUI object. It owns the program's module handles, registers the one
// window class of the library ("ClassXwindow"), creates every window of the library, turns every
// window message into a handler call of the window object that owns the window, runs the message
// loop and keeps the stack of running modal dialogs.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "platform/win32/base/win_types.h"
#include "platform/win32/image_list.h"
#include "platform/win32/window.h"

class tAppView;
class tBrush;
class tDialog;
class tFileName;
class tFont;
class tMouseCursor;
class tView;
class tWindow;
class tWinVer;
struct tEvent;

// One for the whole program, reached through tGUI::Get (made there on first use, in the entry
// function of the program). Invariants: the resource module is the program's own module or a
// library this object loaded and has not freed; the pending window is set only during one
// window-creating call; every object in the window list holds a window that is not of the own
// class (a subclassed control or a dialog), counted by the list.
class tGUI {
 public:
  static constexpr const char* kClassName = "ClassXwindow";

  explicit tGUI(HINSTANCE instance);
  tGUI(const tGUI&) = delete;
  tGUI& operator=(const tGUI&) = delete;
  ~tGUI();

  static tGUI& Get();

  HINSTANCE GetInstance() const { return instance_; }
  HMODULE GetResourceModule() const { return resourceModule_; }
  // Makes the library of that name (trimmed) the resource module, for windows and texts alike
  // (the catalog texts are read through tResModule, kept in step here). A library that cannot
  // be loaded keeps the current one and gives false; an empty name makes the program the
  // resource module again.
  bool SetResourceLibrary(const char* fileName);
  void FreeResourceLibrary();

  // Keeps the arguments of the entry function, registers the window class and the hot-key
  // messages, reads the non-client metrics and the character width unit.
  void Start(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
  // The exit code of the loop; frees the resource library.
  int Stop();
  int Run();
  void DispatchMessage(MSG& message);
  // Ctrl+F4 and Ctrl+F6 for the frame's MDI children, as the loop takes them from a key press
  // before dispatching it; true when taken. A key press that reaches a control straight from its
  // view (a grid's cell editor) never passes the loop: whoever receives it offers it here.
  bool TranslateMDIKeys(MSG& message);
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  tWindow* FindWindowObject(HWND window);
  // Creates the window of an object: the own class when className is null. Child windows take
  // the next control number (13, 14, ...) as their identifier, top-level windows 0.
  HWND CreateWindow(tWindow* object, const char* className, DWORD style, const tRect& area, DWORD exStyle,
                    void* parameter = nullptr);
  // A dialog window from the empty template "_DLG_" at an area in dialog units; false and no
  // window when the template is missing.
  bool CreateDialogWindow(tDialog* dialog, const tRect& area, bool popUp);
  HWND CreateMDIChild(tView* view);
  void AttachControl(tWindow* object, HWND window);
  void DestroyWindow(tWindow* object);
  void SubclassControl(tWindow* object);

  void PushModal(tWindow* dialog);
  void PopModal();
  tWindow* GetTopModal();
  int32_t GetModalDepth() const { return modalStack_.Count(); }

  tWindow* GetFocusWindow();
  tWindow* GetActiveWindowObject();
  void GetCursorPosition(tLocation& point, tWindow* window);
  void SetCursorPosition(const tLocation& point, tWindow* window);
  // The program file's full path (no length limit).
  bool GetModulePath(tFileName& path);

  COLORREF GetSysColor(int index) const;
  int32_t GetColorDepth() const;
  tArea GetScreenSize() const;
  tRect GetScreenArea() const;
  tRect CenterOnScreen(const tRect& area) const;

  HWND GetMDIClient() const { return mdiClient_; }
  void SetMDIClient(HWND client) { mdiClient_ = client; }
  HWND GetModelessDialog() const { return modelessDialog_; }
  void SetModelessDialog(HWND dialog) { modelessDialog_ = dialog; }
  int GetShowCommand() const { return showCommand_; }
  void SpendShowCommand() { showCommand_ = -1; }
  const char* GetCommandLine() const { return commandLine_.Str(); }
  int32_t GetRichEditVersion() const { return richEditVersion_; }
  int32_t GetCharWidthUnit() const { return charWidthUnit_; }
  bool IsLowColor() const { return lowColor_; }
  // The screen's colour depth decides it at start; a changed display (or a test) sets it.
  void SetLowColor(bool lowColor) { lowColor_ = lowColor; }
  // The menus' image list, loaded from a bitmap of the resource module with its mask colour
  // (the one loaded before is destroyed); null when the bitmap is missing.
  HIMAGELIST LoadMenuImages(const char* bitmap, COLORREF maskColor);
  HIMAGELIST GetMenuImages() const { return menuImages_; }
  const NONCLIENTMETRICSA& GetNonClientMetrics() const { return metrics_; }
  tMouseCursor* GetArrowCursor() const { return arrowCursor_; }
  tWinVer* GetWindowsVersion() const { return windowsVersion_; }
  bool IsKeyboardLocked() const { return keyboardLock_; }
  void SetKeyboardLock(bool locked) { keyboardLock_ = locked; }
  UINT GetHotKeyPressMessage() const { return hotKeyPress_; }
  UINT GetHotKeyReleaseMessage() const { return hotKeyRelease_; }
  UINT GetFindReplaceMessage() const { return findReplace_; }
  bool IsStarted() const { return started_; }

 private:
  void RegisterOwnClass();

  HINSTANCE instance_;
  HMODULE resourceModule_;
  HWND mdiClient_ = nullptr;
  HINSTANCE previous_ = nullptr;
  tString commandLine_;
  int showCommand_ = 0;
  int exitCode_ = 0;
  tCollect windowList_;
  tWindow* pending_ = nullptr;
  int32_t richEditVersion_ = 0;
  HMODULE richEditLibrary_ = nullptr;
  HWND modelessDialog_ = nullptr;
  tWinVer* windowsVersion_ = nullptr;
  int32_t charWidthUnit_ = 0;
  tMouseCursor* arrowCursor_ = nullptr;
  bool lowColor_ = false;
  HIMAGELIST menuImages_ = nullptr;
  NONCLIENTMETRICSA metrics_{};
  bool keyboardLock_ = false;
  tCollect modalStack_;
  UINT findReplace_ = 0;
  UINT hotKeyPress_ = 0;
  UINT hotKeyRelease_ = 0;
  bool started_ = false;
};

// The program-wide default GUI font ("MS Sans Serif" 8 points) every subclassed control gets,
// and the button-face brush, renewed on a system-colour change.
tFont* default_gui_font();
tBrush* button_face_brush();
void renew_button_face_brush();
