#include "gui/menu.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "gui/app_view.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/win32/image_list.h"
#include "platform/win32/resource.h"
#include "platform/win32/window.h"

namespace {

// Program-wide values of the menus.
struct tMenuGlobals {
  uint32_t nextNumber = tMenu::kFirstCommand;  // grows by one for every record made
  std::set<uint32_t> liveNumbers;              // numbers held by records that exist
  int32_t itemHeight = 0;                      // 0 until the first menu is made
};

tMenuGlobals& globals() {
  static tMenuGlobals values;
  return values;
}

constexpr COLORREF kMenuBackground = 0xFFFFFF;
constexpr uint32_t kLastCommand = 0xFFFE;  // numbers travel in 16 bits; 0xFFFF means "closed"

bool in_mdi_range(uint32_t number) {
  return number >= tMenu::kMdiFirstChild && number < tMenu::kMdiFirstChild + tMenu::kMdiCommandCount;
}

// The number the next record takes: the counter, past the MDI window menu's range; once the
// counter has left 16 bits, the lowest number no live record holds. 0 when all are taken.
uint32_t next_command_number() {
  auto& values = globals();
  uint32_t number = values.nextNumber;
  if (in_mdi_range(number)) number = tMenu::kMdiFirstChild + tMenu::kMdiCommandCount;
  if (number <= kLastCommand && !values.liveNumbers.count(number)) return number;
  for (uint32_t candidate = tMenu::kFirstCommand; candidate <= kLastCommand; ++candidate) {
    if (in_mdi_range(candidate)) candidate = tMenu::kMdiFirstChild + tMenu::kMdiCommandCount;
    if (!values.liveNumbers.count(candidate)) return candidate;
  }
  return 0;
}

void use_command_number(uint32_t number) {
  auto& values = globals();
  values.nextNumber = std::max(values.nextNumber, number + 1);
}

char upper_ascii(char character) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
}

// The menu font of the system's non-client metrics.
LOGFONTA menu_font_description() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMenuFont;
}

}  // namespace

// ---- Records ----

tMenuItem::tMenuItem(uint32_t itemNumber, tHandler itemHandler, tClassX* itemTarget, int32_t itemValue,
                     tPopUpMenu* itemSubMenu, tKeyStroke itemShortcut)
    : number(itemNumber),
      handler(itemHandler),
      target(itemTarget),
      value(itemValue),
      subMenu(itemSubMenu),
      shortcut(itemShortcut) {
  if (target != nullptr) target->AddRef();
  if (subMenu != nullptr) subMenu->AddRef();
  globals().liveNumbers.insert(number);
}

tMenuItem::~tMenuItem() {
  globals().liveNumbers.erase(number);
  if (target != nullptr) target->Release();
  if (subMenu != nullptr) subMenu->Release();
}

// ---- Construction ----

tMenu::tMenu(HMENU handle) : handle_(handle) {
  auto& values = globals();
  if (values.itemHeight == 0) {
    tFont system(false);
    const int32_t height = system.GetTextExtent("Zg").height + 6;
    values.itemHeight = height + (height % 2);
  }
  tGUI& gui = tGUI::Get();
  if (gui.GetMenuImages() == nullptr) gui.LoadMenuImages("MENU_CHECK", 0xFFFFFF);
}

tMenu::~tMenu() {
  if (handle_ != nullptr) {
    RemoveAll();
    DestroyMenu(handle_);
    handle_ = nullptr;
    if (target_ != nullptr) target_->Release();
    target_ = nullptr;
  }
  current_ = nullptr;
  items_.ReleaseAll();
}

MENUITEMINFOA tMenu::InitItemInfo() {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  return info;
}

uint32_t tMenu::PeekNextCommandNumber() {
  return next_command_number();
}
void tMenu::SetNextCommandNumber(uint32_t number) {
  globals().nextNumber = number;
}
int32_t tMenu::GetItemHeight() {
  return globals().itemHeight;
}
COLORREF tMenu::GetBackgroundColor() {
  return kMenuBackground;
}

