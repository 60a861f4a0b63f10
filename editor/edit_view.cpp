#include "editor/edit_view.h"

#include <fstream>
#include <string>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"

tEditView::tEditView(const tRect& area, tWindow* parent, const void* tokenTable)
    : tRichEdit(area, parent, false, true), tokenTable_(tokenTable) {}

bool tEditView::LoadFile(const tStr& fileName) {
  std::ifstream in(resolve_path(fileName.Str()), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) return false;
  SetText(text.c_str());
  SetModified(false);
  return true;
}

bool tEditView::SaveFile(const tStr& fileName) {
  const tString text = GetText();
  if (!write_file_durably(resolve_path(fileName.Str()), std::string_view(text.Str(), text.Length())))
    return false;
  SetModified(false);
  return true;
}

void tEditView::InsertText(const tStr& text) {
  SendMessageA(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.Str()));
}

void tEditView::Redraw() {
  Invalidate(true);
  Update();
}

int32_t tEditView::GetCaretOffset() {
  int32_t start = 0;
  int32_t end = 0;
  GetSelection(start, end);
  return end;
}

void tEditView::SetCaretOffset(int32_t offset) {
  SetSelection(offset, offset);
  SendMessageA(GetHandle(), EM_SCROLLCARET, 0, 0);
}

bool tEditView::IsModified() {
  return SendMessageA(GetHandle(), EM_GETMODIFY, 0, 0) != 0;
}

void tEditView::SetModified(bool modified) {
  SendMessageA(GetHandle(), EM_SETMODIFY, modified, 0);
}
