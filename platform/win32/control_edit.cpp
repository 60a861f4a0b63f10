// The "edit" class: single-line (QLineEdit) and multi-line (QPlainTextEdit) text. The text
// lives in the Qt widget; typed characters arrive as WM_CHAR and are inserted here, so a
// subclass sees and may swallow them, and the length limit holds for every way in.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// Answers an edit control's messages from a Qt text widget and tells the parent what changed.
// edit_procedure finds the record by window handle; typing, Delete and EM_REPLACESEL meet in
// replace_selection, which applies the case and length rules before the widget is touched. The
// widget's textChanged signal then leads to text_changed, which copies the text into the window
// and notifies the parent. Positions inside are Qt's, with one character per line break, and are
// converted where a message takes or returns them.
constexpr int kDefaultLimit = 30000;

// A multi-line view whose margins the control sets.
class tLinesView : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  using QPlainTextEdit::setViewportMargins;
};

// One edit control. Exactly one of line and lines is set once WM_CREATE is done.
struct tEdit : tControl {
  QLineEdit* line = nullptr;
  tLinesView* lines = nullptr;
  int limit = kDefaultLimit;
  int leftMargin = 0;  // EM_SETMARGINS, pixels
  int rightMargin = 0;
  bool modified = false;
  bool settingText = false;  // WM_SETTEXT: the change is not the user's
};

// The cast is unchecked, so pass only handles of this window class; a handle without a record
// gives null.
tEdit* find_edit(HWND handle) {
  return static_cast<tEdit*>(find_control(handle));
}

DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}

// Lines are separated by a single "\n" here, so an index into this string is also a cursor
// position in the widget. Empty while no widget exists.
QString text_of(const tEdit& edit) {
  if (edit.line != nullptr) return edit.line->text();
  if (edit.lines != nullptr) return edit.lines->toPlainText();
  return {};
}

// Our positions count a line break as "\r\n"; Qt's count it as one character.
int to_outer(const QString& text, int inner) {
  // In "ab\ncd" the "c" has inner position 3 and outer position 4, one more for the line break
  // before it.
  return crlf_position(text, inner);
}
int to_inner(const QString& text, int outer) {
  return lf_position(text, outer);
}
QString outer_text(const QString& text) {
  return crlf_text(text);
}
QString inner_text(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.remove(u'\r');
  return text;
}

// Gives start <= end, with a bare caret as an empty range. Which side of a selection holds the
// caret is not reported.
void selection(const tEdit& edit, int& start, int& end) {
  if (edit.line != nullptr) {
    if (edit.line->hasSelectedText()) {
      start = edit.line->selectionStart();
      end = edit.line->selectionEnd();
    } else {
      start = end = edit.line->cursorPosition();
    }
  } else if (edit.lines != nullptr) {
    const QTextCursor cursor = edit.lines->textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
  } else {
    start = end = 0;
  }
}

// Takes inner positions in either order and clamps them, so a caller may reach past the end: in
// "abc", select(3, 4) becomes the empty range at 3.
void select(tEdit& edit, int start, int end) {
  const int length = static_cast<int>(text_of(edit).size());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  if (edit.line != nullptr) {
    edit.line->setSelection(start, end - start);  // the caret goes to end
  } else if (edit.lines != nullptr) {
    QTextCursor cursor = edit.lines->textCursor();
    // The first call puts the anchor at start, the second moves only the caret, so a start beyond
    // end leaves the caret at the front.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit.lines->setTextCursor(cursor);
  }
}

