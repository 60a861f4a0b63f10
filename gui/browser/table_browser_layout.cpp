// The table grid's layout record: the shown columns with their areas, and the cursor field.

#include "foundation/file.h"
#include "gui/browser/table_browser.h"

bool tTableBrowser::SaveLayout(tFile& file) {
  if (!client_) return false;
  file.WriteShort(static_cast<int16_t>(GetColumnCount()));
  for (int32_t p = 1; p <= GetColumnCount(); ++p) {
    const tBrowserColumn* column = GetColumn(p);
    file.WriteString(client_->GetFieldName(column->field));
    for (int32_t value : {column->area.x, column->area.y, column->area.width, column->area.height})
      file.WriteLong(value);
    file.WriteBool(false);
  }
  file.WriteString(client_->GetFieldName(GetCurrentField()));
  return file.LastError() == 0;
}

namespace {

bool read_value(tFile& file, bool shortValue, int32_t& value) {
  if (!shortValue) return file.ReadLong(value);
  int16_t narrow = 0;
  if (!file.ReadShort(narrow)) return false;
  value = narrow;
  return true;
}

}  // namespace

bool tTableBrowser::LoadLayout(tFile& file, bool shortRectangles) {
  if (!client_) return false;
  int16_t count = 0;
  if (!file.ReadShort(count)) return false;
  columns_.RemoveAll();
  bool failed = count < 0;  // no save writes a negative count
  for (int16_t i = 0; i < count && !failed; ++i) {
    tString name;
    tRect area;
    bool hidden = false;
    failed = !file.ReadString(name) || !read_value(file, shortRectangles, area.x) ||
             !read_value(file, shortRectangles, area.y) || !read_value(file, shortRectangles, area.width) ||
             !read_value(file, shortRectangles, area.height) || !file.ReadBool(hidden);
    if (failed) break;
    int32_t field = client_->FindField(name);
    if (field <= 0) {
      field = 0;
      const int32_t fields = client_->GetFieldCount();
      for (int32_t position = 1; position <= fields && field == 0; ++position)
        if (client_->GetFieldTitle(client_->GetFieldAt(position)) == name)
          field = client_->GetFieldAt(position);
    }
    if (field == 0 || hidden) continue;
    tBrowserColumn* column = MakeColumn(field);
    // Mended: a width no grid could have given the column (0, negative, beyond any column) is
    // not taken; the column keeps its default width, so the grid shows it.
    if (!IsSaneColumnWidth(*column, area.width)) area.width = column->area.width;
    column->area = area;
    columns_.Add(column);
  }
  if (!failed && GetColumnCount() == 0) ShowAllFields();
  tString cursorName;
  if (!failed && file.ReadString(cursorName)) {
    ShowFromFirstCell();
    GoToField(client_->FindField(cursorName));
    Invalidate(true);
    return true;
  }
  // A short or damaged record: one column again, laid out, so that no paint reads a column
  // that is gone.
  tBrowserClient* client = client_;
  client->AddRef();
  SetClient(nullptr);
  SetClient(client);
  client->Release();
  ShowFromFirstCell();
  Invalidate(true);
  return false;
}
