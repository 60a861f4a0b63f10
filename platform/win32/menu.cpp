// Menus: the menu table, the item operations, the bar in a top-level window's non-client area,
// pop-up menus (rendered into a memory bitmap through the layer's GDI, owner-drawn items through
// WM_MEASUREITEM and WM_DRAWITEM) and their tracking, interactive or by test script.

#include "platform/win32/menu.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/text_case.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// Pixel sizes of pop-up items, used by layout_popup. A string item, a separator and another string
// item give a height of 2 + 20 + 8 + 20 + 2 = 52. The check mark in draw_string_item spans 6 to 14
// pixels below the item's top, which centres it in the string height of 20, so the two change
// together.
constexpr int kPopupFrame = 2;  // pixels of frame around a pop-up's items
constexpr int kStringItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kBarItemPadding = 7;  // pixels left and right of a bar item's text

// One item of a menu. An item with a sub-menu is addressed by position, because find_entry skips
// such items when it looks for a command. For an owner-drawn item, data is what the owner gets
// back in WM_MEASUREITEM and WM_DRAWITEM.
struct tMenuEntry {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  HMENU subMenu = nullptr;
  ULONG_PTR data = 0;
  // The raw text, with its "&" marks and the shortcut after a tab. Drawing and mnemonics need the
  // marks; matching and reporting go through plain_caption.
  std::string text;
};

// One menu. Owned by the menu table. Invariant: window is the window whose bar shows the menu,
// or null.
struct tMenuRecord {
  bool popup = false;
  std::vector<tMenuEntry> items;
  // Set and cleared by SetMenu. The item operations test it to know whether a change must repaint
  // a bar.
  HWND window = nullptr;
};

struct tMenuTable {
  // Records are held by pointer, so a tMenuRecord* stays good when the map grows. It dies with
  // DestroyMenu, which a message handler may call, so code that sends messages looks the handle up
  // again afterwards.
  std::unordered_map<uintptr_t, std::unique_ptr<tMenuRecord>> menus;
  // Handles count up from here and are not used again after a menu is destroyed, so a stale handle
  // finds no record instead of a newer menu.
  uintptr_t next = 0x40010;
  bool altAlone = false;  // Alt went down and nothing else happened since
};

tMenuTable& table() {
  static tMenuTable menus;
  return menus;
}

// The check behind the menu calls: null for a null, unknown or destroyed handle.
tMenuRecord* record_of(HMENU menu) {
  auto found = table().menus.find(reinterpret_cast<uintptr_t>(menu));
  return found == table().menus.end() ? nullptr : found->second.get();
}

HMENU make_menu(bool popup) {
  auto record = std::make_unique<tMenuRecord>();
  record->popup = popup;
  const uintptr_t handle = table().next++;
  table().menus[handle] = std::move(record);
  return reinterpret_cast<HMENU>(handle);
}

// The entry at a position, or found by command (in the menu, then its sub-menus depth first).
struct tEntryRef {
  tMenuRecord* menu = nullptr;
  HMENU handle = nullptr;
  size_t index = 0;
  tMenuEntry* Entry() const { return &menu->items[index]; }
};

// By command, the menu's own items are tried before any sub-menu, so with a duplicate id the outer
// item wins. The result may lie in a sub-menu: callers must use its menu and handle, not the menu
// they passed in.
std::optional<tEntryRef> find_entry(HMENU menu, UINT item, bool byPosition) {
  tMenuRecord* record = record_of(menu);
  if (record == nullptr) return std::nullopt;
  if (byPosition) {
    if (item >= record->items.size()) return std::nullopt;
    return tEntryRef{record, menu, item};
  }
  // An item that opens a sub-menu does not match by id.
  for (size_t index = 0; index < record->items.size(); ++index)
    if (record->items[index].subMenu == nullptr && record->items[index].id == item)
      return tEntryRef{record, menu, index};
  for (const tMenuEntry& entry : record->items)
    if (entry.subMenu != nullptr)
      if (auto found = find_entry(entry.subMenu, item, false)) return found;
  return std::nullopt;
}

// Changes just the fields named in fMask, so one routine serves both a new entry and a change to
// an existing one.
void apply_info(tMenuEntry& entry, const MENUITEMINFOA& info) {
  if (info.fMask & MIIM_STATE) entry.state = info.fState;
  if (info.fMask & MIIM_ID) entry.id = info.wID;
  if (info.fMask & MIIM_SUBMENU) entry.subMenu = info.hSubMenu;
  if (info.fMask & MIIM_DATA) entry.data = info.dwItemData;
  // The type must be stored before the text below, whose condition reads entry.type: a separator
  // takes no text even when the caller passes one.
  if (info.fMask & (MIIM_TYPE | MIIM_FTYPE)) entry.type = info.fType & ~MFT_BITMAP;
  // A cch above 0 limits how much is read, and the text may end sooner at a null character; with
  // cch 0 it is read up to its terminator. A null dwTypeData leaves the old text standing.
  if ((info.fMask & (MIIM_TYPE | MIIM_STRING)) && info.dwTypeData != nullptr && !(entry.type & MFT_SEPARATOR))
    entry.text = info.cch > 0 ? std::string(info.dwTypeData, strnlen(info.dwTypeData, info.cch))
                              : std::string(info.dwTypeData);
}

// ---- Texts ----

// The caption without "&" marks ("&&" is one "&") and without the part after a tab.
std::string plain_caption(const std::string& text) {
  std::string plain;
  for (size_t at = 0; at < text.size() && text[at] != '\t'; ++at) {
    if (text[at] == '&' && at + 1 < text.size()) {
      ++at;
      if (text[at] == '\t') break;
    }
    plain.push_back(text[at]);
  }
  return plain;
}

// The upper-cased letter after the first single "&", 0 when none.
char32_t mnemonic_of(const std::string& text) {
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '&') continue;
    // A pair is a literal "&", so both characters are stepped over; in "A && &B" the mnemonic is
    // B.
    if (text[at + 1] == '&') {
      ++at;
      continue;
    }
    return char_upper(static_cast<unsigned char>(text[at + 1]));
  }
  return 0;
}