void tMenu::SetHandlers(tClassX* target, tHandler openHandler, tHandler highlightHandler, int32_t userValue) {
  if (target != nullptr) target->AddRef();
  if (target_ != nullptr) target_->Release();
  target_ = target;
  openHandler_ = openHandler;
  highlightHandler_ = highlightHandler;
  userValue_ = userValue;
}

// ---- Building ----

bool tMenu::InsertRecord(uint16_t position, const tStr& text, tClassX* target, tHandler handler,
                         int32_t value, tKeyStroke shortcut, tPopUpMenu* subMenu) {
  if (handle_ == nullptr) return false;
  tString itemText(text);
  const tString shortcutName = shortcut.GetName();
  if (!shortcutName.IsEmpty()) {
    itemText += "\t";
    itemText += shortcutName;
  }
  const uint32_t number = next_command_number();
  if (number == 0) return false;
  MENUITEMINFOA info = InitItemInfo();
  if (ownerDrawn_) {
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_TYPE;
    info.fType = MFT_OWNERDRAW;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  } else {
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    info.fType = MFT_STRING;
  }
  info.fState = 0;
  info.wID = number;
  info.dwTypeData = itemText.Buffer() != nullptr ? itemText.Buffer() : const_cast<char*>("");
  info.cch = static_cast<UINT>(itemText.Length());
  if (subMenu != nullptr) {
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = subMenu->GetHandle();
  }
  const UINT win32Position =
      position == kAppend || position == 0 ? 0xFFFFFFFFu : static_cast<UINT>(position - 1);
  if (!InsertMenuItemA(handle_, win32Position, TRUE, &info)) return false;
  use_command_number(number);
  auto* record = new tMenuItem(number, handler, target, value, subMenu, shortcut);
  if (ownerDrawn_) {
    record->text = itemText;
    const int32_t mark = itemText.FindChar('&');
    if (mark >= 0 && mark < itemText.Length() - 1) record->mnemonic = itemText.Str()[mark + 1];
  }
  items_.Add(record);
  return true;
}

void tMenu::InsertItem(uint16_t position, const tStr& text, tClassX* target, tHandler handler, int32_t value,
                       tKeyStroke shortcut) {
  InsertRecord(position, text, target, handler, value, shortcut, nullptr);
}

void tMenu::AppendItem(const tStr& text, tClassX* target, tHandler handler, int32_t value,
                       tKeyStroke shortcut) {
  InsertRecord(kAppend, text, target, handler, value, shortcut, nullptr);
}

void tMenu::InsertSubMenu(uint16_t position, tPopUpMenu* subMenu, const tStr& text) {
  if (subMenu == nullptr) return;
  InsertRecord(position, text, nullptr, nullptr, 0, {}, subMenu);
}

void tMenu::AppendSubMenu(tPopUpMenu* subMenu, const tStr& text) {
  InsertSubMenu(kAppend, subMenu, text);
}

bool tMenu::InsertSeparator(uint16_t position) {
  if (handle_ == nullptr) return false;
  MENUITEMINFOA info = InitItemInfo();
  info.fMask = MIIM_TYPE | MIIM_DATA;
  info.fType = MFT_SEPARATOR | MFT_OWNERDRAW;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  const UINT win32Position =
      position == kAppend || position == 0 ? 0xFFFFFFFFu : static_cast<UINT>(position - 1);
  return InsertMenuItemA(handle_, win32Position, TRUE, &info) != FALSE;
}

bool tMenu::AppendSeparator() {
  return InsertSeparator(kAppend);
}

tMenuItem* tMenu::RecordOfNumber(uint32_t number) {
  for (int32_t index = 1; index <= items_.Count(); ++index)
    if (tMenuItem* item = static_cast<tMenuItem*>(*items_.Slot(index)); item->number == number) return item;
  return nullptr;
}

tMenuItem* tMenu::RecordOfSubMenu(HMENU subMenu) {
  if (subMenu == nullptr) return nullptr;
  for (int32_t index = 1; index <= items_.Count(); ++index) {
    tMenuItem* item = static_cast<tMenuItem*>(*items_.Slot(index));
    if (item->subMenu != nullptr && item->subMenu->GetHandle() == subMenu) return item;
  }
  return nullptr;
}

