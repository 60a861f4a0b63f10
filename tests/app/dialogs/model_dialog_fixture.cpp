#include "tests/app/dialogs/model_dialog_fixture.h"

#include <strings.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/os/file_ops.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/command_output.h"

namespace model_dialogs_test {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

void type_into(tEdit* field, const std::string& text) {
  field->SetText(text.c_str());
  pump();
}

namespace {

void notify_list(tListBox* list, WORD code) {
  HWND owner = GetParent(list->GetHandle());
  SendMessageA(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), code),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

bool same_class(const std::string& name, const char* wanted) {
  return strcasecmp(name.c_str(), wanted) == 0;
}

std::string class_of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string text_of(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

RECT client_rect_in(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool overlap(const RECT& one, const RECT& other) {
  return one.left < other.right && other.left < one.right && one.top < other.bottom && other.top < one.bottom;
}

// The caption's width in the control's font, mnemonic marks left out.
int caption_width(HWND control, const std::string& caption) {
  std::string shown;
  for (std::size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] == '&' && at + 1 < caption.size()) ++at;
    shown += caption[at];
  }
  HDC dc = GetDC(control);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return size.cx;
}

struct tControl {
  HWND window;
  std::string kind;  // button, check, radio, group, label, other
  std::string caption;
  RECT area;
};

}  // namespace

void select_line(tListBox* list, int32_t position) {
  list->SetSelection(position);
  notify_list(list, LBN_SELCHANGE);
}

void double_click_line(tListBox* list, int32_t position) {
  list->SetSelection(position);
  notify_list(list, LBN_DBLCLK);
}

bool is_enabled(tWindow* control) {
  return IsWindowEnabled(control->GetHandle()) != 0;
}

bool is_checked(tWindow* control) {
  return SendMessageA(control->GetHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<std::string> lines_of(tListBox* list) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    lines.emplace_back(list->GetItemText(position).Str());
  return lines;
}

std::vector<std::string> layout_problems(tDialog& dialog) {
  HWND window = dialog.GetHandle();
  RECT client{};
  GetClientRect(window, &client);
  std::vector<tControl> controls;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    tControl control{child, "other", text_of(child), client_rect_in(window, child)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    const std::string name = class_of(child);
    if (same_class(name, "Button")) {
      const DWORD kind = style & 0xF;
      control.kind = kind == BS_GROUPBOX                                    ? "group"
                     : kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX       ? "check"
                     : kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ? "radio"
                                                                            : "button";
    } else if (same_class(name, "Static")) {
      control.kind = "label";
    }
    controls.push_back(control);
  }
  std::vector<std::string> problems;
  for (const tControl& control : controls) {
    const std::string who = control.kind + " '" + control.caption + "'";
    if (!inside(control.area, client)) problems.push_back(who + " lies outside the dialog");
    if (control.kind != "group") {
      for (const tControl& group : controls)
        if (group.kind == "group" && overlap(control.area, group.area) && !inside(control.area, group.area))
          problems.push_back(who + " crosses the edge of group '" + group.caption + "'");
    }
    int room = control.area.right - control.area.left;
    if (control.kind == "check" || control.kind == "radio") room -= 21;  // the box and its gap
    if (control.kind == "button") room -= 4;
    if (control.kind == "group") room -= 4;  // the caption sits above the frame
    if (control.kind == "label") room -= 4;  // a label wraps a little before its edge
    const int width = control.kind == "other" || control.caption.empty()
                          ? 0
                          : caption_width(control.window, control.caption);
    if (width > room)
      problems.push_back(who + " does not fit its control (" + std::to_string(width) + " pixels in " +
                         std::to_string(room) + ")");
  }
  for (std::size_t one = 0; one < controls.size(); ++one)
    for (std::size_t other = one + 1; other < controls.size(); ++other) {
      if (controls[one].kind == "group" || controls[other].kind == "group") continue;
      if (overlap(controls[one].area, controls[other].area))
        problems.push_back(controls[one].kind + " '" + controls[one].caption + "' overlaps " +
                           controls[other].kind + " '" + controls[other].caption + "'");
    }
  return problems;
}

QImage grab_dialog(tDialog& dialog, const std::string& name) {
  dialog.Show();
  pump();
  const std::string path = std::string(DALVO_TEST_GRABS) + "/" + name + ".png";
  if (!win32_grab_window(dialog.GetHandle(), path.c_str())) return QImage();
  return QImage(QString::fromStdString(path));
}

double drawn_share(const QImage& image) {
  if (image.isNull() || image.width() == 0 || image.height() == 0) return 0.0;
  const QRgb corner = image.pixel(0, 0);
  long differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != corner) ++differing;
  return static_cast<double>(differing) / (static_cast<double>(image.width()) * image.height());
}

void ModelDialogTest::SetUp() {
  // The dialogs make the data folder the current one; it goes with the test.
  workingFolder = current_directory();
  tInstalledModelEnvironment::SetUp();
  if (HasFatalFailure()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  tGUI::Get().SetResourceLibrary(test_resource_library());
  view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
  listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
  ASSERT_NE(List()->Catalog(), nullptr);
  ASSERT_TRUE(List()->Catalog()->IsOpen());
}

void ModelDialogTest::TearDown() {
  pump();
  view.reset();
  tInstalledModelEnvironment::TearDown();
  if (!workingFolder.empty()) set_current_directory(workingFolder);
}

void ModelDialogTest::AddCatalogRow(const std::string& name, const std::string& folder,
                                    const std::string& dbms) {
  tTableDescr* catalog = List()->Catalog();
  const int32_t record = catalog->Append();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> row(catalog->GetItem(record));
  row->PutField(name.c_str(), catalog->FieldNumber("NAME"));
  row->PutField(folder.c_str(), catalog->FieldNumber("DIRECTORY"));
  row->PutField(dbms.c_str(), catalog->FieldNumber("DBMS"));
  row->Flush();
  catalog->Flush();
}

void ModelDialogTest::MakeCataloguedModel(const std::string& name, const std::string& dbms, bool keepOpen) {
  CreateModel(name, dbms);
  ASSERT_TRUE(model->Commit());
  AddCatalogRow(name, "", dbms);
  if (!keepOpen) CloseModel();
}

bool has_dbfread() {
  return std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") == 0;
}

std::vector<std::map<std::string, std::string>> dbfread_records(const std::string& path) {
  const std::string script =
      "/usr/bin/python3 -c \"import sys\nfrom dbfread import DBF\n"
      "for r in DBF(sys.argv[1], char_decode_errors='replace', ignore_missing_memofile=True):\n"
      "  print('\\x1f'.join(k + '=' + str(v if v is not None else '').replace(chr(10), ' ') for k, v in "
      "r.items()))\" '" +
      path + "'";
  std::vector<std::map<std::string, std::string>> records;
  std::istringstream lines(output_of(script));
  std::string line;
  while (std::getline(lines, line)) {
    std::map<std::string, std::string> record;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = line.find('\x1f', start);
      if (end == std::string::npos) end = line.size();
      const std::string pair = line.substr(start, end - start);
      const std::size_t equals = pair.find('=');
      if (equals != std::string::npos) record[pair.substr(0, equals)] = pair.substr(equals + 1);
      start = end + 1;
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace model_dialogs_test