bool caption_matches(const tMenuEntry& entry, const std::string& wanted) {
  return text_compare_nocase(plain_caption(entry.text), wanted) == 0;
}

// Builds the high word of WM_MENUSELECT. Greyed and disabled bits pass through unchanged, so the
// owner can tell that a highlighted item cannot be chosen.
UINT select_flags(const tMenuEntry& entry) {
  UINT flags = MF_HILITE;
  if (entry.subMenu != nullptr) flags |= MF_POPUP;
  if (entry.type & MFT_OWNERDRAW) flags |= MF_OWNERDRAW;
  if (entry.state & MFS_CHECKED) flags |= MF_CHECKED;
  flags |= entry.state & (MF_GRAYED | MF_DISABLED);
  return flags;
}

// Tells the owner which item is highlighted, say to show a hint. The owner's handler may change or
// destroy the menu, so callers copy the entry first or look it up again.
void send_menu_select(HWND owner, HMENU menu, size_t position) {
  tMenuRecord* record = record_of(menu);
  if (record == nullptr || position >= record->items.size() || owner == nullptr) return;
  const tMenuEntry& entry = record->items[position];
  // The message names a sub-menu by its position and a command by its id. Both are cut to 16 bits,
  // as they share one parameter with the flags.
  const WORD item = entry.subMenu != nullptr ? static_cast<WORD>(position) : static_cast<WORD>(entry.id);
  SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(item, static_cast<WORD>(select_flags(entry))),
               reinterpret_cast<LPARAM>(menu));
}

void send_init_popup(HWND owner, HMENU menu, size_t position) {
  // The list of MDI children is brought up to date before the owner hears of the opening, so its
  // handler sees and can adjust the current items. This happens without an owner too.
  mdi_refresh_window_menu(menu);
  if (owner != nullptr)
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(static_cast<WORD>(position), FALSE));
}

// Decides whether an item can be chosen, not whether it can be highlighted: the arrow keys and the
// mouse may still rest on a greyed item.
bool selectable(const tMenuEntry& entry) {
  return !(entry.type & MFT_SEPARATOR) && (entry.state & (MF_GRAYED | MF_DISABLED)) == 0;
}

// ---- Rendering of a pop-up ----

struct tPopupLayout {
  // Outer size with the frame included; a default QSize when the menu no longer exists.
  QSize size;
  std::vector<QRect> items;  // in the pop-up's coordinates
};

HFONT menu_font() {
  // Made at the first call and shared from then on. Users must not delete it, and must select the
  // old font back before they delete their device context.
  static HFONT font = [] {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectA(&metrics.lfMenuFont);
  }();
  return font;
}

// Measures in two passes: the first finds each height and the widest item, the second stacks the
// rectangles at that common width, so a highlight spans the whole pop-up. The results stand in
// item order, which lets render_popup use one index for both.
tPopupLayout layout_popup(HMENU menu, HWND owner, HDC measure) {
  tPopupLayout layout;
  tMenuRecord* record = record_of(menu);
  if (record == nullptr) return layout;
  HGDIOBJ oldFont = SelectObject(measure, menu_font());
  int width = 0;
  std::vector<int> heights;
  for (const tMenuEntry& entry : record->items) {
    int itemWidth = 0;
    int itemHeight = kStringItemHeight;
    if (entry.type & MFT_OWNERDRAW) {
      // The height and width start at 0, so an owner-drawn item without an owner, or one the owner
      // does not measure, takes no room.
      MEASUREITEMSTRUCT measured{ODT_MENU, 0, entry.id, 0, 0, entry.data};
      if (owner != nullptr) SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measured));
      itemWidth = static_cast<int>(measured.itemWidth);
      itemHeight = static_cast<int>(measured.itemHeight);
    } else if (entry.type & MFT_SEPARATOR) {
      itemHeight = kSeparatorHeight;
    } else {
      const std::string caption = plain_caption(entry.text);
      const size_t tab = entry.text.find('\t');
      SIZE captionSize{};
      SIZE shortcutSize{};
      GetTextExtentPoint32A(measure, caption.c_str(), static_cast<int>(caption.size()), &captionSize);
      if (tab != std::string::npos)
        GetTextExtentPoint32A(measure, entry.text.c_str() + tab + 1,
                              static_cast<int>(entry.text.size() - tab - 1), &shortcutSize);
      // 20 pixels on the left for the check mark, 20 on the right for the arrow, and a gap of 24
      // before a shortcut. A caption of 60 and a shortcut of 40 give 20 + 60 + 24 + 40 + 20 = 164.
      // The margins must agree with textRect in draw_string_item.
      itemWidth = 20 + captionSize.cx + (shortcutSize.cx > 0 ? 24 + shortcutSize.cx : 0) + 20;
    }
    width = std::max(width, itemWidth);
    // An owner may answer a height that turns negative as an int; 0 keeps the items below from
    // moving up over earlier ones.
    heights.push_back(std::max(0, itemHeight));
  }
  SelectObject(measure, oldFont);
  int y = kPopupFrame;
  for (int height : heights) {
    layout.items.emplace_back(kPopupFrame, y, width, height);
    y += height;
  }
  layout.size = QSize(width + 2 * kPopupFrame, y + kPopupFrame);
  return layout;
}

