/*
 * Starts the GUI, runs the message loop and ties window handles to tWindow objects. A message
 * reaches WindowProc, which looks up the object through the window's extra bytes, the window list
 * or the pending object, then lets it handle the event or fall back to its default handler. The
 * creating methods set the pending object before asking Windows for a window, because messages
 * arrive before the handle is returned, and clear it afterwards. The window list holds a counted
 * reference to the controls and dialogs entered in it. Start has to run before the first window of
 * the own class is made.
 */
#include "gui/gui.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/file_name.h"
#include "foundation/string.h"
#include "foundation/win_ver.h"
#include "gui/app_view.h"
#include "gui/brush.h"
#include "gui/dialog.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/group_box.h"
#include "gui/icon.h"
#include "gui/text/res_module.h"
#include "gui/view.h"
#include "gui/window.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/dialog.h"
#include "platform/win32/gdi.h"
#include "platform/win32/mdi.h"
#include "platform/win32/module.h"
#include "platform/win32/resource.h"

namespace {

// Holds one reference of its own. A system colour change replaces the brush, so a caller that
// keeps the pointer longer needs its own reference.
tBrush* buttonFace = nullptr;

// Control numbers of child windows: 13 for the first, never reused while the program runs.
int32_t& next_control_number() {
  static int32_t counter = 12;
  return counter;
}

// The object pointer in the window's extra bytes: a whole pointer, never cut to 32 bits.
constexpr int kObjectSlot = 0;

bool is_own_class(HWND window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == &tGUI::WindowProc;
}

// Tells whether the window has the extra bytes for an object pointer. The window procedure cannot
// tell, since subclassed controls share it without having been registered with that room.
bool has_own_class_name(HWND window) {
  char name[13] = {};
  GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, tGUI::kClassName) == 0;
}

}  // namespace

tFont* default_gui_font() {
  static tFont* const font = [] {
    auto* made = new tFont(32, "MS Sans Serif", 0, font_height_from_points(8), false, false, false, false);
    made->AddRef();  // the program's own reference
    // The handle is made at once and kept, because controls are given it by WM_SETFONT and go on
    // using it without owning it.
    made->CreateHandle();
    return made;
  }();
  return font;
}

tBrush* button_face_brush() {
  if (!buttonFace) renew_button_face_brush();
  return buttonFace;
}

void renew_button_face_brush() {
  if (buttonFace) buttonFace->Release();
  buttonFace = new tBrush(GetSysColor(COLOR_BTNFACE), tBrush::kSolid);
  buttonFace->AddRef();
}

// resourceModule_ equal to instance_ means that no separate resource library is loaded;
// FreeResourceLibrary and Start rely on this.
tGUI::tGUI(HINSTANCE instance) : instance_(instance), resourceModule_(instance) {}

tGUI::~tGUI() {
  FreeResourceLibrary();
  windowList_.ReleaseAll();
  modalStack_.ReleaseAll();
  if (windowsVersion_) windowsVersion_->Release();
  if (arrowCursor_) arrowCursor_->Release();
  if (richEditLibrary_) FreeLibrary(richEditLibrary_);
}

tGUI& tGUI::Get() {
  static tGUI gui(GetModuleHandleA(nullptr));
  return gui;
}

bool tGUI::SetResourceLibrary(const char* fileName) {
  const tString name(tString(fileName).Trim());
  if (name.IsEmpty()) {
    FreeResourceLibrary();
    return true;
  }
  // The new library is loaded before the old one is freed, so a failure leaves the present
  // resources in use. Naming the loaded library again also works, as Windows counts the loads.
  HMODULE library = LoadLibraryA(name.Str());
  if (!library) return false;
  FreeResourceLibrary();
  resourceModule_ = library;
  // The catalog texts come from the same library (read without windows).
  tResModule::Get().SetLibrary(name.Str());
  return true;
}

void tGUI::FreeResourceLibrary() {
  // The program's own module was not loaded here and must not be freed, so only a separate library
  // is.
  if (resourceModule_ != instance_) FreeLibrary(resourceModule_);
  resourceModule_ = instance_;
  tResModule::Get().Free();
}