void tMenu::RemoveItem(uint16_t position) {
  if (handle_ == nullptr || position == 0) return;
  const int win32Position = position - 1;
  const UINT id = GetMenuItemID(handle_, win32Position);
  tMenuItem* record = nullptr;
  if (id != 0xFFFFFFFFu && id != 0)
    record = RecordOfNumber(id);
  else if (HMENU sub = GetSubMenu(handle_, win32Position))
    record = RecordOfSubMenu(sub);
  if (record != nullptr) {
    if (current_ == record) current_ = nullptr;  // never a record that is gone
    items_.RemoveAt(items_.IndexOf(record));
  }
  RemoveMenu(handle_, static_cast<UINT>(win32Position), MF_BYPOSITION);
}

void tMenu::RemoveAll() {
  if (handle_ == nullptr) return;
  for (int32_t index = items_.Count(); index >= 1; --index) {
    tMenuItem* item = static_cast<tMenuItem*>(*items_.Slot(index));
    if (item->subMenu == nullptr) continue;
    if (current_ == item) current_ = nullptr;
    items_.RemoveAt(index);
  }
  for (int count = GetMenuItemCount(handle_); count > 0; --count) RemoveItem(static_cast<uint16_t>(count));
}

void tMenu::MakeOwnerDrawn() {
  if (handle_ == nullptr) return;
  const int count = GetMenuItemCount(handle_);
  for (int position = 0; position < count; ++position) {
    char text[256] = {};
    MENUITEMINFOA info = InitItemInfo();
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    info.dwTypeData = text;
    info.cch = sizeof text;
    if (!GetMenuItemInfoA(handle_, static_cast<UINT>(position), TRUE, &info) || (info.fType & MFT_OWNERDRAW))
      continue;
    MENUITEMINFOA change = InitItemInfo();
    change.fMask = MIIM_FTYPE | MIIM_DATA;
    change.fType = info.fType | MFT_OWNERDRAW;
    change.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    SetMenuItemInfoA(handle_, static_cast<UINT>(position), TRUE, &change);
    if ((info.fType & MFT_SEPARATOR) || info.hSubMenu != nullptr || info.wID == 0) continue;
    tMenuItem* record = RecordOfNumber(info.wID);
    if (record == nullptr) {
      record = new tMenuItem(info.wID, nullptr, nullptr, 0, nullptr, {});
      items_.Add(record);
    }
    // The item keeps the text the MDI client gave it ("&1 title"): its own child's title, in
    // whatever order the windows stand, and the number as its mnemonic.
    record->text = text;
    const int32_t mark = record->text.FindChar('&');
    record->mnemonic = mark >= 0 && mark < record->text.Length() - 1 ? record->text.Str()[mark + 1] : ' ';
  }
}

// ---- State of items ----

void tMenu::SetStateAt(uint16_t position, UINT state) {
  if (handle_ == nullptr || position == 0) return;
  MENUITEMINFOA info = InitItemInfo();
  info.fMask = MIIM_STATE;
  info.fState = state;
  SetMenuItemInfoA(handle_, static_cast<UINT>(position - 1), TRUE, &info);
}

void tMenu::EnableItemAt(bool enable, uint16_t position) {
  SetStateAt(position, enable ? 0 : MFS_GRAYED);
}

bool tMenu::IsEnabledAt(uint16_t position) {
  if (handle_ == nullptr || position == 0) return false;
  MENUITEMINFOA info = InitItemInfo();
  info.fMask = MIIM_STATE;
  if (!GetMenuItemInfoA(handle_, static_cast<UINT>(position - 1), TRUE, &info)) return false;
  return (info.fState & 3) == 0;
}

void tMenu::CheckItemAt(bool check, uint16_t position) {
  SetStateAt(position, check ? MFS_CHECKED : 0);
}

bool tMenu::Matches(const tMenuItem& item, tHandler handler, int32_t value, tClassX* target,
                    bool exactHandler) const {
  const bool handlerMatches =
      exactHandler ? item.handler == handler : (handler == nullptr || item.handler == handler);
  return handlerMatches && (target == nullptr || item.target == target) &&
         (value == 0 || item.value == value);
}

