#pragma once
// The table-and-form browser window over the fields of an entity with five fields, opened
// offscreen as the agents open it (constructed, layout loaded, shown), and the layout files of
// every version built byte by byte as older installations wrote them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browsers/browser_layout.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/fields_browser_client.h"
#include "browsers/tab_browser.h"
#include "browsers/tf_browser_view.h"
#include "dictionary/core/entity_fields_descr.h"
#include "foundation/file.h"
#include "gui/browser/table_browser.h"
#include "gui/help_bar.h"
#include "gui/pane_window.h"
#include "gui/tool_bar.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {

inline constexpr int32_t kOrders = 201;
inline constexpr int32_t kTextType = 92203;     // TEXT
inline constexpr int32_t kDecimalType = 92210;  // DECIMAL(,)
inline constexpr int32_t kCharType = 92202;     // CHAR(*)

// A column of a hand-made grid block.
struct tLayoutColumn {
  std::string name;
  int32_t x = 0, y = 0, width = 80, height = 20;
  bool hidden = false;
};

// The grid block: count, the columns, the current field.
inline tTypedBytes grid_block(const std::vector<tLayoutColumn>& columns, const std::string& current,
                              bool shortValues = false) {
  tTypedBytes block;
  block.Short(static_cast<int16_t>(columns.size()));
  for (const tLayoutColumn& column : columns) {
    block.Str(column.name);
    for (int32_t value : {column.x, column.y, column.width, column.height})
      shortValues ? block.Short(static_cast<int16_t>(value)) : block.Long(value);
    block.Bool(column.hidden);
  }
  block.Str(current);
  return block;
}

// The tab block of "1.34" files.
inline tTypedBytes tabs_block(const std::vector<std::string>& names, const std::string& current) {
  tTypedBytes block;
  block.Long(static_cast<int32_t>(names.size()));
  for (const std::string& name : names) block.Str(name);
  block.Str(current);
  return block;
}

// The form-design block of older files, without field rows.
inline tTypedBytes empty_form_block(const std::string& current) {
  tTypedBytes block;
  block.Long(0).Long(0).Long(0).Long(0).Short(0);
  block.Short(1).Short(2).Short(3).Short(4).Long(5).Long(6);
  block.Str(current);
  return block;
}

// The window area as the record holds it: y, x, width, height.
inline tTypedBytes area_block(const tRect& area, bool shortValues = false) {
  tTypedBytes block;
  for (int32_t value : {area.y, area.x, area.width, area.height})
    shortValues ? block.Short(static_cast<int16_t>(static_cast<uint16_t>(value))) : block.Long(value);
  return block;
}

inline tTypedBytes layout_head(const std::string& version, const std::string& header = "Dalvo Editor") {
  tTypedBytes head;
  head.Str(header).Str(version);
  return head;
}

// A whole table-and-form record of the version, as the program of that version wrote it.
inline tTypedBytes tf_layout(const std::string& version, const std::vector<tLayoutColumn>& columns,
                             const std::string& current, const std::vector<std::string>& tabs,
                             const tRect& area, int16_t split, const std::string& sortOrder) {
  const bool shortValues = version == "1.01";
  const bool older = version < std::string("1.34");
  tTypedBytes file = layout_head(version);
  file.Append(grid_block(columns, current, shortValues));
  file.Append(older ? empty_form_block(tabs.empty() ? "" : tabs.front()) : tabs_block(tabs, current));
  file.Append(area_block(area, shortValues));
  file.Short(split);
  if (older) file.Bool(false);
  file.Str(sortOrder);
  return file;
}

class TFBrowserTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {2001, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {2002, "CUSTOMER", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kOrders, 3, {2003, "NOTE", "TEXT", 0, 0, false, true, false, "", kTextType});
    AddField(kOrders, 4, {2004, "AMOUNT", "DECIMAL(,)", 10, 2, false, true, false, "", kDecimalType});
    AddField(kOrders, 5, {2005, "STATE", "CHAR(*)", 10, 0, false, true, false, "", kCharType});
    browserFolder = temp / "browsers";
    std::filesystem::create_directories(browserFolder);
  }
  void TearDown() override {
    CloseView();
    pump();
    tBrowserClientTest::TearDown();
  }

  // The fields client as the client factory makes it.
  tRef<tFieldsBrowserClient> MakeOrdersClient() {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
    return Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  }

  // The window as an agent opens it: made, its layout loaded from the file, shown.
  tDalvoTFBrowserView* OpenView(const std::string& layoutFile, bool perSystem = false, bool* loaded = nullptr,
                                uint32_t options = 0) {
    CloseView();
    client = MakeOrdersClient();
    window = new tDalvoTFBrowserView("%s: Fields", client.Get(), agent.Get(), options, false, 0);
    window->AddRef();
    const bool read = window->LoadLayout(layoutFile.c_str(), perSystem);
    if (loaded) *loaded = read;
    window->Show();
    pump();
    return window;
  }
  // Closes the window as its close box does (the layout file is written on the way out).
  void CloseView() {
    if (!window) return;
    window->Kill();
    window->Release();
    window = nullptr;
    pump();
  }

  // The keyboard focus in the grid (or the form) of the window, brought to the front first.
  void Focus(tWindow* browser) {
    window->BringToTop();
    SetActiveWindow(window->GetHandle());
    browser->SetFocus();
    pump();
  }

  tDalvoCompositTFBrowser* Composite() {
    return static_cast<tDalvoCompositTFBrowser*>(window->GetComposite());
  }
  tDalvoTableBrowser* Grid() { return Composite()->GetGrid(); }
  tTabBrowser* Form() { return Composite()->GetForm(); }

  std::string Layout(const std::string& name) const { return browserFolder + "/" + name; }
  std::string WriteLayout(const std::string& name, const tTypedBytes& bytes) {
    const std::string path = Layout(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes.Bytes();
    return path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The names of the grid's columns in order, and their widths.
  std::vector<std::string> GridColumns() {
    std::vector<std::string> names;
    for (int32_t p = 1; p <= Grid()->GetColumnCount(); ++p)
      names.emplace_back(client->GetFieldName(Grid()->GetColumn(p)->field).Str());
    return names;
  }
  std::vector<int32_t> GridWidths() {
    std::vector<int32_t> widths;
    for (int32_t p = 1; p <= Grid()->GetColumnCount(); ++p)
      widths.push_back(Grid()->GetColumn(p)->area.width);
    return widths;
  }
  std::vector<std::string> AllColumns() {
    std::vector<std::string> names;
    for (int32_t position = 1; position <= client->GetFieldCount(); ++position)
      names.emplace_back(client->GetFieldName(client->GetFieldAt(position)).Str());
    return names;
  }
  std::vector<std::string> TabNames() {
    std::vector<std::string> names;
    for (int32_t position = 0; position < Form()->GetTabCount(); ++position)
      names.emplace_back(client->GetFieldName(Form()->GetTabField(position)).Str());
    return names;
  }
  // The record of the field of that name.
  int32_t RecordOf(const char* name) {
    for (int32_t record : Records(client.Get()))
      if (Cell(client.Get(), record, "NAME") == name) return record;
    return -1;
  }

  std::string browserFolder;
  tRef<tFieldsBrowserClient> client;
  tDalvoTFBrowserView* window = nullptr;
};

}  // namespace browsers_test
