#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/module.h"
#include "platform/win32/resource.h"
#include "test_support.h"

namespace win32_resource_test {

namespace {

TEST(Win32ModuleTest, LibraryNamesMapToSharedObjects) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"dalvor32", "libdalvor32.so"},
      {"DALVOR32.DLL", "libdalvor32.so"},
      {"DalvoR32.dll", "libdalvor32.so"},
      {"C:\\Programs\\DALVOR32.DLL", "/Programs/libdalvor32.so"},
      {"sub/dfmtools", "sub/libdfmtools.so"},
      {"/opt/lib/libzip.so.4", "/opt/lib/libzip.so.4"},  // another extension: as written
      {"", ""},
      {".dll", ""},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(library_file_name(name), file);
  }
}

TEST(Win32ModuleTest, LoadsCountsAndFreesLibraries) {
  // A copy of its own, so that no other holder of a library takes part in the counts.
  tTempFolder folder;
  const std::string path = folder / "libcounted.so";
  std::filesystem::copy_file(DALVOR32_FIXTURE, path);

  HMODULE first = LoadLibraryA(path.c_str());
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibraryA(path.c_str());
  EXPECT_EQ(first, second);  // one module, two references
  EXPECT_EQ(GetModuleHandleA("COUNTED.DLL"), first);
  EXPECT_NE(GetProcAddress(first, "dalvo_resource_table"), nullptr);
  EXPECT_EQ(GetProcAddress(first, "no_such_function"), nullptr);
  EXPECT_EQ(GetProcAddress(first, MAKEINTRESOURCEA(1)), nullptr);  // ordinals are not supported

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(GetModuleHandleA("counted"), first);  // still loaded: one reference left
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleA("counted"), nullptr);
  EXPECT_FALSE(FreeLibrary(first));  // unknown by now
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(Win32ModuleTest, MissingLibrariesGiveNull) {
  EXPECT_EQ(LoadLibraryA("no_such_library_here"), nullptr);
  EXPECT_EQ(LoadLibraryA("/nonexistent/folder/dalvor32"), nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(Win32ModuleTest, ProgramModuleHasNoResources) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(module_resource_table(program), nullptr);
  EXPECT_TRUE(FreeLibrary(program));  // never unloaded
  EXPECT_EQ(GetModuleHandleA(nullptr), program);
  char buffer[16] = "unchanged";
  EXPECT_EQ(LoadStringA(program, 30001, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(FindResourceA(nullptr, "_DLG_", RT_DIALOG), nullptr);
}

// The fixture library: string 1 has 600 characters, string 2 is 511 "a" and a two-byte "é",
// string 3 shows the escapes, and it holds the dialog "TEST_DLG".
class Win32ResourceTest : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA(DALVOR32_FIXTURE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  HMODULE module_ = nullptr;
};

TEST_F(Win32ResourceTest, LoadStringCopiesWhatFits) {
  std::vector<char> buffer(1024, '?');
  struct tCase {
    UINT id;
    int bufferMax;
    int expected;
  };
  const std::vector<tCase> cases = {
      {1, 513, 512},  // 600 characters cut at 512
      {1, 1024, 600}, {1, 1, 0},
      {2, 513, 511},  // the two-byte character would end past 512: it goes whole
      {2, 514, 513},  {30001, 513, 20},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " buffer " << c.bufferMax);
    EXPECT_EQ(LoadStringA(module_, c.id, buffer.data(), c.bufferMax), c.expected);
    EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(c.expected));
  }
  EXPECT_EQ(LoadStringA(module_, 3, buffer.data(), 100), 28);
  EXPECT_STREQ(buffer.data(), "Tab\there\nand \"quotes\" \\ end ");
}

TEST_F(Win32ResourceTest, LoadStringFailures) {
  char buffer[8] = "full";
  EXPECT_EQ(LoadStringA(module_, 4, buffer, sizeof buffer), 0);  // no such string
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadStringA(module_, 1, buffer, 0), 0);
  EXPECT_EQ(LoadStringA(module_, 1, nullptr, 8), 0);
}