// The arrow at the right of an item that opens a sub-menu, in the middle of its height; drawn
// after the owner has drawn an owner-drawn item, as the system does.
void draw_sub_menu_arrow(HDC dc, const tMenuEntry& entry, const RECT& rect, bool highlighted) {
  const bool disabled = (entry.state & (MF_GRAYED | MF_DISABLED)) != 0;
  // For an item from 2 to 22 the middle is 12, so the triangle runs from y 8 to 16 with its tip at
  // 12, 8 pixels short of the right edge.
  const int middle = (rect.top + rect.bottom) / 2;
  const POINT arrow[3] = {
      {rect.right - 12, middle - 4}, {rect.right - 8, middle}, {rect.right - 12, middle + 4}};
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(disabled      ? COLOR_GRAYTEXT
                                                       : highlighted ? COLOR_HIGHLIGHTTEXT
                                                                     : COLOR_MENUTEXT));
  // Without the null pen, Polygon would also outline the triangle in whatever pen is selected.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, arrow, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void draw_string_item(HDC dc, const tMenuEntry& entry, const RECT& rect, bool highlighted) {
  const bool disabled = (entry.state & (MF_GRAYED | MF_DISABLED)) != 0;
  if (entry.type & MFT_SEPARATOR) {
    // One pixel high: a separator from 22 to 30 gives the line from 25 to 26. It returns before
    // the background fill, so a separator does not show a highlight; its ground is what
    // render_popup has filled.
    RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, (rect.top + rect.bottom) / 2};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    return;
  }
  FillRect(dc, &rect, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
  SetBkMode(dc, TRANSPARENT);
  // Disabled is tested before highlighted, so a greyed item under the pointer keeps its grey text
  // on the highlight colour.
  SetTextColor(dc, GetSysColor(disabled      ? COLOR_GRAYTEXT
                               : highlighted ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_MENUTEXT));
  HGDIOBJ oldFont = SelectObject(dc, menu_font());
  if (entry.state & MFS_CHECKED) {
    RECT check{rect.left + 5, rect.top + 6, rect.left + 13, rect.top + 14};
    FillRect(dc, &check, GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  }
  const size_t tab = entry.text.find('\t');
  // Without a tab, find gives npos and substr takes the whole text. The "&" marks stay in, because
  // DrawTextA turns them into the underline.
  std::string caption = entry.text.substr(0, tab);
  RECT textRect{rect.left + 20, rect.top, rect.right - 20, rect.bottom};
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (tab != std::string::npos) {
    const std::string shortcut = entry.text.substr(tab + 1);
    // DT_NOPREFIX, unlike the caption above: an "&" in a shortcut is a plain character. It shares
    // textRect with the caption and is set to the right.
    DrawTextA(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
  if (entry.subMenu != nullptr) draw_sub_menu_arrow(dc, entry, rect, highlighted);
  SelectObject(dc, oldFont);
}

// Draws the pop-up into a new image: owner-drawn items by the owner, the others by the layer.
QImage render_popup(HMENU menu, HWND owner, int highlight, tPopupLayout& layout) {
  HDC dc = CreateCompatibleDC(nullptr);
  layout = layout_popup(menu, owner, dc);
  // A menu that has gone has no valid layout size; one pixel keeps the bitmap creation valid.
  const QSize size = layout.size.expandedTo(QSize(1, 1));
  HBITMAP bitmap = CreateCompatibleBitmap(dc, size.width(), size.height());
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const RECT all{0, 0, size.width(), size.height()};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  FrameRect(dc, &all, GetSysColorBrush(COLOR_BTNSHADOW));
  // Looked up after layout_popup, whose WM_MEASUREITEM messages run the owner's code.
  tMenuRecord* record = record_of(menu);
  // Owner-drawn items find the menu font selected, as the system hands them their context.
  HGDIOBJ oldFont = SelectObject(dc, menu_font());
  for (size_t index = 0; record != nullptr && index < record->items.size(); ++index) {
    const tMenuEntry entry = record->items[index];  // a copy: the owner may change the menu
    const QRect& area = layout.items[index];
    const RECT rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    const bool highlighted = static_cast<int>(index) == highlight;
    if (entry.type & MFT_OWNERDRAW) {
      UINT state = 0;
      if (highlighted) state |= ODS_SELECTED;
      if (entry.state & MF_GRAYED) state |= ODS_GRAYED;
      if (entry.state & MF_DISABLED) state |= ODS_DISABLED;
      if (entry.state & MFS_CHECKED) state |= ODS_CHECKED;
      // Whatever font, colours or clipping the owner leaves in the context is undone before the
      // arrow and the next item are drawn.
      const int saved = SaveDC(dc);
      // For a menu, hwndItem carries the menu handle in place of a window, as owner-draw handlers
      // expect.
      DRAWITEMSTRUCT draw{ODT_MENU, 0,    entry.id,  ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu),
                          dc,       rect, entry.data};
      if (owner != nullptr) SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
      RestoreDC(dc, saved);
      if (entry.subMenu != nullptr) draw_sub_menu_arrow(dc, entry, rect, highlighted);
    } else {
      draw_string_item(dc, entry, rect, highlighted);
    }
  }
  SelectObject(dc, oldFont);
  QImage image;
  // A deep copy, since the bitmap and its pixels are deleted just below. The bitmap is first taken
  // out of the context: a selected bitmap should not be deleted.
  if (auto object = find_object(bitmap)) image = object->image.copy();
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

// ---- Tracking ----

struct tChoice {
  bool chosen = false;
  UINT id = 0;
  // The path taken, such as "File > Recent > a.txt", put together from the inside out by Choose
  // and run_menu.
  std::string captions;
  int move = 0;  // Left (-1) or Right (+1) left a pop-up of the bar for its neighbour
};

// Where a pop-up stands: a context menu, a pop-up of the bar, or a sub-menu of either.
enum class tPopupPlace { kContext, kBar, kSubOfContext, kSubOfBar };

// Declared ahead because tMenuPopup::Choose calls it to open a sub-menu, while its body needs the
// complete class.
tChoice track_interactive(HMENU menu, HWND owner, QPoint at, tPopupPlace place);

// The Qt pop-up of one menu, shown until an item is chosen or the menu is cancelled.
class tMenuPopup : public QWidget {
 public:
  tMenuPopup(HMENU menu, HWND owner, tPopupPlace place)
      : QWidget(nullptr, Qt::Popup), menu_(menu), owner_(owner), place_(place) {
    setMouseTracking(true);
    // Rendering comes before the size is fixed, as the size is that of the rendered image. The
    // owner therefore gets its measure and draw messages before the pop-up is shown.
    Render();
    setFixedSize(image_.size());
  }
  // Blocks in an event loop of its own until Close or hideEvent ends it, while timers and messages
  // go on being served. loop_ points to a local object, so it is cleared before the return.
  tChoice Run(QPoint at) {
    move(at);
    show();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    return choice_;
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }
  // Off the items, such as on the frame, ItemAt gives -1 and the highlight goes out.
  void mouseMoveEvent(QMouseEvent* event) override { Highlight(ItemAt(event->position().toPoint())); }
  // Items are chosen on release, so the user can press, drag to an item and let go. A release off
  // the items leaves the pop-up open.
  void mouseReleaseEvent(QMouseEvent* event) override {
    const int index = ItemAt(event->position().toPoint());
    if (index >= 0) Choose(index);
  }
  void keyPressEvent(QKeyEvent* event) override {
    tMenuRecord* record = record_of(menu_);
    if (record == nullptr) return Close();
    const int count = static_cast<int>(record->items.size());
    switch (event->key()) {
      case Qt::Key_Escape:
        return Close();
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        // With nothing highlighted, Down starts at -1 and reaches item 0, while Up starts at count
        // and reaches count - 1. With an item highlighted, adding count before the modulo keeps Up
        // from item 0 from turning negative.
        int index = highlight_ >= 0 ? highlight_ : step > 0 ? -1 : count;  // none: from the edge
        for (int tries = 0; tries < count; ++tries) {
          index = (index + step + count) % count;
          // Separators are stepped over but greyed items are not. The bound on tries ends the
          // search in a menu made of separators alone.
          if (!(record->items[static_cast<size_t>(index)].type & MFT_SEPARATOR)) return Highlight(index);
        }
        return;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (highlight_ >= 0) Choose(highlight_);
        return;
      case Qt::Key_Left:
        // A sub-menu closes back to its parent; a pop-up of the bar gives way to its left neighbour.
        if (place_ == tPopupPlace::kSubOfBar || place_ == tPopupPlace::kSubOfContext) return Close();
        if (place_ == tPopupPlace::kBar) {
          choice_.move = -1;
          Close();
        }
        return;
      case Qt::Key_Right: {
        // A highlighted sub-menu opens; otherwise, under the bar, the right neighbour's pop-up.
        const bool onSubMenu =
            highlight_ >= 0 && record->items[static_cast<size_t>(highlight_)].subMenu != nullptr;
        if (onSubMenu) return Choose(highlight_);
        // From a sub-menu under the bar the move is handed up through each parent's Choose, which
        // closes in turn, until run_menu acts on it. In a context menu, Right on a plain item does
        // nothing.
        if (place_ == tPopupPlace::kBar || place_ == tPopupPlace::kSubOfBar) {
          choice_.move = 1;
          Close();
        }
        return;
      }
      default:
        break;
    }
    const QString typed = event->text();
    if (typed.isEmpty()) return;
    // The first item with the letter wins. If that item is greyed, Choose refuses it and the key
    // is used up without going on to a later match.
    const char32_t letter = char_upper(typed.toUcs4().value(0));
    for (int index = 0; index < count; ++index)
      if (!(record->items[static_cast<size_t>(index)].type & MFT_OWNERDRAW) &&
          mnemonic_of(record->items[static_cast<size_t>(index)].text) == letter)
        return Choose(index);
    // No text of ours has the letter: the owner answers for its owner-drawn items.
    const LRESULT answer = SendMessageA(owner_, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(letter), MF_POPUP),
                                        reinterpret_cast<LPARAM>(menu_));
    // The low word of the answer is an item position and the high word the action: 3 with
    // MNC_EXECUTE chooses the fourth item. A position past the end is ignored, as is an action not
    // listed here.
    const int position = LOWORD(static_cast<uintptr_t>(answer));
    switch (HIWORD(static_cast<uintptr_t>(answer))) {
      case MNC_EXECUTE:
        if (position < count) Choose(position);
        return;
      case MNC_SELECT:
        if (position < count) Highlight(position);
        return;
      case MNC_CLOSE:
        return Close();
      default:
        return;
    }
  }
  // Qt hides a pop-up by itself when the user clicks outside it. The loop must end then too, or
  // Run would not return.
  void hideEvent(QHideEvent*) override {
    if (loop_ != nullptr) loop_->quit();
  }

 private:
  // Image and layout are renewed together, so ItemAt tests the pointer against the rectangles the
  // user sees.
  void Render() { image_ = render_popup(menu_, owner_, highlight_, layout_); }
  int ItemAt(QPoint point) const {
    for (size_t index = 0; index < layout_.items.size(); ++index)
      if (layout_.items[index].contains(point)) return static_cast<int>(index);
    return -1;
  }
  void Highlight(int index) {
    // Mouse moves within one item end here; otherwise each would send WM_MENUSELECT and draw the
    // whole pop-up again.
    if (index == highlight_) return;
    highlight_ = index;
    if (index >= 0) send_menu_select(owner_, menu_, static_cast<size_t>(index));
    Render();
    update();
  }
  // Ends the pop-up with a result, or leaves it open when the item is greyed, is a separator, or
  // opens a sub-menu that the user cancels.
  void Choose(int index) {
    tMenuRecord* record = record_of(menu_);
    if (record == nullptr || static_cast<size_t>(index) >= record->items.size()) return Close();
    // A copy, because the messages and the nested tracking below run owner code that may change
    // the items.
    const tMenuEntry entry = record->items[static_cast<size_t>(index)];
    if (!selectable(entry)) return;
    Highlight(index);
    if (entry.subMenu != nullptr) {
      // The owner gets WM_INITMENUPOPUP before the sub-menu is built, so items it adds or greys
      // there are in the first image.
      send_init_popup(owner_, entry.subMenu, static_cast<size_t>(index));
      const QRect item = layout_.items[static_cast<size_t>(index)];
      const bool underBar = place_ == tPopupPlace::kBar || place_ == tPopupPlace::kSubOfBar;
      // Runs a nested loop inside this pop-up's own; the sub-menu's upper left corner goes to the
      // upper right corner of the item. Only the kind of place, bar or context, is passed on,
      // whatever the depth.
      tChoice inner = track_interactive(entry.subMenu, owner_, mapToGlobal(item.topRight()),
                                        underBar ? tPopupPlace::kSubOfBar : tPopupPlace::kSubOfContext);
      if (inner.move != 0) {
        choice_.move = inner.move;
        return Close();
      }
      if (!inner.chosen) return;
      choice_ = inner;
      choice_.captions = plain_caption(entry.text) + " > " + inner.captions;
    } else {
      choice_ = {true, entry.id, plain_caption(entry.text)};
    }
    Close();
  }
  void Close() {
    hide();
    // Hiding a widget that is already hidden sends no hide event, so the loop is also ended
    // directly; ending it twice does no harm.
    if (loop_ != nullptr) loop_->quit();
  }

  HMENU menu_;
  HWND owner_;
  tPopupPlace place_;
  // -1 when no item is highlighted, the same value ItemAt gives off the items.
  int highlight_ = -1;
  QImage image_;
  tPopupLayout layout_;
  tChoice choice_;
  QEventLoop* loop_ = nullptr;
};

tChoice track_interactive(HMENU menu, HWND owner, QPoint at, tPopupPlace place) {
  // A QWidget may not be made before the application object exists.
  win32_ensure_application();
  tMenuPopup popup(menu, owner, place);
  return popup.Run(at);
}

// The bar item Left or Right moves to from `from`: the next one that opens a pop-up, wrapping
// round; `from` itself when there is none.
int neighbour_with_popup(const tMenuRecord& bar, int from, int step) {
  const int count = static_cast<int>(bar.items.size());
  for (int tries = 1; tries < count; ++tries) {
    // The modulo is taken twice because % keeps the sign in C++: from item 0 with step -1 and 3
    // items, -1 % 3 is -1, and (-1 + 3) % 3 is 2, the last item.
    const int index = ((from + step * tries) % count + count) % count;
    const tMenuEntry& entry = bar.items[static_cast<size_t>(index)];
    if (entry.subMenu != nullptr && selectable(entry)) return index;
  }
  return from;
}

// Follows a script's answer through the menu: captions level by level, or a command number.
tChoice track_scripted(HMENU menu, HWND owner, const tScriptedAnswer& answer) {
  tChoice choice;
  if (!answer.texts.empty()) {
    HMENU level = menu;
    std::string captions;
    for (const std::string& wanted : answer.texts) {
      // Looked up at each level, since the handler for the level's opening may have changed the
      // menu or destroyed it.
      tMenuRecord* record = record_of(level);
      if (record == nullptr) return {};
      size_t index = 0;
      while (index < record->items.size() &&
             ((record->items[index].type & MFT_SEPARATOR) || !caption_matches(record->items[index], wanted)))
        ++index;
      if (index == record->items.size()) return {};
      const tMenuEntry entry = record->items[index];
      // Sent before the test for a greyed item, as a user can highlight such an item too.
      send_menu_select(owner, level, index);
      captions += (captions.empty() ? "" : " > ") + plain_caption(entry.text);
      if (!selectable(entry)) return {};  // a grey item does nothing
      if (entry.subMenu == nullptr) return {true, entry.id, captions};
      send_init_popup(owner, entry.subMenu, index);
      level = entry.subMenu;
    }
    return {};  // the answer ended at a sub-menu
  }
  if (!answer.numbers.empty() && answer.numbers[0] > 0) {
    // A command number is searched through all levels at once, without opening the sub-menus on
    // the way, so WM_INITMENUPOPUP is not sent for them.
    auto found = find_entry(menu, static_cast<UINT>(answer.numbers[0]), false);
    if (!found || !selectable(*found->Entry())) return {};
    send_menu_select(owner, found->handle, found->index);
    return {true, found->Entry()->id, plain_caption(found->Entry()->text)};
  }
  return choice;
}

// Every command item the menu offers, for a script that asked for the list: captions level by
// level, "~" before an item out of the user's reach. Each sub-menu within reach is opened as the
// pointer would open it, so its opening handler sets its items first; the handlers may change
// the menus, so each level is read afresh at every step.
void list_items(HMENU menu, HWND owner, const std::string& prefix, bool reachable,
                std::vector<std::string>& items, int depth = 0) {
  // The depth counts from 0, so nine levels are listed before the recursion stops.
  if (depth > 8) return;  // a menu that holds itself
  for (size_t index = 0;; ++index) {
    tMenuRecord* record = record_of(menu);
    if (record == nullptr || index >= record->items.size()) return;
    const tMenuEntry entry = record->items[index];
    if (entry.type & MFT_SEPARATOR) continue;
    // Reach is passed down: under a greyed "Edit", an enabled "Paste" is listed as "~Edit >
    // Paste". Such a sub-menu is not opened, so its items are listed as they stand.
    const bool open = reachable && selectable(entry);
    const std::string caption = prefix + plain_caption(entry.text);
    if (entry.subMenu == nullptr) {
      items.push_back((open ? "" : "~") + caption);
      continue;
    }
    if (open) send_init_popup(owner, entry.subMenu, index);
    list_items(entry.subMenu, owner, caption + " > ", open, items, depth + 1);
  }
}

// One menu session: the script's answer, else the user's; then the close notice. For the bar,
// openItem marks the bar item whose pop-up is open and answers the point below it.
tChoice run_menu(const char* kind, HMENU menu, HWND owner, QPoint at, int startItem,
                 const std::function<QPoint(int)>& openItem = {}) {
  tChoice choice;
  tScriptedAnswer answer;
  if (win32_scripted_dialog(kind, "", "", 0, answer)) {
    std::vector<std::string> items;
    if (answer.listItems) list_items(menu, owner, "", true, items);
    // A script may ask for the list alone; then no item is followed and the session ends as if
    // cancelled.
    if (answer.result != 0 || !answer.texts.empty() || !answer.numbers.empty())
      choice = track_scripted(menu, owner, answer);
    // The exchange was recorded before the outcome was known, so the command and its captions are
    // filled in here, 0 standing for no choice.
    win32_amend_last_exchange(choice.chosen ? static_cast<int>(choice.id) : 0, choice.captions);
    if (answer.listItems) win32_amend_last_exchange_items(std::move(items));
  } else if (startItem >= 0) {
    // A bar item: its pop-up opens below it; Left and Right go on to the neighbours' pop-ups.
    for (int item = startItem;;) {
      tMenuRecord* record = record_of(menu);
      if (record == nullptr || static_cast<size_t>(item) >= record->items.size()) break;
      const tMenuEntry entry = record->items[static_cast<size_t>(item)];
      if (entry.subMenu == nullptr || !selectable(entry)) break;
      // The same two messages go out for each bar item visited, so an owner that fills its menus
      // on opening also serves a move with the arrow keys.
      send_menu_select(owner, menu, static_cast<size_t>(item));
      send_init_popup(owner, entry.subMenu, static_cast<size_t>(item));
      choice = track_interactive(entry.subMenu, owner, at, tPopupPlace::kBar);
      if (choice.chosen) choice.captions = plain_caption(entry.text) + " > " + choice.captions;
      // The pop-up's loop ran owner code, so the bar is looked up again before its items are
      // searched for a neighbour.
      record = record_of(menu);
      if (choice.move == 0 || record == nullptr) break;
      const int next = neighbour_with_popup(*record, item, choice.move);
      // No other bar item opens a pop-up: the session ends here instead of opening the same one
      // again.
      if (next == item) break;
      item = next;
      if (openItem) at = openItem(item);
    }
    // The move has been used up and means nothing to the caller.
    choice.move = 0;
  } else {
    choice = track_interactive(menu, owner, at, tPopupPlace::kContext);
  }
  if (owner != nullptr) {
    // Flags of 0xFFFF with a null menu are the standard notice that the menu has closed. It goes
    // out for a choice and a cancel alike, before the callers post any WM_COMMAND.
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, record_of(menu) != nullptr && record_of(menu)->popup, 0);
  }
  return choice;
}

// ---- The bar ----

struct tBarItem {
  QRect rect;  // in the window widget's coordinates
  size_t index;
};

// Painting, clicking and opening all take their rectangles from here, so they agree on where an
// item is. The result is empty for a window without a bar.
std::vector<tBarItem> bar_layout(const tWindow& window) {
  std::vector<tBarItem> items;
  // A top-level window keeps its menu handle in id, the field that holds the control id of a child
  // window.
  tMenuRecord* record = record_of(reinterpret_cast<HMENU>(window.id));
  if (record == nullptr || window.menuHeight == 0) return items;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, menu_font());
  int x = window.border + 2;
  for (size_t index = 0; index < record->items.size(); ++index) {
    const std::string caption = plain_caption(record->items[index].text);
    SIZE size{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    // A caption 30 pixels wide takes 7 + 30 + 7 = 44, and the next item starts right after it,
    // without a gap.
    const int width = size.cx + 2 * kBarItemPadding;
    items.push_back({QRect(x, window.border, width, window.menuHeight), index});
    x += width;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return items;
}

HWND top_level_of(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  return root != nullptr ? root : window;
}

// Runs a whole menu session on the bar from one item. The owner hears WM_ENTERMENULOOP, then
// WM_INITMENU, then WM_INITMENUPOPUP for the pop-up, and the command last.
void open_bar(HWND handle, int startItem) {
  auto window = find_window(handle);
  if (window == nullptr) return;
  const HMENU bar = reinterpret_cast<HMENU>(window->id);
  tMenuRecord* record = record_of(bar);
  if (record == nullptr || window->menuHeight == 0 || record->items.empty()) return;
  SendMessageA(handle, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageA(handle, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  const int start = std::clamp(startItem, 0, static_cast<int>(record->items.size()) - 1);
  QPoint below;
  for (const tBarItem& item : bar_layout(*window))
    if (static_cast<int>(item.index) == start) below = window->widget->mapToGlobal(item.rect.bottomLeft());
  // paint_menu_bar draws this item highlighted for as long as its pop-up is open.
  window->openBarItem = start;
  window->widget->update();
  // The bar item whose pop-up opens: marked open, and the point below it.
  const auto openItem = [handle](int item) {
    QPoint point;
    auto current = find_window(handle);
    if (current == nullptr) return point;
    current->openBarItem = item;
    current->widget->update();
    for (const tBarItem& each : bar_layout(*current))
      if (static_cast<int>(each.index) == item) point = current->widget->mapToGlobal(each.rect.bottomLeft());
    return point;
  };
  const tChoice choice = run_menu("MenuBar", bar, handle, below, start, openItem);
  // Looked up once more, since the session may have closed the window.
  if (auto still = find_window(handle)) {
    still->openBarItem = -1;
    if (still->widget != nullptr) still->widget->update();
  }
  // Posted, not sent, so the command runs after the menu's loops have unwound. A high word of 0
  // and an lParam of 0 mark it as a menu command, which DefFrameProcA tests for.
  if (choice.chosen) PostMessageA(handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(choice.id), 0), 0);
}

}  // namespace

// ---- The calls ----

HMENU CreateMenu() {
  return make_menu(false);
}
HMENU CreatePopupMenu() {
  return make_menu(true);
}

BOOL IsMenu(HMENU menu) {
  return record_of(menu) != nullptr ? TRUE : FALSE;
}

// Destroys the menu and, by recursion, its sub-menus. The record is erased before the recursion,
// so a menu that contains itself is not found the second time and the recursion ends.
BOOL DestroyMenu(HMENU menu) {
  tMenuRecord* record = record_of(menu);
  if (record == nullptr) return FALSE;
  // The handles are gathered first, because erasing the record frees its items.
  std::vector<HMENU> subMenus;
  for (const tMenuEntry& entry : record->items)
    if (entry.subMenu != nullptr) subMenus.push_back(entry.subMenu);
  // The bar is taken off its window while the record still exists, as SetMenu looks it up to clear
  // its window field.
  if (record->window != nullptr)
    if (auto window = find_window(record->window); window && reinterpret_cast<HMENU>(window->id) == menu)
      SetMenu(record->window, nullptr);
  table().menus.erase(reinterpret_cast<uintptr_t>(menu));
  for (HMENU sub : subMenus) DestroyMenu(sub);
  return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  tMenuRecord* record = record_of(menu);
  if (record == nullptr || info == nullptr) return FALSE;
  // An unknown sub-menu handle is refused before anything is inserted.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu != nullptr && record_of(info->hSubMenu) == nullptr)
    return FALSE;
  size_t position = record->items.size();
  if (byPosition) {
    // A position past the end appends. By command, the new item goes before the one found, but
    // only when that one is in this very menu; a match inside a sub-menu, or none, also appends.
    position = std::min<size_t>(item, record->items.size());
  } else if (auto found = find_entry(menu, item, false); found && found->menu == record) {
    position = found->index;
  }
  tMenuEntry entry;
  apply_info(entry, *info);
  record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(position), entry);
  if (record->window != nullptr) DrawMenuBar(record->window);
  return TRUE;
}

// Fills in the fields named in fMask. For the text, cch is the buffer's size going in and the
// length without the terminator coming out; without a buffer it reports the full length, so a
// caller can ask first and then allocate.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  auto found = find_entry(menu, item, byPosition != FALSE);
  if (!found || info == nullptr) return FALSE;
  const tMenuEntry& entry = *found->Entry();
  if (info->fMask & MIIM_STATE) info->fState = entry.state;
  if (info->fMask & MIIM_ID) info->wID = entry.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = entry.subMenu;
  if (info->fMask & MIIM_DATA) info->dwItemData = entry.data;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = entry.type;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    if (info->dwTypeData != nullptr && info->cch > 0) {
      // Never half a UTF-8 character in a buffer that is too small.
      size_t length = std::min<size_t>(entry.text.size(), info->cch - 1);
      // Steps back while the first byte left out continues a character. "n" followed by a two-byte
      // letter is 3 bytes; with cch 3 the length starts at 2, falls in the middle of the letter
      // and drops to 1, so just "n" is copied.
      while (length > 0 && length < entry.text.size() &&
             (static_cast<unsigned char>(entry.text[length]) & 0xC0) == 0x80)
        --length;
      std::memcpy(info->dwTypeData, entry.text.data(), length);
      info->dwTypeData[length] = '\0';
      info->cch = static_cast<UINT>(length);
    } else {
      info->cch = static_cast<UINT>(entry.text.size());
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  auto found = find_entry(menu, item, byPosition != FALSE);
  if (!found || info == nullptr) return FALSE;
  apply_info(*found->Entry(), *info);
  // The item may have been found in a sub-menu, so the window asked about is that of the menu
  // holding it; a sub-menu that is no bar has none and nothing is repainted.
  if (found->menu->window != nullptr) DrawMenuBar(found->menu->window);
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA;
  info.fType = flags & (MF_SEPARATOR | MF_OWNERDRAW);
  info.fState = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  if (flags & MF_POPUP) {
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = reinterpret_cast<HMENU>(idOrSubMenu);
  } else {
    info.fMask |= MIIM_ID;
    info.wID = static_cast<UINT>(idOrSubMenu);
  }
  // For an owner-drawn item the last parameter is the owner's own value, not a string, and must
  // not be read as text.
  if (flags & MF_OWNERDRAW)
    info.dwItemData = reinterpret_cast<ULONG_PTR>(text);
  else
    info.dwTypeData = const_cast<LPSTR>(text);
  // Inserting at the current count appends; a count of -1 means the handle is unknown.
  const int count = GetMenuItemCount(menu);
  return count < 0 ? FALSE : InsertMenuItemA(menu, static_cast<UINT>(count), TRUE, &info);
}

int GetMenuItemCount(HMENU menu) {
  tMenuRecord* record = record_of(menu);
  return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  tMenuRecord* record = record_of(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size())
    return 0xFFFFFFFF;
  const tMenuEntry& entry = record->items[static_cast<size_t>(position)];
  // An item that opens a sub-menu has no command, so it gives the same answer as a bad position.
  return entry.subMenu != nullptr ? 0xFFFFFFFF : entry.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  tMenuRecord* record = record_of(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size())
    return nullptr;
  return record->items[static_cast<size_t>(position)].subMenu;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto found = find_entry(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!found) return 0xFFFFFFFF;
  const tMenuEntry& entry = *found->Entry();
  UINT state = (entry.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE)) |
               (entry.type & (MF_SEPARATOR | MF_OWNERDRAW));
  // The sub-menu's item count goes above the low byte: 3 items add 0x300. This can happen for a
  // lookup by position alone, since find_entry does not match such items by command.
  if (entry.subMenu != nullptr) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(entry.subMenu)) << 8);
  return state;
}

