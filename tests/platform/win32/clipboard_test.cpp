// Global memory blocks and the clipboard: text and private formats put on and read back, data
// another program put there, and the calls refused outside an open clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>
#include <string>

#include "tests/platform/win32/win32_test_support.h"

namespace clipboard_test {

namespace {

HGLOBAL make_text_block(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, text.size() + 1);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

std::string block_text(HANDLE block) {
  auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return "<no lock>";
  std::string text(bytes, strnlen(bytes, GlobalSize(block)));
  GlobalUnlock(block);
  return text;
}

TEST(GlobalMemoryTest, MoveableBlockCountsLocksAndChecksHandles) {
  HGLOBAL block = GlobalAlloc(GHND, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 16u);
  auto* first = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[15], 0);               // zeroed
  EXPECT_EQ(GlobalLock(block), first);   // a second lock, same address
  EXPECT_EQ(GlobalUnlock(block), TRUE);  // still locked once
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GlobalUnlock(block), FALSE);  // was not locked
  EXPECT_EQ(GlobalFree(block), nullptr);

  // A freed handle and a pointer that never was a block are refused, not followed.
  int notABlock = 0;
  for (HGLOBAL bad : {block, static_cast<HGLOBAL>(&notABlock), static_cast<HGLOBAL>(nullptr)}) {
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GlobalUnlock(bad), FALSE);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_FALSE(win32_is_global_block(bad));
    EXPECT_EQ(GlobalFree(bad), bad);
  }
}

TEST(GlobalMemoryTest, FixedBlockHandleIsItsAddress) {
  HGLOBAL block = GlobalAlloc(GPTR, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = make_recording_window();
    other_ = make_recording_window();
    columnFormat_ = RegisterClipboardFormatA("SourceViewColText");
  }
  void TearDown() override {
    CloseClipboard();
    DestroyWindow(window_);
    DestroyWindow(other_);
  }
  HWND window_ = nullptr;
  HWND other_ = nullptr;
  UINT columnFormat_ = 0;
};

TEST_F(ClipboardTest, RegistrationIsStableByNameWhateverTheCase) {
  EXPECT_GE(columnFormat_, CF_FIRST_REGISTERED);
  EXPECT_EQ(RegisterClipboardFormatA("SourceViewColText"), columnFormat_);
  EXPECT_EQ(RegisterClipboardFormatA("SOURCEVIEWCOLTEXT"), columnFormat_);
  UINT unicode = RegisterClipboardFormatA("SourceViewColTextUNICODE");
  EXPECT_GE(unicode, CF_FIRST_REGISTERED);
  EXPECT_NE(unicode, columnFormat_);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
}

TEST_F(ClipboardTest, TextAndPrivateFormatRoundTrip) {
  const std::string text = "Größe\r\n  second row\r\n";
  HGLOBAL textBlock = make_text_block(text);
  HGLOBAL columnBlock = make_text_block(text);
  ASSERT_TRUE(OpenClipboard(window_));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, textBlock), textBlock);
  EXPECT_EQ(SetClipboardData(columnFormat_, columnBlock), columnBlock);
  ASSERT_TRUE(CloseClipboard());

  // Other programs see plain text.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
  for (UINT format : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT, columnFormat_})
    EXPECT_TRUE(IsClipboardFormatAvailable(format)) << format;
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("SourceViewColTextUNICODE")));

  ASSERT_TRUE(OpenClipboard(other_));
  EXPECT_EQ(GetClipboardData(CF_TEXT), textBlock);  // the very block handed over
  EXPECT_EQ(block_text(GetClipboardData(columnFormat_)), text);
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  auto* units = static_cast<const char16_t*>(GlobalLock(wide));
  EXPECT_EQ(std::u16string(units), u"Größe\r\n  second row\r\n");
  GlobalUnlock(wide);

  // Emptying drops every format and frees the blocks the clipboard owned.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(columnFormat_));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(win32_is_global_block(textBlock));
  EXPECT_FALSE(win32_is_global_block(columnBlock));
  EXPECT_FALSE(win32_is_global_block(wide));
}

TEST_F(ClipboardTest, SettingAFormatAgainReplacesItsBlock) {
  HGLOBAL first = make_text_block("first");
  HGLOBAL second = make_text_block("second");
  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, first);
  SetClipboardData(CF_TEXT, second);
  EXPECT_FALSE(win32_is_global_block(first));
  EXPECT_EQ(block_text(GetClipboardData(CF_TEXT)), "second");
  // One block cannot be owned under two formats (it would be freed twice).
  EXPECT_EQ(SetClipboardData(columnFormat_, second), nullptr);
}

TEST_F(ClipboardTest, TextFromAnotherProgramIsReadAndReplacesOurData) {
  HGLOBAL ours = make_text_block("ours");
  HGLOBAL column = make_text_block("ours");
  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, ours);
  SetClipboardData(columnFormat_, column);
  CloseClipboard();

  QGuiApplication::clipboard()->setText(QStringLiteral("from outside"));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(columnFormat_));  // a paste must not take it as a block
  // Checked before new blocks are made, which may reuse the freed handles.
  EXPECT_FALSE(win32_is_global_block(ours));
  EXPECT_FALSE(win32_is_global_block(column));
  ASSERT_TRUE(OpenClipboard(window_));
  EXPECT_EQ(block_text(GetClipboardData(CF_TEXT)), "from outside");
  EXPECT_EQ(GetClipboardData(columnFormat_), nullptr);
}

TEST_F(ClipboardTest, CallsAreRefusedOutsideAnOpenClipboardAndForBadData) {
  HGLOBAL block = make_text_block("x");
  EXPECT_FALSE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);

  ASSERT_TRUE(OpenClipboard(window_));
  EXPECT_FALSE(OpenClipboard(other_));  // held by another window
  int notABlock = 0;
  EXPECT_EQ(SetClipboardData(CF_TEXT, &notABlock), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);  // no delayed rendering
  EXPECT_EQ(SetClipboardData(0xFFF0, block), nullptr);     // not a registered format
  EXPECT_TRUE(win32_is_global_block(block));               // refused blocks stay the caller's
  GlobalFree(block);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(other_));
}

}  // namespace

}  // namespace clipboard_test
