// MessageBoxA over QMessageBox, the modal script of the test seam and window grabs.

#include "platform/win32/message_box.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

#include "platform/win32/test_seam.h"
#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// A text taller than the screen's work area scrolls inside the box, so that the box and its
// buttons stay on the screen; a text that fits is shown as the box lays it out.
void fit_box_to_screen(QMessageBox& box) {
  QScreen* screen = QGuiApplication::primaryScreen();
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (screen == nullptr || label == nullptr || grid == nullptr) return;
  // Room for the window manager's frame and caption.
  const int room = screen->availableGeometry().height() - 80;
  const int wanted = box.sizeHint().height();
  if (wanted <= room) return;
  const int index = grid->indexOf(label);
  if (index < 0) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  const int textHeight = label->sizeHint().height();
  grid->removeWidget(label);
  auto* scroll = new QScrollArea(&box);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setWidget(label);
  scroll->setMinimumWidth(label->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
  scroll->setFixedHeight(std::max(60, room - (wanted - textHeight)));
  grid->addWidget(scroll, row, column, rows, columns);
}

// The script and the record of one test.
struct tScriptState {
  bool installed = false;
  std::vector<tScriptedAnswer> answers;
  size_t next = 0;
  std::vector<tModalExchange> exchanges;
};

tScriptState& script() {
  static tScriptState state;
  return state;
}

struct tButton {
  int id;
  const char* label;
};

std::vector<tButton> buttons_of(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {{IDOK, "OK"}};
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {};
  }
}

}  // namespace

void win32_install_script(const std::vector<tScriptedAnswer>& answers) {
  auto& state = script();
  state.installed = true;
  state.answers = answers;
  state.next = 0;
  state.exchanges.clear();
}

void win32_remove_script() {
  auto& state = script();
  state.installed = false;
  state.answers.clear();
  state.next = 0;
}

bool win32_script_installed() {
  return script().installed;
}

int win32_script_answers_left() {
  auto& state = script();
  return static_cast<int>(state.answers.size() - state.next);
}

const std::vector<tModalExchange>& win32_exchanges() {
  return script().exchanges;
}

bool win32_scripted_answer(const std::string& kind, const std::string& caption, const std::string& text,
                           UINT flags, int cancelResult, const std::vector<int>& allowed, int& result) {
  auto& state = script();
  if (!state.installed) return false;
  tModalExchange exchange{kind, caption, text, flags, cancelResult, false, false};
  if (state.next < state.answers.size()) {
    const tScriptedAnswer& answer = state.answers[state.next++];
    exchange.scripted = true;
    exchange.result = answer.result;
    if (answer.kind != kind || (!answer.expectText.empty() && answer.expectText != text))
      exchange.mismatch = true;
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), answer.result) == allowed.end()) {
      exchange.mismatch = true;
      exchange.result = cancelResult;  // the call cannot give an answer it does not offer
    }
  }
  state.exchanges.push_back(exchange);
  result = exchange.result;
  return true;
}

bool win32_scripted_dialog(const std::string& kind, const std::string& caption, const std::string& text,
                           UINT flags, tScriptedAnswer& answer) {
  auto& state = script();
  if (!state.installed) return false;
  tModalExchange exchange{kind, caption, text, flags, 0, false, false};
  answer = tScriptedAnswer{kind, 0, {}, {}, {}};
  if (state.next < state.answers.size()) {
    const tScriptedAnswer& next = state.answers[state.next++];
    exchange.scripted = true;
    if (next.kind != kind || (!next.expectText.empty() && next.expectText != text))
      exchange.mismatch = true;
    else
      answer = next;
  }
  exchange.result = answer.result;
  state.exchanges.push_back(exchange);
  return true;
}

void win32::win32_amend_last_exchange(int result, const std::string& text) {
  auto& state = script();
  if (!state.installed || state.exchanges.empty()) return;
  state.exchanges.back().result = result;
  state.exchanges.back().text = text;
}