void tMenu::EnableCommand(bool enable, tHandler handler, int32_t value, tClassX* target) {
  if (handle_ == nullptr) return;
  for (int32_t index = 1; index <= items_.Count(); ++index) {
    const tMenuItem* item = static_cast<tMenuItem*>(*items_.Slot(index));
    if (!Matches(*item, handler, value, target, false)) continue;
    MENUITEMINFOA info = InitItemInfo();
    info.fMask = MIIM_STATE;
    info.fState = enable ? 0 : MFS_GRAYED;
    SetMenuItemInfoA(handle_, item->number, FALSE, &info);
  }
}

void tMenu::CheckCommand(bool check, tHandler handler, int32_t value, tClassX* target) {
  if (handle_ == nullptr) return;
  for (int32_t index = 1; index <= items_.Count(); ++index) {
    const tMenuItem* item = static_cast<tMenuItem*>(*items_.Slot(index));
    if (!Matches(*item, handler, value, target, true)) continue;
    MENUITEMINFOA info = InitItemInfo();
    info.fMask = MIIM_STATE;
    info.fState = check ? MFS_CHECKED : 0;
    SetMenuItemInfoA(handle_, item->number, FALSE, &info);
  }
}

bool tMenu::IsCommandChecked(tHandler handler, int32_t value, tClassX* target) {
  if (handle_ == nullptr) return false;
  for (int32_t index = 1; index <= items_.Count(); ++index) {
    const tMenuItem* item = static_cast<tMenuItem*>(*items_.Slot(index));
    if (!Matches(*item, handler, value, target, true)) continue;
    MENUITEMINFOA info = InitItemInfo();
    info.fMask = MIIM_STATE;
    return GetMenuItemInfoA(handle_, item->number, FALSE, &info) && (info.fState & MFS_CHECKED);
  }
  return false;
}

// ---- Look-ups ----

int32_t tMenu::GetItemCount() const {
  return handle_ != nullptr ? GetMenuItemCount(handle_) : -1;
}

uint16_t tMenu::FindItemById(uint32_t number) {
  const int32_t position = GetPositionOfId(number);
  current_ = position >= 0 ? RecordOfNumber(number) : nullptr;
  return static_cast<uint16_t>(position + 1);
}

int32_t tMenu::GetPositionOfId(uint32_t number) const {
  const int32_t count = GetItemCount();
  for (int32_t position = 0; position < count; ++position)
    if (GetMenuItemID(handle_, position) == number) return position;
  return -1;
}

tMenuItem* tMenu::GetItemRecord(uint32_t number, bool byPosition) {
  if (!byPosition) return RecordOfNumber(number);
  if (handle_ == nullptr || number == 0) return nullptr;
  const int position = static_cast<int>(number) - 1;
  const UINT id = GetMenuItemID(handle_, position);
  if (id == 0xFFFFFFFFu) return RecordOfSubMenu(GetSubMenu(handle_, position));
  return id == 0 ? nullptr : RecordOfNumber(id);
}

tTmpStr tMenu::GetItemText(uint32_t number, bool byPosition) {
  if (ownerDrawn_) {
    const tMenuItem* record = GetItemRecord(number, byPosition);
    return record != nullptr ? tTmpStr(record->text) : tTmpStr();
  }
  // A bar keeps its texts in the menu itself.
  char text[512] = {};
  MENUITEMINFOA info = InitItemInfo();
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = sizeof text;
  const UINT item = byPosition ? number - 1 : number;
  if (handle_ == nullptr || !GetMenuItemInfoA(handle_, item, byPosition, &info)) return {};
  return tTmpStr(text);
}

bool tMenu::IsSeparator(uint32_t number, bool byPosition) const {
  if (handle_ == nullptr) return false;
  MENUITEMINFOA info = InitItemInfo();
  info.fMask = MIIM_FTYPE;
  const UINT item = byPosition ? number - 1 : number;
  return GetMenuItemInfoA(handle_, item, byPosition, &info) && (info.fType & MFT_SEPARATOR);
}

