#pragma once
// Menus of the GUI library: tMenu wraps a Win32 menu and binds each item to a handler (a target,
// a member function and a value), called when the user chooses the item with the mouse, by its
// shortcut or by its mnemonic; tMenuBar is a window's bar, tPopUpMenu a drop-down or context
// menu whose items the menu draws itself (image column with check marks, caption, shortcut
// column, thin separators, framed highlight).

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/handler.h"
#include "gui/key_stroke.h"
#include "platform/win32/controls.h"
#include "platform/win32/menu.h"

class tPopUpMenu;

// The record of one command or sub-menu item. Owner: the menu's item collection.
// Invariant: number is registered as live for as long as the record exists.
class tMenuItem : public tClassX {
 public:
  tMenuItem(uint32_t number, tHandler handler, tClassX* target, int32_t value, tPopUpMenu* subMenu,
            tKeyStroke shortcut);
  ~tMenuItem() override;

  uint32_t number;      // the Win32 item identifier, from the program-wide counter
  tHandler handler;     // null for sub-menu items
  tClassX* target;      // counted; null for sub-menu items
  int32_t value;        // passed to the handler
  tPopUpMenu* subMenu;  // counted, or null
  tKeyStroke shortcut;  // none for sub-menu items
  tString text;         // caption, tab, shortcut text: owner-drawn items only
  char mnemonic = ' ';  // the letter after the first "&" (owner-drawn items), else a blank
};
using pMenuItem_tCollect = tCollectOf<tMenuItem>;