// May be called again: the block under started_ runs once, while the class, the hot key messages
// and the metrics are renewed on every call.
void tGUI::Start(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
  const HINSTANCE previousInstance = instance_;
  instance_ = instance ? instance : instance_;
  if (resourceModule_ == previousInstance) resourceModule_ = instance_;  // a loaded resource library stays
  previous_ = previous;
  commandLine_ = tString(commandLine ? commandLine : "");
  showCommand_ = showCommand;
  if (!started_) {
    findReplace_ = RegisterWindowMessageA("commdlg_FindReplace");
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_COOL_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Loading the library registers the rich edit window class. The newer one is tried first, and
    // the version records the outcome: 2, 1, or 0 when neither loads.
    richEditLibrary_ = LoadLibraryA("RICHED20.DLL");
    richEditVersion_ = richEditLibrary_ ? 2 : 0;
    if (!richEditLibrary_) {
      richEditLibrary_ = LoadLibraryA("RICHED32.DLL");
      richEditVersion_ = richEditLibrary_ ? 1 : 0;
    }
    windowsVersion_ = new tWinVer();
    windowsVersion_->AddRef();
    arrowCursor_ = new tMouseCursor(IDC_ARROW_ID, true);
    arrowCursor_->AddRef();
    HDC screen = GetDC(nullptr);
    // Planes times bits per pixel: a 256-colour screen gives 1 x 8 = 8 and counts as low colour, a
    // 16-bit one does not.
    lowColor_ = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL) < 9;
    ReleaseDC(nullptr, screen);
  }
  if (!previous) RegisterOwnClass();
  hotKeyRelease_ = RegisterWindowMessageA("Hotkey Release");
  hotKeyPress_ = RegisterWindowMessageA("Hotkey Press");
  metrics_ = NONCLIENTMETRICSA{};
  // Windows checks this size to know which form of the structure it is filling, so it is set
  // before the call.
  metrics_.cbSize = sizeof metrics_;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics_, &metrics_, 0);
  // The average character width of the default GUI font, rounded up to an even number.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, default_gui_font()->GetHandle());
  TEXTMETRICA text{};
  GetTextMetricsA(screen, &text);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // A width of 5 or 6 gives 6, and 7 gives (7 + 1) / 2 x 2 = 8.
  charWidthUnit_ = (text.tmAveCharWidth + 1) / 2 * 2;
  started_ = true;
}

void tGUI::RegisterOwnClass() {
  WNDCLASSA windowClass{};
  // A class registered earlier is kept, so repeated calls to Start do no harm here.
  if (GetClassInfoA(instance_, kClassName, &windowClass)) return;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &tGUI::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Windows takes a system colour number plus one in place of a brush handle.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_MENU + 1));
  // Room for the object pointer at kObjectSlot. Windows zeroes these bytes, so a new window reads
  // as having no object yet.
  windowClass.cbWndExtra = static_cast<int>(sizeof(LONG_PTR));
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
}

int tGUI::Stop() {
  const int code = exitCode_;
  FreeResourceLibrary();
  if (menuImages_ != nullptr) ImageList_Destroy(menuImages_);
  // Cleared so that a second Stop does not destroy the list again.
  menuImages_ = nullptr;
  return code;
}

HIMAGELIST tGUI::LoadMenuImages(const char* bitmap, COLORREF maskColor) {
  HIMAGELIST images = ImageList_LoadImageA(resourceModule_, bitmap, 0, 0, maskColor, IMAGE_BITMAP, 0);
  // The old list goes even when loading failed, and menuImages_ is then null. The returned list
  // stays with this object, which destroys it at the next load or in Stop.
  if (menuImages_ != nullptr) ImageList_Destroy(menuImages_);
  menuImages_ = images;
  return images;
}

int tGUI::Run() {
  if (tAppView* frame = app_view(); frame && frame->GetWaitCount() > 0) frame->EndWaitCursor(true);
  // The loop ends on WM_QUIT, for which GetMessageA returns 0, and also on its error result of -1.
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessage(message);
  // WM_QUIT carries the exit code in wParam. It is kept for Stop to return; Run itself answers 0.
  exitCode_ = static_cast<int>(message.wParam);
  return 0;
}

