// The "combobox" class over a QComboBox: a drop-down list (CBS_DROPDOWNLIST) or an edit with a
// list (CBS_DROPDOWN; CBS_SIMPLE is shown the same way). Items and their data live in the
// widget's model. The editable kinds carry an inner "Edit" window over the widget's selection
// field (so a subclass of that edit sees its keys and mouse first); every kind has a hidden list
// window that GetComboBoxInfo names. A drop-down kind keeps the height of its selection field.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// The widget, telling the control when its list opens and closes. Under an inner edit it draws
// no text of its own: the edit shows it, once.
class tComboView : public QComboBox {
 public:
  tComboView(HWND handle, bool underEdit) : handle_(handle), underEdit_(underEdit) {}
  bool Dropped() const { return dropped_; }
  void paintEvent(QPaintEvent* event) override {
    if (!underEdit_) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
  }
  void showPopup() override {
    if (dropped_) return;
    dropped_ = true;
    if (tControl* control = find_control(handle_)) notify_parent(*control, CBN_DROPDOWN);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!dropped_) return;
    dropped_ = false;
    if (tControl* control = find_control(handle_)) notify_parent(*control, CBN_CLOSEUP);
  }

 private:
  HWND handle_;
  bool underEdit_;
  bool dropped_ = false;
};

struct tCombo : tControl {
  tComboView* combo = nullptr;
  HWND edit = nullptr;  // the inner edit of the editable kinds
  HWND list = nullptr;  // the list window GetComboBoxInfo names
  int fieldHeight = 0;  // of the selection field; 0 for CBS_SIMPLE (the view fills the window)
  int itemHeight = 0;
  int droppedWidth = 0;
  int droppedHeight = 0;     // of the opened list with the field: the height the window was given
  bool settingText = false;  // the edit's text changes by the combo box, not by the user
  std::string typedPrefix;   // the characters of the drop-down list's type-ahead so far
  std::chrono::steady_clock::time_point typedAt{};
};

// Characters typed closer together than this make one search text, as in the system's lists.
constexpr std::chrono::milliseconds kTypeAheadPause{1000};

constexpr int kEditId = 1001;
constexpr int kListId = 1000;

tCombo* find_combo(HWND handle) {
  return static_cast<tCombo*>(find_control(handle));
}
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}
bool editable(HWND handle) {
  return (style_of(handle) & 0x3) != CBS_DROPDOWNLIST;
}

bool valid(const tCombo& combo, intptr_t index) {
  return index >= 0 && index < combo.combo->count();
}

LRESULT insert_item(tCombo& combo, intptr_t index, LPARAM value, bool add) {
  if (value == 0) return CB_ERR;
  const QString text = from_utf8(reinterpret_cast<LPCSTR>(value));
  const int count = combo.combo->count();
  if (add) {
    index = count;
    if (style_of(combo.handle) & CBS_SORT) {
      const std::string key = lower_ascii(text.toStdString());
      index = 0;
      while (index < count &&
             lower_ascii(combo.combo->itemText(static_cast<int>(index)).toStdString()) <= key)
        ++index;
    }
  } else if (index == -1) {
    index = count;
  } else if (index < 0 || index > count) {
    return CB_ERR;
  }
  const QSignalBlocker block(combo.combo);
  const int current = combo.combo->currentIndex();
  combo.combo->insertItem(static_cast<int>(index), text, QVariant::fromValue<qulonglong>(0));
  // Adding never selects: keep the selection (and so the edit text) as it was.
  combo.combo->setCurrentIndex(current >= index ? current + 1 : current);
  if (current < 0) combo.combo->setCurrentIndex(-1);
  return index;
}

LRESULT find_item(const tCombo& combo, WPARAM start, LPARAM value, bool exact) {
  const int count = combo.combo->count();
  if (count == 0 || value == 0) return CB_ERR;
  int from = static_cast<int>(static_cast<intptr_t>(start));
  from = from < 0 || from >= count ? 0 : from + 1;
  const std::string key = lower_ascii(reinterpret_cast<LPCSTR>(value));
  for (int step = 0; step < count; ++step) {
    const int index = (from + step) % count;
    const std::string text = lower_ascii(combo.combo->itemText(index).toStdString());
    if (exact ? text == key : text.compare(0, key.size(), key) == 0) return index;
  }
  return CB_ERR;
}

// Sets the inner edit's text without the notifications of a user's change.
void set_edit_text(tCombo& combo, const QString& text) {
  if (combo.edit == nullptr) return;
  combo.settingText = true;
  const std::string utf8 = text.toStdString();
  SetWindowTextA(combo.edit, utf8.c_str());
  if (tCombo* still = find_combo(combo.handle)) still->settingText = false;
}