// Owner: its holders (a window holds its bar, a menu its sub-menus through their records).
// Invariants: every command or sub-menu item of the menu made through it has one record, and no
// record outlives its item; separators have none. Positions given and returned are 1-based.
class tMenu : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030010;
  static constexpr uint32_t kFirstCommand = 100;
  // The MDI window menu numbers its entries from here; the counter never hands these out.
  static constexpr uint32_t kMdiFirstChild = 4000;
  static constexpr uint32_t kMdiCommandCount = 100;
  static constexpr uint16_t kAppend = 0xFFFF;

  explicit tMenu(HMENU handle);
  tMenu(const tMenu&) = delete;
  tMenu& operator=(const tMenu&) = delete;
  ~tMenu() override;
  int32_t ClassId() const override { return kClassId; }

  HMENU GetHandle() const { return handle_; }
  bool IsOwnerDrawn() const { return ownerDrawn_; }

  void SetHandlers(tClassX* target, tHandler openHandler, tHandler highlightHandler, int32_t userValue);
  void InsertItem(uint16_t position, const tStr& text, tClassX* target, tHandler handler, int32_t value,
                  tKeyStroke shortcut = {});
  void AppendItem(const tStr& text, tClassX* target, tHandler handler, int32_t value,
                  tKeyStroke shortcut = {});
  void InsertSubMenu(uint16_t position, tPopUpMenu* subMenu, const tStr& text);
  void AppendSubMenu(tPopUpMenu* subMenu, const tStr& text);
  bool AppendSeparator();
  bool InsertSeparator(uint16_t position);
  void RemoveItem(uint16_t position);
  void RemoveAll();
  // Owner-draws the items that are not yet (the MDI window menu's list of children), with
  // records that keep the items' texts.
  void MakeOwnerDrawn();

  void EnableItemAt(bool enable, uint16_t position);
  bool IsEnabledAt(uint16_t position);
  void CheckItemAt(bool check, uint16_t position);
  void EnableCommand(bool enable, tHandler handler, int32_t value, tClassX* target);
  void CheckCommand(bool check, tHandler handler, int32_t value, tClassX* target);
  bool IsCommandChecked(tHandler handler, int32_t value, tClassX* target);

  int32_t GetItemCount() const;
  uint16_t FindItemById(uint32_t number);
  int32_t GetPositionOfId(uint32_t number) const;
  tMenuItem* GetItemRecord(uint32_t number, bool byPosition);
  tTmpStr GetItemText(uint32_t number, bool byPosition);
  bool IsSeparator(uint32_t number, bool byPosition) const;
  uint16_t FindSubMenu(uint16_t start, tPopUpMenu*& subMenu);
  uint16_t FindSubMenuPosition(const tMenu* subMenu, uint16_t start);
  uint16_t FindCommandPosition(tHandler handler, int32_t value, tClassX* target, uint16_t start);
  bool ItemMatchesAt(tHandler handler, tClassX* target, int32_t value, uint16_t position);
  int32_t FindByMnemonic(char character);
  tMenuItem* GetCurrentItem() const { return current_; }
  uint16_t GetLastChosen() const { return lastChosen_; }
  uint16_t GetLastHighlighted() const { return lastHighlighted_; }

  bool HandleCommand(uint32_t number);
  bool HandleShortcut(tKeyStroke key);
  bool HandleHighlight(uint32_t number);
  bool HandleHighlightSubMenu(HMENU menu);
  bool HandleOpen(HMENU menu, uint16_t position);

  virtual bool OnCommand(uint16_t position);
  virtual bool OnItemSelected(uint16_t position);
  virtual bool OnOpen();
  virtual bool DrawItem(const DRAWITEMSTRUCT& item);
  virtual void MeasureItem(MEASUREITEMSTRUCT& item);

  // A zeroed item description with its size set.
  static MENUITEMINFOA InitItemInfo();
  // The program-wide command counter (tests set it high to see the wrap).
  static uint32_t PeekNextCommandNumber();
  static void SetNextCommandNumber(uint32_t number);
  static int32_t GetItemHeight();
  static COLORREF GetBackgroundColor();

 protected:
  bool ownerDrawn_ = false;

 private:
  // Inserts an item of the given info at the Win32 position; makes its record. False when the
  // insertion failed (no record, no number used).
  bool InsertRecord(uint16_t position, const tStr& text, tClassX* target, tHandler handler, int32_t value,
                    tKeyStroke shortcut, tPopUpMenu* subMenu);
  tMenuItem* RecordOfNumber(uint32_t number);
  tMenuItem* RecordOfSubMenu(HMENU subMenu);
  bool Matches(const tMenuItem& item, tHandler handler, int32_t value, tClassX* target,
               bool exactHandler) const;
  void SetStateAt(uint16_t position, UINT state);

  pMenuItem_tCollect items_;
  int32_t widestCaption_ = 0;  // pixels, gathered while items are measured
  int32_t widestShortcut_ = 0;
  tHandler highlightHandler_ = nullptr;
  tHandler openHandler_ = nullptr;
  tClassX* target_ = nullptr;  // counted, for the two menu-level handlers
  int32_t userValue_ = 0;
  tMenuItem* current_ = nullptr;  // found by the last look-up by number
  uint16_t lastHighlighted_ = 0;
  uint16_t lastChosen_ = 0;
  HMENU handle_ = nullptr;
};

class tMenuBar : public tMenu {
 public:
  static constexpr int32_t kClassId = 1030038;
  tMenuBar() : tMenu(CreateMenu()) {}
  int32_t ClassId() const override { return kClassId; }
};

// A pop-up menu, owner-drawn. While tracked it is the application view's tracked pop-up menu,
// to which the view routes the menu messages.
class tPopUpMenu : public tMenu {
 public:
  static constexpr int32_t kClassId = 1030011;
  tPopUpMenu() : tMenu(CreatePopupMenu()) { ownerDrawn_ = true; }
  ~tPopUpMenu() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Shows the menu at the screen point, owned by the application view's window, and runs it to
  // the user's choice; TrackPopupMenu's result, 0 without a handle.
  int Track(tLocation screenPoint, bool rightButton);
};

// The window menu of the MDI frame: the MDI client lists the open child windows in it.
class tMdiMenu : public tPopUpMenu {
 public:
  tMdiMenu() = default;
};

// The menu object an owner-drawn menu carries in the item data of its first item; null when none.
tMenu* find_menu_of_handle(HMENU menu);