namespace {

// The wrapping search of the menu positions after start: to the end, then from 1 up to start.
template <class Test>
uint16_t wrapping_search(int32_t count, uint16_t start, Test&& test) {
  for (int32_t position = start + 1; position <= count; ++position)
    if (test(static_cast<uint16_t>(position))) return static_cast<uint16_t>(position);
  for (int32_t position = 1; position <= std::min<int32_t>(start, count); ++position)
    if (test(static_cast<uint16_t>(position))) return static_cast<uint16_t>(position);
  return 0;
}

}  // namespace

uint16_t tMenu::FindSubMenu(uint16_t start, tPopUpMenu*& subMenu) {
  subMenu = nullptr;
  if (handle_ == nullptr) return 0;
  const uint16_t found = wrapping_search(
      GetItemCount(), start, [&](uint16_t position) { return GetSubMenu(handle_, position - 1) != nullptr; });
  if (found != 0)
    if (const tMenuItem* record = RecordOfSubMenu(GetSubMenu(handle_, found - 1))) subMenu = record->subMenu;
  return found;
}

uint16_t tMenu::FindSubMenuPosition(const tMenu* subMenu, uint16_t start) {
  if (handle_ == nullptr || subMenu == nullptr) return 0;
  return wrapping_search(GetItemCount(), start, [&](uint16_t position) {
    return GetSubMenu(handle_, position - 1) == subMenu->GetHandle();
  });
}

uint16_t tMenu::FindCommandPosition(tHandler handler, int32_t value, tClassX* target, uint16_t start) {
  if (handle_ == nullptr) return 0;
  return wrapping_search(GetItemCount(), start,
                         [&](uint16_t position) { return ItemMatchesAt(handler, target, value, position); });
}

bool tMenu::ItemMatchesAt(tHandler handler, tClassX* target, int32_t value, uint16_t position) {
  if (handle_ == nullptr || position == 0) return false;
  const UINT id = GetMenuItemID(handle_, position - 1);
  if (id == 0xFFFFFFFFu || id == 0) return false;
  const tMenuItem* record = RecordOfNumber(id);
  return record != nullptr && Matches(*record, handler, value, target, true);
}

int32_t tMenu::FindByMnemonic(char character) {
  const char wanted = upper_ascii(character);
  for (int32_t index = 1; index <= items_.Count(); ++index) {
    const tMenuItem* record = static_cast<tMenuItem*>(*items_.Slot(index));
    if (record->mnemonic == ' ' || upper_ascii(record->mnemonic) != wanted) continue;
    // The record's place in the menu: its sub-menu's or its command's.
    const int32_t count = GetItemCount();
    for (int32_t position = 0; position < count; ++position) {
      if (record->subMenu != nullptr ? GetSubMenu(handle_, position) == record->subMenu->GetHandle()
                                     : GetMenuItemID(handle_, position) == record->number)
        return position;
    }
  }
  return -1;
}

tMenu* find_menu_of_handle(HMENU menu) {
  MENUITEMINFOA info = tMenu::InitItemInfo();
  info.fMask = MIIM_DATA | MIIM_FTYPE;
  if (menu == nullptr || !GetMenuItemInfoA(menu, 0, TRUE, &info) || !(info.fType & MFT_OWNERDRAW))
    return nullptr;
  return reinterpret_cast<tMenu*>(info.dwItemData);
}

// ---- Events ----

namespace {

// Visits the sub-menus in ascending position until visit answers true.
template <class Visit>
bool each_sub_menu(tMenu& menu, Visit&& visit) {
  uint16_t start = 0;
  for (;;) {
    tPopUpMenu* subMenu = nullptr;
    const uint16_t found = menu.FindSubMenu(start, subMenu);
    if (found <= start) return false;
    if (subMenu != nullptr && visit(found, *subMenu)) return true;
    start = found;
  }
}

}  // namespace

bool tMenu::HandleCommand(uint32_t number) {
  if (const uint16_t position = FindItemById(number)) return OnCommand(position);
  return each_sub_menu(*this, [&](uint16_t, tPopUpMenu& sub) { return sub.HandleCommand(number); });
}