// Replaces the selection, cut to the length limit; EN_MAXTEXT when cut.
void replace_selection(tEdit& edit, QString text) {
  const DWORD style = style_of(edit.handle);
  if (edit.line != nullptr) {
    // A "\r\n" ends up as one space, so "a\r\nb" goes into a single-line edit as "a b".
    text.remove(u'\r');
    text.replace(u'\n', u' ');
  } else {
    text = inner_text(text);
  }
  // Case is changed before the length is measured, because it can alter the length: "ß" in upper
  // case is "SS".
  if (style & ES_UPPERCASE) text = text.toUpper();
  if (style & ES_LOWERCASE) text = text.toLower();
  int start = 0;
  int end = 0;
  selection(edit, start, end);
  const QString current = text_of(edit);
  // Only text outside the selection counts against the limit. With limit 10, 9 characters and 2 of
  // them selected, kept is 7 and room is 3, so "hello" goes in as "hel" and EN_MAXTEXT follows.
  const int kept = static_cast<int>(current.size()) - (end - start);
  const int room = std::max(0, edit.limit - kept);
  bool cut = false;
  if (text.size() > room) {
    text.truncate(room);
    cut = true;
  }
  // Empty text must still go in when something is selected, since that is how deletion works; with
  // neither, the widget is left alone.
  if (!text.isEmpty() || start != end) {
    if (edit.line != nullptr) {
      edit.line->insert(text);
    } else if (edit.lines != nullptr) {
      edit.lines->textCursor().insertText(text);
    }
  }
  if (cut) notify_parent(edit, EN_MAXTEXT);
}

