// The "combobox" class over a QComboBox: a drop-down list (CBS_DROPDOWNLIST) or an edit with a
// list (CBS_DROPDOWN; CBS_SIMPLE is shown the same way). Items and their data live in the
// widget's model.

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// The widget, telling the control when its list opens and closes.
class tComboView : public QComboBox {
 public:
  explicit tComboView(HWND handle) : handle_(handle) {}
  bool Dropped() const { return dropped_; }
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
  bool dropped_ = false;
};

struct tCombo : tControl {
  tComboView* combo = nullptr;
  int limit = INT_MAX;
};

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
  const QString shownText = combo.combo->currentText();
  const int current = combo.combo->currentIndex();
  combo.combo->insertItem(static_cast<int>(index), text, QVariant::fromValue<qulonglong>(0));
  // Adding never selects: keep the selection and the edit text as they were.
  combo.combo->setCurrentIndex(current >= index ? current + 1 : current);
  if (current < 0) combo.combo->setCurrentIndex(-1);
  if (editable(combo.handle)) combo.combo->setEditText(shownText);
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

void select(tCombo& combo, int index) {
  const QSignalBlocker block(combo.combo);
  combo.combo->setCurrentIndex(index);
  if (index < 0 && editable(combo.handle)) combo.combo->setEditText(QString());
}

void make_view(tCombo& combo) {
  const HWND handle = combo.handle;
  auto* view = new tComboView(handle);
  view->setEditable(editable(handle));
  view->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(view, &QComboBox::activated, view, [handle](int) {
    if (tCombo* record = find_combo(handle)) notify_parent(*record, CBN_SELCHANGE);
  });
  if (QLineEdit* line = view->lineEdit()) {
    line->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(line, &QLineEdit::textEdited, line, [handle](const QString&) {
      tCombo* record = find_combo(handle);
      if (record == nullptr) return;
      notify_parent(*record, CBN_EDITUPDATE);
      if (tCombo* still = find_combo(handle)) notify_parent(*still, CBN_EDITCHANGE);
    });
  }
  combo.combo = view;
  attach_view(combo, view);
  if (combo.view != nullptr) route_mouse(combo, view);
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
      combo->creating = false;
      apply_control_colors(*combo, WM_CTLCOLOREDIT);
      return 0;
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
      const QSignalBlocker block(combo->combo);
      combo->combo->clear();
      if (editable(handle)) combo->combo->setEditText(QString());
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
      if (!editable(handle)) return FALSE;
      combo->limit = wParam == 0 ? INT_MAX : static_cast<int>(std::min<WPARAM>(wParam, INT_MAX));
      if (QLineEdit* line = combo->combo->lineEdit()) line->setMaxLength(std::min(combo->limit, 32767));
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
      if (editable(handle)) {
        const QSignalBlocker block(combo->combo);
        combo->combo->setEditText(text);
        return TRUE;
      }
      const int found = combo->combo->findText(text, Qt::MatchFixedString);
      if (found < 0) return CB_ERR;
      select(*combo, found);
      return TRUE;
    }
    case WM_GETTEXT:
      return copy_text(combo->combo->currentText().toStdString(), reinterpret_cast<LPSTR>(lParam),
                       static_cast<size_t>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(combo->combo->currentText().toStdString().size());
    case WM_KEYDOWN:
      forward_key(*combo, wParam);
      return 0;
    case WM_CHAR: {
      if (wParam < 0x20) return 0;
      const char32_t character = static_cast<char32_t>(wParam);
      const QString typed = QString::fromUcs4(&character, 1);
      if (QLineEdit* line = combo->combo->lineEdit()) {
        line->insert(typed);
        notify_parent(*combo, CBN_EDITUPDATE);
        if (tCombo* still = find_combo(handle)) notify_parent(*still, CBN_EDITCHANGE);
        return 0;
      }
      // Type-ahead in a drop-down list.
      const std::string prefix = typed.toStdString();
      const LRESULT found =
          find_item(*combo, static_cast<WPARAM>(static_cast<intptr_t>(combo->combo->currentIndex())),
                    reinterpret_cast<LPARAM>(prefix.c_str()), false);
      if (found != CB_ERR && found != combo->combo->currentIndex()) {
        select(*combo, static_cast<int>(found));
        notify_parent(*combo, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_KEYUP:
      return 0;
    case WM_SETFOCUS:
      control_default(handle, message, wParam, lParam);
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
