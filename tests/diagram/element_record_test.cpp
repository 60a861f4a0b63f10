// The display-file records of entity boxes and field rows in every stored version: written, read
// and written again byte for byte; the "1.00", "1.32" and "1.33" forms made here byte by byte; the
// corrections on reading; every cut record refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_field.h"
#include "foundation/file.h"
#include "graphics/reading_state.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/support/temp_folder.h"

namespace element_record_test {

namespace {

using Bytes = std::string;

class ElementRecordTest : public DiagramTest {
 protected:
  void TearDown() override {
    clear_display_reading_state();
    set_old_font_layout(false);
  }

  Bytes FileBytes(const std::string& path) {
    Bytes bytes;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
      std::fclose(in);
    }
    return bytes;
  }
  void PutBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The element's record as written (after the kind the reader takes first).
  Bytes Written(tErdObj& element) {
    const std::string path = folder / "written.bin";
    tFile file(path.c_str());
    EXPECT_TRUE(file.Create());
    EXPECT_TRUE(element.Write(file));
    file.Close();
    return FileBytes(path).substr(4);
  }
  // Reads a record (without its kind) into the element in the version; whether it was read, and
  // whether the file then held exactly the sentinel that followed the record.
  bool Read(tErdObj& element, const Bytes& record, const char* version, bool& sentinelFollows) {
    const std::string path = folder / "read.bin";
    PutBytes(path, record + Bytes("\x5A\xA5\x5A\xA5", 4));
    tFile file(path.c_str());
    EXPECT_TRUE(file.Open(tFile::kRead));
    set_display_reading_state(version, tString(version) == tStr("1.00"));
    set_old_font_layout(tString(version) == tStr("1.00"));
    const bool read = element.Read(file);
    clear_display_reading_state();
    set_old_font_layout(false);
    uint32_t sentinel = 0;
    sentinelFollows = read && file.ReadULong(sentinel) && sentinel == 0xA55AA55A;
    return read;
  }