// A read-only edit asks its parent for colours as a static control does.
UINT colour_message(HWND handle) {
  return (style_of(handle) & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

// Runs inside the widget's textChanged signal, whether a message, an undo or the widget itself
// made the edit. The window's text is brought up to date first, so a parent reading it in
// EN_UPDATE or EN_CHANGE sees the new value.
void text_changed(HWND handle) {
  tEdit* edit = find_edit(handle);
  if (edit == nullptr) return;
  auto window = find_window(handle);
  if (window != nullptr) window->text = outer_text(text_of(*edit)).toStdString();
  // Until WM_CREATE is done the parent is told nothing and a change does not count as modified.
  if (edit->creating) return;
  if (!edit->settingText) edit->modified = true;
  notify_parent(*edit, EN_UPDATE);
  // The EN_UPDATE handler may have destroyed the control, so the record is fetched again.
  if (tEdit* still = find_edit(handle)) notify_parent(*still, EN_CHANGE);
}

// Builds the widget the style asks for and sets line or lines. The signal handlers capture the
// window handle, not the record, so a signal arriving after the record is gone finds null and does
// nothing.
void make_view(tEdit& edit, const QString& text) {
  const DWORD style = style_of(edit.handle);
  const HWND handle = edit.handle;
  const Qt::Alignment align = (style & ES_CENTER)  ? Qt::AlignHCenter
                              : (style & ES_RIGHT) ? Qt::AlignRight
                                                   : Qt::AlignLeft;
  if (style & ES_MULTILINE) {
    auto* view = new tLinesView(inner_text(text));
    view->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    view->setReadOnly((style & ES_READONLY) != 0);
    view->setFrameShape(QFrame::NoFrame);
    QObject::connect(view, &QPlainTextEdit::textChanged, view, [handle] { text_changed(handle); });
    edit.lines = view;
    attach_view(edit, view);
    // Mouse events of a QPlainTextEdit land on its viewport, not on the outer widget.
    if (edit.view != nullptr) route_mouse(edit, view->viewport());
  } else {
    auto* view = new QLineEdit(inner_text(text).remove(u'\n'));
    view->setAlignment(align | Qt::AlignVCenter);
    view->setFrame(false);
    view->setReadOnly((style & ES_READONLY) != 0);
    if (style & ES_PASSWORD) view->setEchoMode(QLineEdit::Password);
    QObject::connect(view, &QLineEdit::textChanged, view, [handle] { text_changed(handle); });
    edit.line = view;
    attach_view(edit, view);
    if (edit.view != nullptr) route_mouse(edit, view);
  }
  // The initial text went in through the constructor, before textChanged was connected, so the
  // window's copy is set by hand.
  if (auto window = find_window(handle)) window->text = outer_text(text_of(edit)).toStdString();
}

// Logical lines; line -1 is the caret's line.
int line_count(const tEdit& edit) {
  return edit.lines != nullptr ? edit.lines->document()->blockCount() : 1;
}
int line_of_inner(const tEdit& edit, int inner) {
  if (edit.lines == nullptr) return 0;
  // A block ends at a line break, so a long line that wraps on screen still counts as one.
  return edit.lines->document()->findBlock(inner).blockNumber();
}
int line_start_inner(const tEdit& edit, int line) {
  if (edit.lines == nullptr) return line == 0 ? 0 : -1;
  const QTextBlock block = edit.lines->document()->findBlockByNumber(line);
  return block.isValid() ? block.position() : -1;
}
int line_length_inner(const tEdit& edit, int line) {
  if (edit.lines == nullptr) return line == 0 ? static_cast<int>(text_of(edit).size()) : 0;
  const QTextBlock block = edit.lines->document()->findBlockByNumber(line);
  return block.isValid() ? static_cast<int>(block.text().size()) : 0;
}

bool can_undo(const tEdit& edit) {
  if (edit.line != nullptr) return edit.line->isUndoAvailable();
  return edit.lines != nullptr && edit.lines->document()->isUndoAvailable();
}

// Handles one WM_CHAR. What it inserts or deletes goes through replace_selection, so limit and
// case styles apply to typing too.
void type_character(tEdit& edit, char32_t character) {
  const DWORD style = style_of(edit.handle);
  const bool readOnly = (style & ES_READONLY) != 0;
  int start = 0;
  int end = 0;
  // The shortcut test stands before the read-only test, so shortcuts are also looked at in a
  // read-only edit.
  if (edit_shortcut(edit.handle, character, false) || readOnly) return;
  if (character == 0x08) {
    selection(edit, start, end);
    // Without a selection, Backspace selects the character before the caret and replaces it with
    // nothing. At position 0 the range stays empty and replace_selection leaves the text alone.
    if (start == end && start > 0) select(edit, start - 1, start);
    replace_selection(edit, QString());
    return;
  }
  if (character == 0x0D) {
    if (edit.lines != nullptr) replace_selection(edit, QStringLiteral("\n"));
    return;
  }
  if (character == 0x09 && edit.lines == nullptr) return;
  // Tab gets this far only in a multi-line edit; the other control characters are dropped.
  if (character < 0x20 && character != 0x09) return;
  if ((style & ES_NUMBER) && (character < '0' || character > '9')) return;
  replace_selection(edit, QString::fromUcs4(&character, 1));
}

}  // namespace

LRESULT win32::edit_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tEdit* edit = find_edit(handle);
  // Messages can arrive before WM_NCCREATE has added the record or after it is gone; they get the
  // default handling.
  if (edit == nullptr && message != WM_NCCREATE) return control_default(handle, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tEdit>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE: {
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      make_view(*edit, from_utf8(create ? create->lpszName : nullptr));
      edit->creating = false;
      apply_control_colors(*edit, colour_message(handle));
      return 0;
    }
    case WM_SETTEXT: {
      const QString text = inner_text(from_utf8(reinterpret_cast<LPCSTR>(lParam)));
      // The flag covers the textChanged signal fired below, so the parent hears of the change
      // while modified is not set.
      edit->settingText = true;
      if (edit->line != nullptr) edit->line->setText(QString(text).remove(u'\n'));
      if (edit->lines != nullptr) edit->lines->setPlainText(text);
      // The parent's handlers ran inside the calls above, so the record is looked up again before
      // its flags are reset.
      if (tEdit* still = find_edit(handle)) {
        still->settingText = false;
        still->modified = false;
      }
      return TRUE;
    }
    case WM_CHAR:
      type_character(*edit, static_cast<char32_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        if (style_of(handle) & ES_READONLY) return 0;
        int start = 0;
        int end = 0;
        selection(*edit, start, end);
        // In "abc" with the caret at 1 this selects "b"; at the end of the text the clamp in
        // select leaves an empty range and nothing is deleted.
        if (start == end) select(*edit, start, start + 1);
        replace_selection(*edit, QString());
        return 0;
      }
      // A key that types a character is left to WM_CHAR, so its text is not inserted twice.
      if (!types_character(wParam)) forward_key(*edit, wParam);
      return 0;
    case WM_KEYUP:
      return 0;
    case EM_GETSEL: {
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      const QString text = text_of(*edit);
      const int outerStart = to_outer(text, start);
      const int outerEnd = to_outer(text, end);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(outerStart);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(outerEnd);
      // The return value has 16 bits for each position and stops at 65535; for longer texts the
      // caller needs the two pointers, which receive the full values.
      return MAKELONG(static_cast<WORD>(std::min(outerStart, 0xFFFF)),
                      static_cast<WORD>(std::min(outerEnd, 0xFFFF)));
    }
    case EM_SETSEL: {
      // (0, -1) selects everything; a start of -1 removes the selection.
      const QString text = text_of(*edit);
      const auto start = static_cast<int>(static_cast<intptr_t>(wParam));
      const auto end = static_cast<int>(lParam);
      if (start == -1) {
        int from = 0;
        int to = 0;
        selection(*edit, from, to);
        select(*edit, to, to);
      } else {
        select(*edit, to_inner(text, start), to_inner(text, end));
      }
      return 0;
    }
    case EM_REPLACESEL:
      replace_selection(*edit, from_utf8(reinterpret_cast<LPCSTR>(lParam)));
      return 0;
    case EM_LIMITTEXT:
      // 0 lifts the limit, and larger values are capped so that they fit the int.
      edit->limit = wParam == 0 ? INT_MAX : static_cast<int>(std::min<WPARAM>(wParam, INT_MAX));
      return 0;
    case EM_GETLIMITTEXT:
      return edit->limit;
    case EM_GETLINECOUNT:
      return line_count(*edit);
    case EM_LINEFROMCHAR: {
      const QString text = text_of(*edit);
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      const auto index = static_cast<intptr_t>(wParam);
      return line_of_inner(*edit, index < 0 ? start : to_inner(text, static_cast<int>(index)));
    }
    case EM_LINEINDEX: {
      auto line = static_cast<int>(static_cast<intptr_t>(wParam));
      if (line < 0) {
        int start = 0;
        int end = 0;
        selection(*edit, start, end);
        line = line_of_inner(*edit, start);
      }
      const int inner = line_start_inner(*edit, line);
      return inner < 0 ? -1 : to_outer(text_of(*edit), inner);
    }
    case EM_LINELENGTH: {
      const auto index = static_cast<intptr_t>(wParam);
      const QString text = text_of(*edit);
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      // The message carries a character position, not a line number; the result is the length of
      // the line holding it, without its line break.
      const int line = line_of_inner(*edit, index < 0 ? start : to_inner(text, static_cast<int>(index)));
      return line_length_inner(*edit, line);
    }
    case EM_GETLINE: {
      const auto line = static_cast<int>(wParam);
      const int startInner = line_start_inner(*edit, line);
      if (startInner < 0) return 0;
      return copy_edit_line(text_of(*edit).mid(startInner, line_length_inner(*edit, line)), lParam);
    }
    case EM_SETREADONLY: {
      DWORD style = style_of(handle);
      // Style bit and widget flag have to agree: typing and VK_DELETE test the style, while the
      // widget's own editing obeys the flag.
      style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      SetWindowLongPtrA(handle, GWL_STYLE, static_cast<LONG_PTR>(style));
      if (edit->line != nullptr) edit->line->setReadOnly(wParam != 0);
      if (edit->lines != nullptr) edit->lines->setReadOnly(wParam != 0);
      apply_control_colors(*edit, colour_message(handle));
      InvalidateRect(handle, nullptr, TRUE);
      return TRUE;
    }
    case EM_CANUNDO:
      return can_undo(*edit) ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
      if (!can_undo(*edit)) return FALSE;
      if (edit->line != nullptr) edit->line->undo();
      if (edit->lines != nullptr) edit->lines->undo();
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      if (edit->lines != nullptr) edit->lines->document()->clearUndoRedoStacks();
      if (edit->line != nullptr) {
        // QLineEdit keeps its history until its text is set anew.
        const QString text = edit->line->text();
        int start = 0;
        int end = 0;
        selection(*edit, start, end);
        // With signals blocked, setting the same text again cannot reach text_changed, so neither
        // the modified flag nor the parent is affected.
        const QSignalBlocker block(edit->line);
        edit->line->setText(text);
        select(*edit, start, end);
      }
      return 0;
    case EM_SCROLLCARET:
      if (edit->lines != nullptr) edit->lines->ensureCursorVisible();
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      return edit->lines != nullptr ? edit->lines->cursorForPosition(QPoint(0, 0)).blockNumber() : 0;
    case EM_LINESCROLL:
      if (edit->lines == nullptr) return FALSE;
      if (lParam != 0) {
        QScrollBar* bar = edit->lines->verticalScrollBar();
        // The vertical bar counts lines, so lParam is added as it is; the horizontal one counts
        // pixels, so characters are converted below.
        bar->setValue(bar->value() + static_cast<int>(lParam));
      }
      if (wParam != 0) {
        QScrollBar* bar = edit->lines->horizontalScrollBar();
        bar->setValue(bar->value() + static_cast<int>(static_cast<intptr_t>(wParam)) *
                                         QFontMetrics(edit->lines->font()).averageCharWidth());
      }
      return TRUE;
    case EM_SETTABSTOPS: {
      if (edit->lines == nullptr) return FALSE;
      const auto* stops = reinterpret_cast<const int*>(lParam);
      const int units = wParam == 0 || stops == nullptr ? 32 : stops[0];
      if (units <= 0) return FALSE;
      // A unit is a quarter of the average character width: 32 units at 7 pixels a character are
      // 56 pixels. The widget has one distance for all its stops.
      edit->lines->setTabStopDistance(units * QFontMetrics(edit->lines->font()).averageCharWidth() / 4.0);
      return TRUE;
    }
    case EM_SETMARGINS: {
      const WORD left = LOWORD(static_cast<uintptr_t>(lParam));
      const WORD right = HIWORD(static_cast<uintptr_t>(lParam));
      // wParam names the sides to change; a side not named keeps its stored value, and both are
      // then handed over together.
      if (wParam & EC_LEFTMARGIN) edit->leftMargin = left == EC_USEFONTINFO ? 1 : left;
      if (wParam & EC_RIGHTMARGIN) edit->rightMargin = right == EC_USEFONTINFO ? 1 : right;
      if (edit->line != nullptr) edit->line->setTextMargins(edit->leftMargin, 0, edit->rightMargin, 0);
      if (edit->lines != nullptr) edit->lines->setViewportMargins(edit->leftMargin, 0, edit->rightMargin, 0);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELONG(static_cast<WORD>(edit->leftMargin), static_cast<WORD>(edit->rightMargin));
    case EM_GETMODIFY:
      return edit->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      edit->modified = wParam != 0;
      return 0;
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: {
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      // The helper gets the selected text and a way to replace it, so text it puts in passes
      // through replace_selection.
      edit_clipboard(handle, message, text_of(*edit).mid(start, end - start),
                     [edit](const QString& text) { replace_selection(*edit, text); });
      return 0;
    }
    case WM_SETFOCUS:
      control_default(handle, message, wParam, lParam);
      if (tEdit* still = find_edit(handle)) notify_parent(*still, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notify_parent(*edit, EN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      apply_control_colors(*edit, colour_message(handle));
      return control_default(handle, message, wParam, lParam);
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