void select(tCombo& combo, int index) {
  {
    const QSignalBlocker block(combo.combo);
    combo.combo->setCurrentIndex(index);
  }
  if (editable(combo.handle)) set_edit_text(combo, index < 0 ? QString() : combo.combo->itemText(index));
}

// The selection field and the button in the combo box's client coordinates.
QRect field_rect(const tCombo& combo, QStyle::SubControl part) {
  QStyleOptionComboBox option;
  option.initFrom(combo.combo);
  option.editable = true;
  option.frame = true;
  return combo.combo->style()
      ->subControlRect(QStyle::CC_ComboBox, &option, part, combo.combo)
      .translated(combo.combo->pos());
}

// The view keeps the selection field's height; the inner edit lies over the field.
void lay_out(tCombo& combo) {
  if (combo.combo == nullptr) return;
  auto window = find_window(combo.handle);
  if (window == nullptr) return;
  const QSize client = window->reportedSize.expandedTo(QSize(0, 0));
  const int height = combo.fieldHeight > 0 ? std::min(client.height(), combo.fieldHeight) : client.height();
  combo.combo->setGeometry(QRect(window->ClientOrigin(), QSize(client.width(), height)));
  if (combo.edit != nullptr) {
    // The style's field across, the view's height less its frame down: the text is not cut.
    // The edit is a child of the combo box: placed from its client origin, where the view starts.
    const QRect field = field_rect(combo, QStyle::SC_ComboBoxEditField).translated(-window->ClientOrigin());
    const QRect view = combo.combo->geometry().translated(-window->ClientOrigin());
    MoveWindow(combo.edit, field.x(), view.y() + 1, field.width(), std::max(1, view.height() - 2), TRUE);
  }
}

void make_view(tCombo& combo) {
  const HWND handle = combo.handle;
  auto* view = new tComboView(handle, editable(handle));
  view->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(view, &QComboBox::activated, view, [handle](int index) {
    tCombo* record = find_combo(handle);
    if (record == nullptr) return;
    if (editable(handle)) set_edit_text(*record, record->combo->itemText(index));
    if (tCombo* still = find_combo(handle)) notify_parent(*still, CBN_SELCHANGE);
  });
  combo.combo = view;
  attach_view(combo, view);
  if (combo.view != nullptr) route_mouse(combo, view);
  const int fontHeight = view->fontMetrics().height();
  combo.itemHeight = fontHeight + 2;
  if ((style_of(handle) & 0x3) != CBS_SIMPLE) combo.fieldHeight = fontHeight + 8;
  if (editable(handle)) {
    combo.edit = CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, handle,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), nullptr, nullptr);
  }
  combo.list = CreateWindowExA(0, "ComboLBox", "", WS_CHILD, 0, 0, 0, 0, handle,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), nullptr, nullptr);
  if (combo.fieldHeight > 0) {
    RECT outer{};
    GetWindowRect(handle, &outer);
    combo.droppedHeight = outer.bottom - outer.top;
    SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, combo.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
  }
  lay_out(combo);
  select(combo, -1);
}

}  // namespace