bool tMenu::HandleShortcut(tKeyStroke key) {
  if (key.GetCode() == 0 || handle_ == nullptr) return false;
  // The numbers first: an open handler may rebuild the records.
  std::vector<uint32_t> numbers;
  for (int32_t index = 1; index <= items_.Count(); ++index) {
    const tMenuItem* record = static_cast<tMenuItem*>(*items_.Slot(index));
    if (record->shortcut.GetCode() == key.GetCode()) numbers.push_back(record->number);
  }
  for (uint32_t number : numbers) {
    OnOpen();
    const uint16_t position = FindItemById(number);
    if (position != 0 && IsEnabledAt(position)) return OnCommand(position);
  }
  return each_sub_menu(*this, [&](uint16_t, tPopUpMenu& sub) { return sub.HandleShortcut(key); });
}

bool tMenu::HandleHighlight(uint32_t number) {
  if (const uint16_t position = FindItemById(number)) return OnItemSelected(position);
  return each_sub_menu(*this, [&](uint16_t, tPopUpMenu& sub) { return sub.HandleHighlight(number); });
}

bool tMenu::HandleHighlightSubMenu(HMENU menu) {
  return each_sub_menu(*this, [&](uint16_t position, tPopUpMenu& sub) {
    if (sub.GetHandle() == menu) return OnItemSelected(position);
    return sub.HandleHighlightSubMenu(menu);
  });
}

bool tMenu::HandleOpen(HMENU menu, uint16_t position) {
  if (handle_ == nullptr) return false;
  if (menu == handle_) return OnOpen();
  if (GetSubMenu(handle_, position) == menu && menu != nullptr)
    if (const tMenuItem* record = RecordOfSubMenu(menu)) return record->subMenu->OnOpen();
  return each_sub_menu(*this, [&](uint16_t, tPopUpMenu& sub) { return sub.HandleOpen(menu, position); });
}

bool tMenu::OnCommand(uint16_t position) {
  lastChosen_ = position;
  if (current_ == nullptr || current_->handler == nullptr || current_->target == nullptr) return false;
  // The handler may rebuild or release the menu: keep both alive through the call.
  tRef<tMenu> self(this);
  tRef<tMenuItem> record(current_);
  return call_handler(record->target, record->handler, this, record->value);
}

bool tMenu::OnItemSelected(uint16_t position) {
  lastHighlighted_ = position;
  tRef<tMenu> self(this);
  return call_handler(target_, highlightHandler_, this, userValue_);
}

bool tMenu::OnOpen() {
  tRef<tMenu> self(this);
  return call_handler(target_, openHandler_, this, userValue_);
}

// ---- Drawing ----

void tMenu::MeasureItem(MEASUREITEMSTRUCT& item) {
  tMenuItem* record = item.itemID != 0 ? RecordOfNumber(item.itemID) : nullptr;
  if (item.itemID == 0) {  // separators carry no number
    item.itemHeight = 10;
    return;
  }
  // The first item of the menu starts the widths afresh.
  MENUITEMINFOA first = InitItemInfo();
  first.fMask = MIIM_ID;
  if (GetMenuItemInfoA(handle_, 0, TRUE, &first) && first.wID == item.itemID) {
    widestCaption_ = 0;
    widestShortcut_ = 0;
  }
  const tString text = record != nullptr ? record->text : tString();
  const int32_t tab = text.FindChar('\t');
  const tString caption = tab >= 0 ? tString(text.Left(tab)) : text;
  const tString shortcut = tab >= 0 ? tString(text.Mid(tab + 1)) : tString();
  tFont font(menu_font_description());
  widestCaption_ = std::max(widestCaption_, font.GetTextExtent(caption).width);
  if (!shortcut.IsEmpty()) widestShortcut_ = std::max(widestShortcut_, font.GetTextExtent(shortcut).width);
  item.itemWidth = static_cast<UINT>(widestCaption_ + widestShortcut_ + 33 + (widestShortcut_ > 0 ? 25 : 0));
  item.itemHeight = static_cast<UINT>(globals().itemHeight);
}