// Takes the item out but leaves its sub-menu alive, so the caller can use that handle again or
// must destroy it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  auto found = find_entry(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!found) return FALSE;
  found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->index));
  if (found->menu->window != nullptr) DrawMenuBar(found->menu->window);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  auto found = find_entry(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!found) return FALSE;
  // Read before the removal, after which the index names the following item. The removal goes by
  // the handle found, since a command may lie in a sub-menu.
  const HMENU sub = found->Entry()->subMenu;
  RemoveMenu(found->handle, static_cast<UINT>(found->index), MF_BYPOSITION);
  if (sub != nullptr) DestroyMenu(sub);
  return TRUE;
}

// Puts a menu on a top-level window as its bar, or takes the bar off with null. A child window is
// refused, because its id is not a menu. The previous menu is detached, not destroyed, and still
// belongs to the caller.
BOOL SetMenu(HWND handle, HMENU menu) {
  auto window = find_window(handle);
  if (window == nullptr || (window->style & WS_CHILD) || (menu != nullptr && record_of(menu) == nullptr))
    return FALSE;
  if (tMenuRecord* old = record_of(reinterpret_cast<HMENU>(window->id))) old->window = nullptr;
  // Children keep their places in the client area, which moves below the bar.
  std::vector<std::pair<std::shared_ptr<tWindow>, QRect>> children;
  // The rectangles are read before menuHeight changes and applied after it; read later, they would
  // already be measured against the new client area.
  for (HWND child : window->children)
    if (auto record = find_window(child)) children.emplace_back(record, window_rect_in_parent(*record));
  window->id = reinterpret_cast<LONG_PTR>(menu);
  window->menuHeight = menu != nullptr ? GetSystemMetrics(SM_CYMENU) : 0;
  if (menu != nullptr) record_of(menu)->window = handle;
  for (auto& [child, rect] : children) place_window(*child, rect);
  client_size_changed(*window);
  DrawMenuBar(handle);
  return TRUE;
}