LRESULT win32::combobox_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tCombo* combo = find_combo(handle);
  if (message == WM_NCCREATE) {
    add_control(handle, std::make_unique<tCombo>());
    return DefWindowProcA(handle, message, wParam, lParam);
  }
  if (combo == nullptr) return control_default(handle, message, wParam, lParam);
  if (combo->combo == nullptr && message != WM_CREATE)
    return control_default(handle, message, wParam, lParam);
  const auto index = static_cast<intptr_t>(wParam);
  switch (message) {
    case WM_CREATE:
      make_view(*combo);
      if (tCombo* still = find_combo(handle)) {
        still->creating = false;
        apply_control_colors(*still, WM_CTLCOLOREDIT);
      }
      return 0;
    case WM_SIZE: {
      // A drop-down kind keeps its field's height; a taller one is the opened list's.
      RECT outer{};
      GetWindowRect(handle, &outer);
      const int height = outer.bottom - outer.top;
      if (combo->fieldHeight > 0 && !combo->creating && height != combo->fieldHeight) {
        combo->droppedHeight = height;
        SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, combo->fieldHeight,
                     SWP_NOMOVE | SWP_NOZORDER);
        return 0;
      }
      lay_out(*combo);
      return 0;
    }
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr) return CB_ERR;
      RECT outer{};
      GetWindowRect(handle, &outer);
      const int height = std::max(combo->droppedHeight, combo->fieldHeight);
      *rect =
          RECT{outer.left, outer.top,
               outer.left + std::max<int>(combo->droppedWidth, outer.right - outer.left), outer.top + height};
      return TRUE;
    }
    case WM_SETFONT: {
      const LRESULT result = control_default(handle, message, wParam, lParam);
      tCombo* still = find_combo(handle);
      if (still == nullptr) return result;
      if (still->edit != nullptr) SendMessageA(still->edit, WM_SETFONT, wParam, lParam);
      // The selection field follows the font.
      const int fontHeight = still->combo->fontMetrics().height();
      still->itemHeight = fontHeight + 2;
      if (still->fieldHeight > 0) {
        still->fieldHeight = fontHeight + 8;
        RECT outer{};
        GetWindowRect(handle, &outer);
        SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, still->fieldHeight,
                     SWP_NOMOVE | SWP_NOZORDER);
      }
      lay_out(*still);
      return result;
    }
    case WM_COMMAND:
      // The inner edit's changes are the combo box's edit notifications.
      if (reinterpret_cast<HWND>(lParam) == combo->edit && combo->edit != nullptr && !combo->settingText) {
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (code == EN_UPDATE) notify_parent(*combo, CBN_EDITUPDATE);
        if (code == EN_CHANGE) notify_parent(*combo, CBN_EDITCHANGE);
      }
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (const HWND parent = control_parent(handle)) return SendMessageA(parent, message, wParam, lParam);
      return 0;
    case CB_GETITEMHEIGHT:
      if (static_cast<intptr_t>(wParam) == -1)
        return combo->fieldHeight > 0 ? combo->fieldHeight - 6 : combo->itemHeight;
      return combo->itemHeight;
    case CB_SETITEMHEIGHT:
      if (lParam < 1 || lParam > 255) return CB_ERR;
      if (static_cast<intptr_t>(wParam) == -1) {
        if (combo->fieldHeight > 0) {
          combo->fieldHeight = static_cast<int>(lParam) + 6;
          RECT outer{};
          GetWindowRect(handle, &outer);
          SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, combo->fieldHeight,
                       SWP_NOMOVE | SWP_NOZORDER);
        }
      } else {
        combo->itemHeight = static_cast<int>(lParam);
      }
      return CB_OKAY;
    case CB_SETDROPPEDWIDTH:
      if (static_cast<intptr_t>(wParam) < 0) return CB_ERR;
      combo->droppedWidth = static_cast<int>(wParam);
      combo->combo->view()->setMinimumWidth(combo->droppedWidth);
      return combo->droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT outer{};
      GetWindowRect(handle, &outer);
      return std::max(combo->droppedWidth, static_cast<int>(outer.right - outer.left));
    }
    case CB_GETEDITSEL:
      if (combo->edit == nullptr) return CB_ERR;
      return SendMessageA(combo->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (combo->edit == nullptr) return CB_ERR;
      SendMessageA(combo->edit, EM_SETSEL,
                   static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)))),
                   static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam))));
      return TRUE;
    case CB_ADDSTRING:
      return insert_item(*combo, 0, lParam, true);
    case CB_INSERTSTRING:
      return insert_item(*combo, index, lParam, false);
    case CB_DELETESTRING: {
      if (!valid(*combo, index)) return CB_ERR;
      const QSignalBlocker block(combo->combo);
      combo->combo->removeItem(static_cast<int>(index));
      return combo->combo->count();
    }
    case CB_RESETCONTENT: {
      {
        const QSignalBlocker block(combo->combo);
        combo->combo->clear();
      }
      if (editable(handle)) set_edit_text(*combo, QString());
      return CB_OKAY;
    }
    case CB_GETCOUNT:
      return combo->combo->count();
    case CB_GETCURSEL:
      return combo->combo->currentIndex() >= 0 ? combo->combo->currentIndex() : CB_ERR;
    case CB_SETCURSEL:
      if (!valid(*combo, index)) {
        select(*combo, -1);
        return CB_ERR;
      }
      select(*combo, static_cast<int>(index));
      return index;
    case CB_GETLBTEXT: {
      if (!valid(*combo, index) || lParam == 0) return CB_ERR;
      // The caller's buffer must hold CB_GETLBTEXTLEN + 1 bytes.
      const std::string text = combo->combo->itemText(static_cast<int>(index)).toStdString();
      std::memcpy(reinterpret_cast<void*>(lParam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN:
      if (!valid(*combo, index)) return CB_ERR;
      return static_cast<LRESULT>(combo->combo->itemText(static_cast<int>(index)).toStdString().size());
    case CB_FINDSTRING:
      return find_item(*combo, wParam, lParam, false);
    case CB_FINDSTRINGEXACT:
      return find_item(*combo, wParam, lParam, true);
    case CB_SELECTSTRING: {
      const LRESULT found = find_item(*combo, wParam, lParam, false);
      if (found != CB_ERR) select(*combo, static_cast<int>(found));
      return found;
    }
    case CB_GETITEMDATA:
      if (!valid(*combo, index)) return CB_ERR;
      return static_cast<LRESULT>(combo->combo->itemData(static_cast<int>(index)).toULongLong());
    case CB_SETITEMDATA:
      if (!valid(*combo, index)) return CB_ERR;
      combo->combo->setItemData(static_cast<int>(index),
                                QVariant::fromValue<qulonglong>(static_cast<ULONG_PTR>(lParam)));
      return CB_OKAY;
    case CB_LIMITTEXT:
      if (combo->edit == nullptr) return FALSE;
      SendMessageA(combo->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wParam)
        combo->combo->showPopup();
      else
        combo->combo->hidePopup();
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return combo->combo->Dropped() ? TRUE : FALSE;
    case WM_SETTEXT: {
      DefWindowProcA(handle, message, wParam, lParam);
      const QString text = from_utf8(reinterpret_cast<LPCSTR>(lParam));
      if (combo->edit != nullptr) {
        set_edit_text(*combo, text);
        return TRUE;
      }
      const int found = combo->combo->findText(text, Qt::MatchFixedString);
      if (found < 0) return CB_ERR;
      select(*combo, found);
      return TRUE;
    }
    case WM_GETTEXT:
      if (combo->edit != nullptr)
        return GetWindowTextA(combo->edit, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
      return copy_text(combo->combo->currentText().toStdString(), reinterpret_cast<LPSTR>(lParam),
                       static_cast<size_t>(wParam));
    case WM_GETTEXTLENGTH:
      if (combo->edit != nullptr) return GetWindowTextLengthA(combo->edit);
      return static_cast<LRESULT>(combo->combo->currentText().toStdString().size());
    case WM_KEYDOWN:
      forward_key(*combo, wParam);
      return 0;
    case WM_CHAR: {
      if (wParam < 0x20) return 0;
      const char32_t character = static_cast<char32_t>(wParam);
      const QString typed = QString::fromUcs4(&character, 1);
      if (combo->edit != nullptr) return SendMessageA(combo->edit, WM_CHAR, wParam, lParam);
      // Type-ahead in a drop-down list: the characters typed in quick succession are one search
      // text, looked for from the current item on; a single character (or the same one again)
      // steps to the next item it begins.
      const auto now = std::chrono::steady_clock::now();
      if (now - combo->typedAt > kTypeAheadPause) combo->typedPrefix.clear();
      combo->typedAt = now;
      const std::string character_text = typed.toStdString();
      combo->typedPrefix += character_text;
      const int current = combo->combo->currentIndex();
      LRESULT found = CB_ERR;
      if (combo->typedPrefix.size() > character_text.size()) {
        // From the current item itself (-1 before it): it may begin with the longer text too.
        found = find_item(*combo, static_cast<WPARAM>(static_cast<intptr_t>(current - 1)),
                          reinterpret_cast<LPARAM>(combo->typedPrefix.c_str()), false);
        if (found == CB_ERR) {
          // No item begins with the whole text: it starts again at this character.
          combo->typedPrefix = character_text;
        }
      }
      if (found == CB_ERR)
        found = find_item(*combo, static_cast<WPARAM>(static_cast<intptr_t>(current)),
                          reinterpret_cast<LPARAM>(character_text.c_str()), false);
      if (found != CB_ERR && found != combo->combo->currentIndex()) {
        select(*combo, static_cast<int>(found));
        notify_parent(*combo, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_KEYUP:
      return 0;
    case WM_SETFOCUS:
      if (combo->edit != nullptr) {
        SetFocus(combo->edit);  // the edit takes the keys
      } else {
        control_default(handle, message, wParam, lParam);
      }
      if (tCombo* still = find_combo(handle)) notify_parent(*still, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notify_parent(*combo, CBN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      apply_control_colors(*combo, WM_CTLCOLOREDIT);
      return control_default(handle, message, wParam, lParam);
    default:
      return control_default(handle, message, wParam, lParam);
  }
}

BOOL GetComboBoxInfo(HWND handle, PCOMBOBOXINFO info) {
  tCombo* combo = find_combo(handle);
  if (combo == nullptr || combo->combo == nullptr || info == nullptr) return FALSE;
  auto to_rect = [](const QRect& area) {
    return RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  };
  info->rcItem = to_rect(field_rect(*combo, QStyle::SC_ComboBoxEditField));
  info->rcButton = to_rect(field_rect(*combo, QStyle::SC_ComboBoxArrow));
  info->stateButton = 0;
  info->hwndCombo = handle;
  info->hwndItem = combo->edit != nullptr ? combo->edit : handle;
  info->hwndList = combo->list;
  return TRUE;
}