TEST_F(Win32ResourceTest, FindsNamedDialogs) {
  for (const char* name : {"TEST_DLG", "test_dlg", "Test_Dlg"}) {
    SCOPED_TRACE(name);
    HRSRC found = FindResourceA(module_, name, RT_DIALOG);
    ASSERT_NE(found, nullptr);
    EXPECT_GT(SizeofResource(module_, found), 0u);
    EXPECT_NE(LockResource(LoadResource(module_, found)), nullptr);
  }
  EXPECT_EQ(FindResourceA(module_, "TEST_DLG", RT_BITMAP), nullptr);  // other type
  EXPECT_EQ(FindResourceA(module_, "_DLG_", RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCEA(1536), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceA(module_, "#99999999999", RT_DIALOG), nullptr);
  EXPECT_EQ(LoadResource(module_, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(module_, nullptr), 0u);
}

// Reads the standard dialog template layout, controls included.
struct tDialogControl {
  uint32_t style = 0;
  int16_t box[4] = {};
  uint16_t id = 0;
  uint16_t classAtom = 0;
  std::u16string text;
};

struct tDialogTemplate {
  uint32_t style = 0;
  uint16_t items = 0;
  int16_t box[4] = {};
  std::u16string caption;
  uint16_t points = 0;
  std::u16string face;
  std::vector<tDialogControl> controls;
};

tDialogTemplate read_dialog(const unsigned char* data, DWORD size) {
  tDialogTemplate dialog;
  size_t offset = 0;
  auto word = [&]() {
    uint16_t value = offset + 1 < size ? static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8)) : 0;
    offset += 2;
    return value;
  };
  auto dword = [&]() {
    uint32_t low = word();
    return low | static_cast<uint32_t>(word()) << 16;
  };
  auto wide = [&]() {
    std::u16string text;
    for (uint16_t unit = word(); unit != 0 && offset <= size; unit = word())
      text += static_cast<char16_t>(unit);
    return text;
  };
  dialog.style = dword();
  EXPECT_EQ(dword(), 0u);  // extended style
  dialog.items = word();
  for (int16_t& value : dialog.box) value = static_cast<int16_t>(word());
  EXPECT_EQ(word(), 0);  // no menu
  EXPECT_EQ(word(), 0);  // standard class
  dialog.caption = wide();
  dialog.points = word();
  dialog.face = wide();
  for (uint16_t item = 0; item < dialog.items && offset < size; ++item) {
    offset = (offset + 3) & ~size_t{3};  // each control starts on a 4-byte boundary
    tDialogControl control;
    control.style = dword();
    EXPECT_EQ(dword(), 0u);  // extended style
    for (int16_t& value : control.box) value = static_cast<int16_t>(word());
    control.id = word();
    EXPECT_EQ(word(), 0xFFFF);  // a predefined class follows
    control.classAtom = word();
    control.text = wide();
    EXPECT_EQ(word(), 0);  // no creation data
    dialog.controls.push_back(control);
  }
  EXPECT_EQ(offset, size);
  return dialog;
}

// The dialog templates of the library, field for field.
TEST(Win32DialogTest, LibraryCarriesTheDialogTemplates) {
  HMODULE module = LoadLibraryA(DALVOR32_LIBRARY);
  ASSERT_NE(module, nullptr);
  auto load = [&](const char* name) {
    HRSRC found = FindResourceA(module, name, RT_DIALOG);
    EXPECT_NE(found, nullptr) << name;
    if (!found) return tDialogTemplate();
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    return read_dialog(data, SizeofResource(module, found));
  };

  const tDialogTemplate empty = load("_DLG_");
  EXPECT_EQ(empty.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
  EXPECT_EQ(empty.items, 0);
  EXPECT_EQ(std::vector<int16_t>(empty.box, empty.box + 4), (std::vector<int16_t>{18, 18, 142, 92}));
  EXPECT_EQ(empty.caption, u"");
  EXPECT_EQ(empty.points, 8);
  EXPECT_EQ(empty.face, u"MS Sans Serif");

  const tDialogTemplate print = load("GUI_PRINT_DIALOG");
  EXPECT_EQ(print.style,
            WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT);
  EXPECT_EQ(std::vector<int16_t>(print.box, print.box + 4), (std::vector<int16_t>{33, 23, 142, 79}));
  EXPECT_EQ(print.caption, u"Print");
  EXPECT_EQ(print.points, 8);
  EXPECT_EQ(print.face, u"MS Sans Serif");
  struct tExpected {
    uint16_t id;
    uint16_t classAtom;
    std::vector<int16_t> box;
    std::u16string text;
    uint32_t style;
  };
  const std::vector<tExpected> expected = {
      {2, 0x0080, {53, 59, 37, 14}, u"&Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
      {101, 0x0082, {0, 7, 142, 8}, u"", WS_CHILD | WS_VISIBLE | 0x1u},  // SS_CENTER
      {102, 0x0082, {0, 22, 142, 8}, u"", WS_CHILD | WS_VISIBLE | 0x1u},
      {103, 0x0082, {0, 37, 142, 8}, u"", WS_CHILD | WS_VISIBLE | 0x1u},
  };
  ASSERT_EQ(print.controls.size(), expected.size());
  for (size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE(expected[index].id);
    const tDialogControl& control = print.controls[index];
    EXPECT_EQ(control.id, expected[index].id);
    EXPECT_EQ(control.classAtom, expected[index].classAtom);
    EXPECT_EQ(std::vector<int16_t>(control.box, control.box + 4), expected[index].box);
    EXPECT_EQ(control.text, expected[index].text);
    EXPECT_EQ(control.style, expected[index].style);
  }
  FreeLibrary(module);
}

}  // namespace

}  // namespace win32_resource_test