HMENU GetMenu(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr || (window->style & WS_CHILD)) return nullptr;
  return reinterpret_cast<HMENU>(window->id);
}

BOOL DrawMenuBar(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr || window->widget == nullptr) return FALSE;
  // Marks the strip from the top edge to the bottom of the bar for repainting; Qt paints it later,
  // so several changes in a row can share one repaint.
  window->widget->update(QRect(0, 0, window->widget->width(), window->border + window->menuHeight));
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  if (record_of(menu) == nullptr) return FALSE;
  // TPM_NONOTIFY leaves out these opening messages, and with them the refresh of an MDI window
  // menu in send_init_popup.
  if (owner != nullptr && !(flags & TPM_NONOTIFY)) {
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    send_init_popup(owner, menu, 0);
  }
  const tChoice choice = run_menu("TrackPopupMenu", menu, owner, QPoint(x, y), -1);
  if (!choice.chosen) return FALSE;
  // With TPM_RETURNCMD the caller gets the command itself and no WM_COMMAND is posted. Otherwise
  // the result just tells whether something was chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(choice.id);
  if (owner != nullptr) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(choice.id), 0), 0);
  return TRUE;
}

// Saves the pop-up as it would look, without showing it. The owner still measures and draws its
// items, and a highlight of -1 marks none. FALSE also when the file cannot be written.
BOOL win32_grab_menu(HMENU menu, HWND owner, int highlight, const char* pngPath) {
  if (record_of(menu) == nullptr || pngPath == nullptr) return FALSE;
  win32_ensure_application();
  tPopupLayout layout;
  const QImage image = render_popup(menu, owner, highlight, layout);
  return !image.isNull() && image.save(QString::fromUtf8(pngPath), "PNG") ? TRUE : FALSE;
}

