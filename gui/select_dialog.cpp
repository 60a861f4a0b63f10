#include "gui/select_dialog.h"

#include <algorithm>

#include "gui/event.h"
#include "gui/gui.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"
#include "platform/win32/win32.h"

namespace {

constexpr int kListId = 100;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;

}  // namespace

tSelectDialog::tSelectDialog(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tKind kind,
                             tStringList* texts, int32_t initial)
    : tDialog(tRect{0, 0, width * 4 + 4 + 14 + 50 + 14, std::max(lines * 8 + 4, 2 * 18 - 4) + 14}, parent),
      kind_(kind) {
  SetText(title);
  if (texts) {
    tCollIterOf<tStringX> walk(texts);
    while (tStringX* text = walk.Next()) texts_.emplace_back(*text);
  }
  for (size_t i = 0; i < texts_.size(); ++i) order_.push_back(static_cast<int32_t>(i) + 1);
  selected_.assign(texts_.size(), false);
  current_ = initial >= 1 && initial <= GetItemCount() ? initial : (GetItemCount() > 0 ? 1 : 0);
  listArea_ = DialogUnitsToArea(7, 7, width * 4 + 4, std::max(lines * 8 + 4, 2 * 18 - 4));
  const DWORD style =
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | (kind == kMultiple ? LBS_MULTIPLESEL : 0);
  list_ =
      CreateWindowExA(0, "listbox", "", style, listArea_.x, listArea_.y, listArea_.width, listArea_.height,
                      GetHandle(), reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), nullptr, nullptr);
  const tRect ok = DialogUnitsToArea(width * 4 + 4 + 14, 7, 50, 14);
  const tRect cancel = DialogUnitsToArea(width * 4 + 4 + 14, 25, 50, 14);
  CreateWindowExA(0, "button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, ok.x, ok.y, ok.width,
                  ok.height, GetHandle(), reinterpret_cast<HMENU>(static_cast<intptr_t>(kOkId)), nullptr,
                  nullptr);
  CreateWindowExA(0, "button", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cancel.x, cancel.y,
                  cancel.width, cancel.height, GetHandle(),
                  reinterpret_cast<HMENU>(static_cast<intptr_t>(kCancelId)), nullptr, nullptr);
  FillList();
}

void tSelectDialog::FillList() {
  if (!list_) return;
  filling_ = true;
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < order_.size(); ++i) {
    SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts_[order_[i] - 1].Str()));
    if (kind_ == kMultiple && selected_[i]) SendMessageA(list_, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
  }
  if (kind_ != kMultiple && current_ > 0) SendMessageA(list_, LB_SETCURSEL, current_ - 1, 0);
  filling_ = false;
}

tString tSelectDialog::GetItemText(int32_t position) const {
  if (position < 1 || position > GetItemCount()) return tString();
  return texts_[order_[position - 1] - 1];
}

void tSelectDialog::SetSelected(int32_t position, bool selected) {
  if (position < 1 || position > GetItemCount()) return;
  selected_[position - 1] = selected;
  filling_ = true;
  if (list_ && kind_ == kMultiple) SendMessageA(list_, LB_SETSEL, selected ? TRUE : FALSE, position - 1);
  filling_ = false;
}

bool tSelectDialog::IsSelected(int32_t position) const {
  if (position < 1 || position > GetItemCount()) return false;
  return selected_[position - 1];
}

void tSelectDialog::MoveItem(int32_t from, int32_t to) {
  const int32_t count = GetItemCount();
  if (from < 1 || from > count || to < 1 || to > count || from == to) return;
  const int32_t entry = order_[from - 1];
  order_.erase(order_.begin() + (from - 1));
  order_.insert(order_.begin() + (to - 1), entry);
  current_ = to;
  FillList();
}

bool tSelectDialog::HandleEvent(tEvent* event) {
  if (event->message == WM_COMMAND && event->lParam != 0) {
    const int id = static_cast<int>(event->wParam & 0xFFFF);
    const int code = static_cast<int>((event->wParam >> 16) & 0xFFFF);
    if (id == kListId && code == LBN_SELCHANGE && !filling_ && kind_ == kMultiple) {
      // The user changed the selection. The index goes in both parameters: the standard
      // message takes it in wParam, our layer's list box reads lParam.
      for (int32_t i = 0; i < GetItemCount(); ++i)
        selected_[static_cast<size_t>(i)] =
            SendMessageA(list_, LB_GETSEL, static_cast<WPARAM>(i), static_cast<LPARAM>(i)) > 0;
      return true;
    }
    if (id == kOkId) {
      if (list_ && kind_ != kMultiple) {
        const auto selected = static_cast<int32_t>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
        if (selected >= 0) current_ = selected + 1;
      }
      SetResult(1);
      Accept();
      event->result = 1;
      return true;
    }
    if (id == kCancelId) {
      SendClose();
      event->result = 1;
      return true;
    }
  }
  return tDialog::HandleEvent(event);
}

bool select_several(tWindow* parent, int32_t lines, int32_t width, const tStr& title, tStringList* texts,
                    tNumList& selected, int32_t initial) {
  auto* dialog = new tSelectDialog(parent, lines, width, title, tSelectDialog::kMultiple, texts, initial);
  dialog->AddRef();
  const int32_t result = dialog->Execute(false);
  const bool confirmed = result != 0 && result != 2;
  if (confirmed)
    for (int32_t position = 1; position <= dialog->GetItemCount(); ++position)
      if (dialog->IsSelected(position)) selected.Push(position);
  dialog->Kill();
  dialog->Release();
  return confirmed;
}

int32_t select_from_sortable_list(tWindow* parent, int32_t lines, int32_t width, const tStr& title,
                                  tStringList* texts, tNumList& order, int32_t initial) {
  auto* dialog = new tSelectDialog(parent, lines, width, title, tSelectDialog::kReorder, texts, initial);
  dialog->AddRef();
  const int32_t result = dialog->Execute(false);
  int32_t chosen = 0;
  if (result == 1 || result == -2) {
    chosen = std::max(dialog->GetCurrent(), 1);
    order.Clear();
    for (int32_t entry : dialog->GetOrder()) order.Push(entry);
  }
  dialog->Kill();
  dialog->Release();
  return chosen;
}