// True means that the key has been used up. A disabled frame, as behind a modal dialog, takes no
// MDI keys.
bool tGUI::TranslateMDIKeys(MSG& message) {
  tAppView* frame = app_view();
  // Ctrl+F4 and Ctrl+F6 act on the frame's MDI children only when typed into the frame: a key
  // typed into a top-level window of its own (an entity's browser) belongs to that window.
  return mdiClient_ && frame && IsWindowEnabled(frame->GetHandle()) && message.hwnd != nullptr &&
         GetAncestor(message.hwnd, GA_ROOT) == frame->GetHandle() &&
         TranslateMDISysAccel(mdiClient_, &message);
}

// MDI keys come first, then the keyboard handling of the modeless dialog, then normal delivery. A
// step that answers true has dealt with the message, and going on would deliver it twice.
void tGUI::DispatchMessage(MSG& message) {
  if (TranslateMDIKeys(message)) return;
  if (modelessDialog_ && IsDialogMessageA(modelessDialog_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

LRESULT tGUI::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  tGUI& gui = Get();
  // Handled before any object is looked up, so the brush is renewed whichever window receives the
  // message.
  if (message == WM_SYSCOLORCHANGE) {
    renew_button_face_brush();
    return 0;
  }
  // Comes before the keyboard lock test because the lookup also binds a window that is still being
  // created to its object.
  tWindow* object = gui.FindWindowObject(window);
  // While the lock is on, keys and hot keys are swallowed. The hot key numbers are compared only
  // for non-zero messages, since an unregistered number of 0 would otherwise match WM_NULL.
  if (gui.keyboardLock_ &&
      (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
       message == WM_SYSKEYUP || message == WM_SYSCHAR || (message != 0 && message == gui.hotKeyPress_) ||
       (message != 0 && message == gui.hotKeyRelease_)))
    return 1;
  if (!object || object->IsDead()) return DefWindowProcA(window, message, wParam, lParam);
  // The object lives at least until its handler returns, even when it closes itself or its
  // holders let it go meanwhile. One still being made (no holder yet) is not counted here: a
  // count taken and given back would free it.
  const bool held = object->RefCount() > 0;
  if (held) object->AddRef();
  object->EnterDispatch();
  tEvent event(message, wParam, lParam, object);
  if (!object->HandleEvent(&event)) object->DefaultHandler(&event);
  // Asks for the Tab key as input, so that dialog navigation does not take it before the window
  // sees it.
  if (message == WM_GETDLGCODE) event.result |= DLGC_WANTTAB;
  // WM_NCDESTROY is the last message a window gets, so the handle is dropped only after the object
  // has handled it.
  if (message == WM_NCDESTROY && object->GetHandle() == window) {
    // The window went with its parent: the object stays, without a window.
    object->ForgetWindow();
    if (const int32_t index = gui.windowList_.IndexOf(object); index > 0) gui.windowList_.RemoveAt(index);
  }
  // Has to precede Release, which may free the object.
  object->LeaveDispatch();
  if (held) object->Release();
  return event.result;
}

// Tries the pointer in the window's extra bytes first, then the list by handle, and last the
// pending object. The last step changes state: it binds the object to the window, so a later
// lookup finds it by one of the first two ways.
tWindow* tGUI::FindWindowObject(HWND window) {
  if (!window) return nullptr;
  if (is_own_class(window)) {
    if (auto* object = reinterpret_cast<tWindow*>(GetWindowLongPtrA(window, kObjectSlot))) return object;
  }
  for (int32_t index = 1; index <= windowList_.Count(); ++index) {
    auto* object = static_cast<tWindow*>(windowList_.At(index));
    if (object->GetHandle() == window) return object;
  }
  if (pending_) {
    tWindow* object = pending_;
    // Cleared at once, so that a second unknown window, such as a child made during the creation,
    // does not claim the same object.
    pending_ = nullptr;
    object->SetHandle(window);
    if (has_own_class_name(window))
      SetWindowLongPtrA(window, kObjectSlot, reinterpret_cast<LONG_PTR>(object));
    return object;
  }
  return nullptr;
}

// A null className makes a window of the own class, found later through its extra bytes. Any other
// class is a standard control, which goes into the window list and is subclassed once it exists.
HWND tGUI::CreateWindow(tWindow* object, const char* className, DWORD style, const tRect& area, DWORD exStyle,
                        void* parameter) {
  const bool standard = className != nullptr;
  HWND parent = object->GetParent() ? object->GetParent()->GetHandle() : nullptr;
  if (standard) windowList_.Add(object);
  pending_ = object;
  LONG_PTR id = 0;
  // For a child window the menu argument of CreateWindowExA is its control number; other windows
  // pass 0, meaning no menu.
  if (style & WS_CHILD) id = ++next_control_number();
  HWND handle =
      CreateWindowExA(exStyle, standard ? className : kClassName, "", style, area.x, area.y, area.width,
                      area.height, parent, reinterpret_cast<HMENU>(id), instance_, parameter);
  object->SetHandle(handle);
  if (standard) {
    if (handle) {
      SubclassControl(object);
    } else {
      // No window: out of the list, but not released, since nobody else holds the object yet
      // and releasing would free it inside its own constructor.
      windowList_.Detach(windowList_.IndexOf(object));
    }
  } else if (handle && GetWindowLongPtrA(handle, kObjectSlot) == 0) {
    // The slot is usually filled already by FindWindowObject during creation; this covers a window
    // whose messages did not lead there.
    SetWindowLongPtrA(handle, kObjectSlot, reinterpret_cast<LONG_PTR>(object));
  }
  pending_ = nullptr;
  if (handle) BringWindowToTop(handle);
  // A control made inside a group box joins the group (and moves into the box's parent).
  if (handle && (style & WS_CHILD) && object->GetParent() &&
      object->GetParent()->ClassId() == tGroupBox::kClassId)
    static_cast<tGroupBox*>(object->GetParent())->AddMember(object);
  return handle;
}

// Builds the dialog from the "_DLG_" template with its style and area replaced. Both failure paths
// clear the pending object and take the dialog out of the list again.
bool tGUI::CreateDialogWindow(tDialog* dialog, const tRect& area, bool popUp) {
  windowList_.Add(dialog);
  pending_ = dialog;
  HRSRC found = FindResourceA(resourceModule_, "_DLG_", RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(resourceModule_, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) {
    pending_ = nullptr;
    windowList_.RemoveAt(windowList_.IndexOf(dialog));
    return false;
  }
  // The template's own size, at most 128 bytes, in a zeroed block of 130.
  std::vector<unsigned char> block(130, 0);
  const size_t size = std::min<size_t>(SizeofResource(resourceModule_, found), 128);
  // Resource memory is read-only, so the style and area are changed in this copy.
  std::memcpy(block.data(), data, size);
  auto* head = reinterpret_cast<DLGTEMPLATE*>(block.data());
  head->style = popUp ? 0x80C800C1u : 0x40000041u;
  // The template stores 16-bit numbers in dialog units, so only the low 16 bits are kept: 70000
  // would become 4464.
  head->x = static_cast<short>(area.x & 0xFFFF);
  head->y = static_cast<short>(area.y & 0xFFFF);
  head->cx = static_cast<short>(area.width & 0xFFFF);
  head->cy = static_cast<short>(area.height & 0xFFFF);
  HWND parent = dialog->GetParent() ? dialog->GetParent()->GetHandle() : nullptr;
  HWND handle = CreateDialogIndirectParamA(instance_, head, parent, &tGUI::WindowProc, 0);
  // The handle is normally set already by the first message that found the pending object.
  if (handle && dialog->GetHandle() != handle) dialog->SetHandle(handle);
  pending_ = nullptr;
  if (!handle) {
    windowList_.RemoveAt(windowList_.IndexOf(dialog));
    return false;
  }
  BringWindowToTop(handle);
  return true;
}

HWND tGUI::CreateMDIChild(tView* view) {
  tWindow* client = view->GetParent();
  // The parent has to be the MDI client with a live window, since it is the client that creates
  // the child.
  if (!client || !client->GetHandle()) return nullptr;
  MDICREATESTRUCTA create{};
  create.szClass = kClassName;
  create.szTitle = "";
  create.hOwner = instance_;
  create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
  create.style = 0x46CF0000;
  pending_ = view;
  auto handle = reinterpret_cast<HWND>(
      SendMessageA(client->GetHandle(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  pending_ = nullptr;
  view->SetHandle(handle);
  // Views are not put into the window list here, so this pointer is what leads from the window
  // back to its view.
  if (handle) SetWindowLongPtrA(handle, kObjectSlot, reinterpret_cast<LONG_PTR>(view));
  return handle;
}

void tGUI::AttachControl(tWindow* object, HWND window) {
  windowList_.Add(object);
  // The handle has to be set first, because SubclassControl reads it from the object.
  object->SetHandle(window);
  SubclassControl(object);
}

void tGUI::DestroyWindow(tWindow* object) {
  HWND handle = object->GetHandle();
  // The list's reference is given back last, so the object outlives this call.
  const int32_t index = windowList_.IndexOf(object);
  // Detach takes the object out without releasing it; the reference is now held by this call.
  if (index > 0) windowList_.Detach(index);
  if (handle) {
    // No message of the destruction reaches the object any more.
    if (object->GetPreviousProc())
      SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->GetPreviousProc()));
    else if (is_own_class(handle))
      SetWindowLongPtrA(handle, kObjectSlot, 0);
    // The object loses its handle before the window goes, so nothing can use a handle that is
    // being destroyed.
    object->ForgetWindow();
    ::DestroyWindow(handle);
  }
  // This may free the object, so nothing after it may touch it.
  if (index > 0) object->Release();
}

void tGUI::SubclassControl(tWindow* object) {
  HWND handle = object->GetHandle();
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle, GWLP_WNDPROC));
  // Recording WindowProc as its own predecessor would make forwarded messages run in a circle, so
  // a control already subclassed is left alone.
  if (previous == &tGUI::WindowProc) return;
  // Stored before the swap, because messages can reach WindowProc as soon as the procedure is
  // replaced.
  object->SetPreviousProc(previous);
  SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&tGUI::WindowProc));
  tWindow* pending = pending_;
  pending_ = nullptr;  // an editable combo box's own children are not the pending object
  SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(default_gui_font()->GetHandle()), TRUE);
  pending_ = pending;
}