// ---- Hooks of the window code ----

void win32::paint_menu_bar(const tWindow& window, QPainter& painter) {
  if (window.menuHeight == 0) return;
  const QRect bar(window.border, window.border, window.widget->width() - 2 * window.border,
                  window.menuHeight);
  // The ground is filled before the menu is looked up, so the strip is painted even when the
  // handle names no menu.
  painter.fillRect(bar, to_qcolor(sys_color(COLOR_MENU)));
  tMenuRecord* record = record_of(reinterpret_cast<HMENU>(window.id));
  if (record == nullptr) return;
  LOGFONTA description{};
  GetObjectA(menu_font(), sizeof description, &description);
  QFont font(QStringLiteral("Liberation Sans"));
  // lfHeight is negative when it gives the character height, while Qt wants a positive pixel size:
  // -12 becomes 12.
  font.setPixelSize(std::abs(static_cast<int>(description.lfHeight)));
  painter.setFont(font);
  for (const tBarItem& item : bar_layout(window)) {
    const tMenuEntry& entry = record->items[item.index];
    const bool open = window.openBarItem == static_cast<int>(item.index);
    if (open) painter.fillRect(item.rect, to_qcolor(sys_color(COLOR_HIGHLIGHT)));
    const bool disabled = (entry.state & (MF_GRAYED | MF_DISABLED)) != 0;
    painter.setPen(to_qcolor(sys_color(disabled ? COLOR_GRAYTEXT
                                       : open   ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_MENUTEXT)));
    // Qt shows the mnemonic underlined for a text with "&"; "&&" stays one "&".
    painter.drawText(item.rect, Qt::AlignCenter | Qt::TextShowMnemonic,
                     QString::fromUtf8(entry.text.substr(0, entry.text.find('\t'))));
  }
}