bool tMenu::DrawItem(const DRAWITEMSTRUCT& item) {
  const tRect area{item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
                   item.rcItem.bottom - item.rcItem.top};
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const bool checked = (item.itemState & ODS_CHECKED) != 0;
  const bool disabled = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  HDC dc = item.hDC;
  const int mapMode = GetMapMode(dc);
  HGDIOBJ heldPen = GetCurrentObject(dc, OBJ_PEN);
  HGDIOBJ heldBrush = GetCurrentObject(dc, OBJ_BRUSH);
  LOGFONTA description{};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof description, &description);
  {
    tPainter painter(dc);
    tRef<tFont> font(new tFont(description));
    painter.SetFont(font.Get());
    SetMapMode(dc, mapMode);

    if (selected) {
      tRef<tPen> frame(new tPen(0x6A240A, PS_SOLID, 0));
      const COLORREF color =
          tGUI::Get().IsLowColor() ? (disabled ? 0x808080 : 0xC0C0C0) : (disabled ? 0xF5F1EF : 0xD2BDB6);
      tRef<tBrush> fill(new tBrush(color, tBrush::kSolid));
      painter.SetPen(frame.Get());
      painter.SetBrush(fill.Get());
      painter.DrawRectangle(area, true);
    } else {
      tRef<tPen> frame(new tPen(kMenuBackground, PS_SOLID, 0));
      tRef<tBrush> fill(new tBrush(kMenuBackground, tBrush::kSolid));
      painter.SetPen(frame.Get());
      painter.SetBrush(fill.Get());
      painter.DrawRectangle(area, true);
      painter.GradientRect({area.x, area.y, 24, area.height}, 0xE0D1CB, 0xFFFFFF, true);
    }
    tRect textArea{area.x + 28, area.y, area.width - 28, area.height};
    if (item.itemID == 0) {
      tRef<tPen> line(new tPen(0xEAE1DD, PS_SOLID, 0));
      painter.SetPen(line.Get());
      const int32_t middle = area.y + area.height / 2;
      painter.DrawLine({textArea.x, middle}, {textArea.x + textArea.width - 1, middle});
    } else {
      if (checked) {
        int imageWidth = 0;
        int imageHeight = 0;
        if (HIMAGELIST images = tGUI::Get().GetMenuImages();
            images != nullptr && ImageList_GetIconSize(images, &imageWidth, &imageHeight)) {
          painter.DrawImage({area.x + (24 - imageWidth) / 2, area.y + (area.height - imageHeight) / 2},
                            images, 0);
        } else {
          // Without the check image: a drawn check mark in the same place.
          tRef<tPen> mark(new tPen(0, PS_SOLID, 2));
          painter.SetPen(mark.Get());
          const int32_t x = area.x + 7;
          const int32_t y = area.y + area.height / 2;
          painter.DrawLine({x, y}, {x + 3, y + 3});
          painter.DrawLine({x + 3, y + 3}, {x + 10, y - 4});
        }
      }
      tRef<tPen> textPen(new tPen(disabled ? 0xD6C5C5 : 0x000000, PS_SOLID, 0));
      painter.SetPen(textPen.Get());
      textArea.y += 3;
      textArea.height -= 3;
      const tMenuItem* record = RecordOfNumber(item.itemID);
      const tString text = record != nullptr ? record->text : tString();
      painter.DrawFormattedText(text, textArea, widestCaption_ + (widestShortcut_ > 0 ? 25 : 0),
                                DT_EXPANDTABS, false);
    }
    SelectObject(dc, heldPen);
    SelectObject(dc, heldBrush);
  }
  return true;
}

// ---- Pop-up menus ----

// A menu that goes away is no longer the tracked one; its reference no longer matters.
tPopUpMenu::~tPopUpMenu() {
  if (tAppView* view = app_view()) view->ForgetPopupMenu(this);
}

void tPopUpMenu::Cleanup() {
  if (tAppView* view = app_view()) view->ForgetPopupMenu(this);
  tMenu::Cleanup();
}

int tPopUpMenu::Track(tLocation screenPoint, bool rightButton) {
  if (GetHandle() == nullptr) return 0;
  tAppView* view = app_view();
  if (view != nullptr) view->SetPopupMenu(this);
  return TrackPopupMenu(GetHandle(), rightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON, screenPoint.x,
                        screenPoint.y, 0, view != nullptr ? view->GetHandle() : nullptr, nullptr);
}