void win32::win32_amend_last_exchange_items(std::vector<std::string> items) {
  auto& state = script();
  if (!state.installed || state.exchanges.empty()) return;
  state.exchanges.back().items = std::move(items);
}

void win32_record_exchange(const tModalExchange& exchange) {
  if (script().installed) script().exchanges.push_back(exchange);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::vector<tButton> buttons = buttons_of(type);
  if (buttons.empty()) return 0;
  const std::string body = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : "Error";
  const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
  int cancel = buttons[defaultIndex].id;
  for (const tButton& button : buttons)
    if (button.id == IDCANCEL) cancel = IDCANCEL;
  if ((type & MB_TYPEMASK) == MB_OK) cancel = IDOK;
  std::vector<int> allowed;
  for (const tButton& button : buttons) allowed.push_back(button.id);
  int result = 0;
  if (win32_scripted_answer("MessageBox", title, body, type, cancel, allowed, result)) return result;

  win32_ensure_application();
  // The box is no Qt child of the owner: disabling the owner, as Windows does, would disable
  // the box with it. Qt's application modality keeps the other windows out meanwhile.
  QMessageBox box;
  box.setWindowModality(Qt::ApplicationModal);
  // A box without owner stays above the active window all the same, else the window manager
  // lets a click on the frame hide it.
  if (auto window = find_window(owner ? GetAncestor(owner, GA_ROOT) : GetActiveWindow())) {
    box.winId();
    if (box.windowHandle() != nullptr && window->widget->windowHandle() != nullptr)
      box.windowHandle()->setTransientParent(window->widget->windowHandle());
  }
  box.setWindowTitle(QString::fromUtf8(title.c_str()));
  box.setText(QString::fromUtf8(body.c_str()));
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONASTERISK:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::vector<std::pair<QPushButton*, int>> made;
  for (size_t index = 0; index < buttons.size(); ++index) {
    const bool isCancel = buttons[index].id == cancel;
    QPushButton* button = box.addButton(QString::fromUtf8(buttons[index].label),
                                        isCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    made.emplace_back(button, buttons[index].id);
    if (index == defaultIndex) box.setDefaultButton(button);
    if (isCancel) box.setEscapeButton(button);
  }
  fit_box_to_screen(box);
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  box.exec();
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  result = cancel;
  for (auto& [button, id] : made)
    if (box.clickedButton() == button) result = id;
  return result;
}

std::vector<HWND> win32_shown_top_level_windows() {
  std::vector<HWND> shown;
  for (HWND handle : win32_state().topLevels) {
    auto window = find_window(handle);
    if (window != nullptr && !window->destroyed && IsWindowVisible(handle)) shown.push_back(handle);
  }
  return shown;
}

uint64_t win32_window_picture_hash(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr || window->widget == nullptr) return 0;
  const QImage picture = window->widget->grab().toImage();
  // FNV-1a over the rows' pixels (the padding at each row's end left out) and the size.
  uint64_t hash = 1469598103934665603ULL;
  const auto mix = [&hash](const uchar* bytes, size_t count) {
    for (size_t at = 0; at < count; ++at) hash = (hash ^ bytes[at]) * 1099511628211ULL;
  };
  const int size[2] = {picture.width(), picture.height()};
  mix(reinterpret_cast<const uchar*>(size), sizeof size);
  const auto rowBytes = static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.depth() / 8);
  for (int row = 0; row < picture.height(); ++row) mix(picture.constScanLine(row), rowBytes);
  return hash;
}

BOOL win32_render_window(HWND handle) {
  auto window = find_window(handle);
  if (window == nullptr || window->widget == nullptr) return FALSE;
  return window->widget->grab().isNull() ? FALSE : TRUE;
}

BOOL win32_grab_window(HWND handle, const char* pngPath) {
  auto window = find_window(handle);
  if (window == nullptr || window->widget == nullptr || pngPath == nullptr) return FALSE;
  const QPixmap picture = window->widget->grab();
  return picture.save(QString::fromUtf8(pngPath), "PNG") ? TRUE : FALSE;
}