// True when the point lies in the bar's row, so the caller treats the click as used. The row is
// half open: with a border of 4 and a height of 20 it covers y 4 to 23. An opened pop-up is
// tracked to its end before this returns.
bool win32::menu_bar_click(HWND handle, QPoint widgetPoint) {
  auto window = find_window(handle);
  if (window == nullptr || window->menuHeight == 0) return false;
  if (widgetPoint.y() < window->border || widgetPoint.y() >= window->border + window->menuHeight)
    return false;
  for (const tBarItem& item : bar_layout(*window))
    if (item.rect.contains(widgetPoint)) {
      open_bar(handle, static_cast<int>(item.index));
      return true;
    }
  return true;  // the bar's empty part: nothing happens
}

// Turns Alt, F10 and Alt with a letter into SC_KEYMENU for the top-level window, and handles that
// command when it arrives. True means the message was used and result holds its answer; otherwise
// result is left untouched.
bool win32::menu_system_key(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  auto& menus = table();
  switch (message) {
    case WM_SYSKEYDOWN:
      // Any other system key clears the mark, so letting go of Alt after Alt+F4, for instance,
      // does not open the bar.
      menus.altAlone = wParam == VK_MENU;
      if (wParam == static_cast<WPARAM>(VK_F1 + 9)) {
        result = SendMessageA(top_level_of(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      return false;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && menus.altAlone) {
        menus.altAlone = false;
        result = SendMessageA(top_level_of(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      menus.altAlone = false;
      return false;
    case WM_SYSCHAR:
      menus.altAlone = false;
      // The character travels in lParam; the two Alt and F10 cases send 0 there, which opens the
      // first item.
      result = SendMessageA(top_level_of(handle), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return true;
    case WM_SYSCOMMAND: {
      // The low four bits of a system command are reserved for the system and must be masked off
      // before comparing.
      if ((wParam & 0xFFF0) != SC_KEYMENU) return false;
      result = 0;
      tMenuRecord* record = record_of(GetMenu(handle));
      if (record == nullptr) return true;
      if (lParam == 0) {
        open_bar(handle, 0);
        return true;
      }
      const char32_t letter = char_upper(static_cast<char32_t>(lParam));
      for (size_t index = 0; index < record->items.size(); ++index)
        if (mnemonic_of(record->items[index].text) == letter) {
          open_bar(handle, static_cast<int>(index));
          return true;
        }
      // A letter that fits no bar item is still used up, as is the command on a window without a
      // menu above, so neither goes on to further handling.
      return true;
    }
    default:
      return false;
  }
}