  tTempFolder folder;
};

tErdEntity* styled_box(uint32_t flags, bool outgoing) {
  auto* box = new tErdEntity(65543, {-20, 70000}, flags, kNormal);
  tRef<tPen> pen(new tPen(RGB(1, 2, 3), PS_DOT, 2));
  tRef<tBrush> fill(new tBrush(RGB(0x40, 0x80, 0xC0), 0));
  tRef<tFont> font(new tFont(FF_SWISS, "Arial", 0, font_height_from_points(9), true, false, false, false));
  box->SetStyle(2, pen.Get(), false);
  box->SetStyle(8, fill.Get(), false);
  box->SetStyle(12, font.Get(), false);
  box->SetStoredUserSize({120, 80});
  box->SetOutgoingLinesColor(outgoing);
  return box;
}

TEST_F(ElementRecordTest, EntityRecordRoundTripsByteForByte) {
  tRef<tErdEntity> box(styled_box(0x45A, false));
  const Bytes first = Written(*box);
  tRef<tErdEntity> read(new tErdEntity);
  bool follows = false;
  ASSERT_TRUE(Read(*read, first, "1.36", follows));
  EXPECT_TRUE(follows);
  EXPECT_EQ(read->GetKeyValue(), 65543);
  EXPECT_EQ(read->GetPosition(), (tLocation{-20, 70000}));
  EXPECT_EQ(read->GetFlags(), 0x45Au);
  EXPECT_EQ(read->GetStoredUserSize(), (tArea{120, 80}));
  EXPECT_EQ(read->GetUserSize(), (tArea{120, 80}));
  EXPECT_FALSE(read->GetOutgoingLinesColor());
  EXPECT_EQ(Written(*read), first);
}

TEST_F(ElementRecordTest, EntityRecordsOfEveryVersion) {
  tRef<tErdEntity> box(styled_box(0x45A, false));
  const Bytes current = Written(*box);
  const Bytes withoutFlag = current.substr(0, current.size() - 2);
  // "1.00": 16-bit positions and user size, fonts in the old 50-byte layout.
  Bytes old;
  {
    const std::string path = folder / "old.bin";
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    file.WriteShort(-20);
    file.WriteShort(300);
    file.WriteULong(0);  // flags 0 read as 10
    file.WriteShort(2);
    file.WriteLong(65543);
    set_old_font_layout(true);
    for (int32_t index = 1; index <= 16; ++index) {
      if (index == 12) {
        tRef<tFont> font(
            new tFont(FF_SWISS, "Arial", 0, font_height_from_points(9), true, false, false, false));
        file.WriteChar('\1');
        font->Write(file);
      } else {
        file.WriteChar('\0');
      }
    }
    set_old_font_layout(false);
    file.WriteShort(150);
    file.WriteShort(90);
    file.Close();
    old = FileBytes(path);
  }
  struct Case {
    const char* what;
    Bytes record;
    const char* version;
    bool outgoing;
    tArea size;
  };
  const std::vector<Case> cases = {
      {"1.33 carries the flag", current, "1.33", false, {120, 80}},
      {"1.32 has none: the constructor's 1 stays", withoutFlag, "1.32", true, {120, 80}},
      {"1.00", old, "1.00", true, {150, 90}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tErdEntity> read(new tErdEntity);
    bool follows = false;
    ASSERT_TRUE(Read(*read, test.record, test.version, follows));
    EXPECT_TRUE(follows);
    EXPECT_EQ(read->GetOutgoingLinesColor(), test.outgoing);
    EXPECT_EQ(read->GetStoredUserSize(), test.size);
  }
  tRef<tErdEntity> fromOld(new tErdEntity);
  bool follows = false;
  ASSERT_TRUE(Read(*fromOld, old, "1.00", follows));
  EXPECT_EQ(fromOld->GetPosition(), (tLocation{-20, 300}));
  EXPECT_EQ(fromOld->GetFlags(), 10u);
}

TEST_F(ElementRecordTest, EntityReadingCorrectsFlagsAndDropsBrushTen) {
  struct Case {
    uint32_t written;
    uint32_t read;
  };
  for (const Case& test : std::vector<Case>{{0, 10}, {0x400, 0x40A}, {0x402, 0x402}, {90, 90}}) {
    SCOPED_TRACE(test.written);
    tRef<tErdEntity> box(new tErdEntity(65543, {0, 0}, test.written, kNormal));
    tRef<tErdEntity> read(new tErdEntity);
    bool follows = false;
    ASSERT_TRUE(Read(*read, Written(*box), "1.36", follows));
    EXPECT_EQ(read->GetFlags(), test.read);
  }
  // Brush 10 is read over and dropped: the record written back lacks it.
  tRef<tErdEntity> box(styled_box(90, true));
  const Bytes plain = Written(*box);
  const size_t brushTen = 4 + 4 + 4 + 2 + 4 + 7 * 1 + 10 + 1 + 8 + 1;  // past pens 1-7 and brushes 8, 9
  ASSERT_EQ(plain[brushTen], '\0');
  Bytes withTen = plain;
  withTen.replace(brushTen, 1, Bytes("\1", 1) + Bytes("\0\0\0\0\xFF\0\0\0", 8));
  tRef<tErdEntity> read(new tErdEntity);
  bool follows = false;
  ASSERT_TRUE(Read(*read, withTen, "1.36", follows));
  EXPECT_TRUE(follows);
  EXPECT_EQ(Written(*read), plain);
}

TEST_F(ElementRecordTest, EveryCutRecordFails) {
  tRef<tErdEntity> box(styled_box(90, true));
  const Bytes entity = Written(*box);
  tRef<tErdField> field(new tErdField);
  for (size_t length = 0; length < entity.size(); ++length) {
    tRef<tErdEntity> read(new tErdEntity);
    bool follows = false;
    const std::string path = folder / "cut.bin";
    PutBytes(path, entity.substr(0, length));
    tFile file(path.c_str());
    ASSERT_TRUE(file.Open(tFile::kRead));
    set_display_reading_state("1.36", false);
    EXPECT_FALSE(read->Read(file)) << "cut at " << length;
    (void)follows;
  }
}

// A field row's record: the tErdObj part, four optional styles, the text and three pairs.
Bytes field_record(int16_t length, const Bytes& text, bool old) {
  Bytes bytes;
  const auto put = [&](const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); };
  const auto put32 = [&](int32_t value) { put(&value, 4); };
  const auto put16 = [&](int16_t value) { put(&value, 2); };
  if (old) {
    put16(7);
    put16(8);
  } else {
    put32(7);
    put32(8);
  }
  put32(0);
  put16(1);
  put32(0);
  bytes.append(Bytes("\0\0\0\0", 4));  // no styles
  put16(length);
  bytes += text;
  for (int32_t value : {11, 12, 13, 14, 15, 16}) old ? put16(static_cast<int16_t>(value)) : put32(value);
  return bytes;
}

TEST_F(ElementRecordTest, FieldRowsAreKeptAsRead) {
  struct Case {
    const char* what;
    Bytes record;
    const char* version;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"a text", field_record(5, "Id,\xE9x", false), "1.36", true},
      {"no text", field_record(0, "", false), "1.36", true},
      {"old format", field_record(2, "ab", true), "1.00", true},
      {"a negative length", field_record(-3, "abc", false), "1.36", false},
      {"a text cut short", field_record(9, "abc", false).substr(0, 4 * 4 + 2 + 4 + 2 + 3), "1.36", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tErdField> field(new tErdField);
    bool follows = false;
    EXPECT_EQ(Read(*field, test.record, test.version, follows), test.ok);
    if (!test.ok) continue;
    EXPECT_TRUE(follows);
    set_display_reading_state(test.version, tString(test.version) == tStr("1.00"));
    const Bytes again = Written(*field);
    clear_display_reading_state();
    // The kind is not part of the record read; the written record starts after it, but an
    // old-format writer writes 32-bit positions again, so compare from the flags on.
    const size_t head = tString(test.version) == tStr("1.00") ? 4 : 8;
    EXPECT_EQ(again.substr(8), test.record.substr(head)) << "the bytes after the position";
  }
}

}  // namespace

}  // namespace element_record_test