void tGUI::PushModal(tWindow* dialog) {
  modalStack_.Add(dialog);
}

void tGUI::PopModal() {
  // Positions count from 1, so the count is also the position of the top dialog. An empty stack is
  // left as it is.
  if (modalStack_.Count() > 0) modalStack_.RemoveAt(modalStack_.Count());
}

tWindow* tGUI::GetTopModal() {
  return modalStack_.Count() > 0 ? static_cast<tWindow*>(modalStack_.At(modalStack_.Count())) : nullptr;
}

tWindow* tGUI::GetFocusWindow() {
  // GetFocus gives null when no window of this thread has the focus, and the answer is then null
  // too.
  return FindWindowObject(GetFocus());
}
tWindow* tGUI::GetActiveWindowObject() {
  return FindWindowObject(GetActiveWindow());
}

void tGUI::GetCursorPosition(tLocation& point, tWindow* window) {
  POINT position{};
  GetCursorPos(&position);
  // The position is in screen units; with a window it becomes relative to that window's client
  // area. SetCursorPosition does the reverse.
  if (window) ScreenToClient(window->GetHandle(), &position);
  point = {position.x, position.y};
}

void tGUI::SetCursorPosition(const tLocation& point, tWindow* window) {
  POINT position{point.x, point.y};
  if (window) ClientToScreen(window->GetHandle(), &position);
  SetCursorPos(position.x, position.y);
}

bool tGUI::GetModulePath(tFileName& path) {
  // No 255-character limit: the buffer grows until the whole path fits.
  std::vector<char> buffer(256);
  for (;;) {
    const DWORD length = GetModuleFileNameA(instance_, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return false;
    // A path that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller length proves it whole. Otherwise the buffer doubles, 256 to 512 and so on.
    if (length < buffer.size()) {
      path = tFileName(buffer.data());
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

COLORREF tGUI::GetSysColor(int index) const {
  // The leading :: picks the Windows function; without it the method would call itself.
  return ::GetSysColor(index);
}

int32_t tGUI::GetColorDepth() const {
  HDC screen = GetDC(nullptr);
  const int32_t depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return depth;
}

tArea tGUI::GetScreenSize() const {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

tRect tGUI::GetScreenArea() const {
  const tArea size = GetScreenSize();
  return {0, 0, size.width, size.height};
}

tRect tGUI::CenterOnScreen(const tRect& area) const {
  const tArea screen = GetScreenSize();
  // On a 1920 x 1080 screen a 400 x 300 area goes to (760, 390). An area wider than the screen
  // gets a negative x: 2000 wide gives -40.
  return {(screen.width - area.width) / 2, (screen.height - area.height) / 2, area.width, area.height};
}
