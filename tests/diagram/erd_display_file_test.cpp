// The display file and the member file of a diagram: the bytes written, every version the reader
// takes with its options, background and window placement, the member file's refusals, the
// order and count of the object records, the too-large diagram and damaged files.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_view_info.h"
#include "diagram/elements/erd_graphic_obj.h"
#include "diagram/elements/erd_shapes.h"
#include "diagram/elements/erd_text.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "graphics/reading_state.h"
#include "graphics/text.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace erd_display_file_test {

namespace {

// The typed binary encoding, built by hand so that a test states the bytes it expects.
class tBytes {
 public:
  tBytes& Str(const std::string& text) {
    Short(static_cast<int16_t>(text.size()));
    bytes += text;
    bytes += '\0';
    return *this;
  }
  tBytes& Bool(bool value) {
    bytes += static_cast<char>(value ? 1 : 0);
    bytes += '\0';
    return *this;
  }
  tBytes& Short(int16_t value) {
    for (int shift = 0; shift < 16; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    return *this;
  }
  tBytes& Long(int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    return *this;
  }
  tBytes& Byte(uint8_t value) {
    bytes += static_cast<char>(value);
    return *this;
  }
  std::string bytes;
};

// The messages window's lines while it lives.
class tMessageLog : public tMessageLines {
 public:
  tMessageLog() { previous_ = set_message_lines(this); }
  ~tMessageLog() override { set_message_lines(previous_); }
  void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
  std::vector<std::string> lines;

 private:
  tMessageLines* previous_ = nullptr;
};

// A window whose placement is a fixed record.
class tPlacedWindow : public tErdView {
 public:
  void FillViewInfo(tErdViewInfo& record) override { record = placement; }
  tErdViewInfo placement;
};

tErdViewInfo numbered_placement(int32_t first) {
  uint8_t bytes[tErdViewInfo::kSize] = {};
  for (uint32_t field = 0; field < tErdViewInfo::kSize / 4; ++field)
    bytes[4 * field] = static_cast<uint8_t>(first + static_cast<int32_t>(field));
  return tErdViewInfo::FromBytes(bytes);
}

class ErdDisplayFileTest : public DiagramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));  // the warning's text
    view_ = std::make_unique<tSettingsMainView>(temp_.Path() + "/dalvo.ini");
  }
  void TearDown() override { view_.reset(); }
  std::string Folder() const { return temp_.Path(); }
  std::string PathOf(const std::string& name) const { return temp_.Path() + "/" + name; }

  tTempFolder temp_;
  std::unique_ptr<tSettingsMainView> view_;
};

TEST_F(ErdDisplayFileTest, WrittenFilesMatchTheirLayoutByteForByte) {
  tRef<tDocument> diagram(new tDocument(nullptr, "DIAG1001"));
  diagram->SetOptions(true, false, true, true);
  diagram->SetDescription("Sales side");
  diagram->SetBackgroundColor(RGB(1, 2, 3));
  tRef<tPlacedWindow> window(new tPlacedWindow);
  window->placement = numbered_placement(1);
  diagram->AddWindow(window.Get());
  ASSERT_TRUE(diagram->SaveDisplay(tString(Folder().c_str())));
  EXPECT_FALSE(diagram->IsModified());

  tBytes display;
  display.Str("Dalvo ERD").Str("1.36").Bool(true).Bool(false).Bool(true).Bool(true);
  display.Long(diagram->GetBoxFlags()).Long(2).Long(diagram->GetRelationFlags()).Long(4).Short(0);
  display.Long(1).Byte(1).Long(0).Long(static_cast<int32_t>(RGB(1, 2, 3)));
  for (int32_t field = 1; field <= 15; ++field) display.Long(field);
  EXPECT_EQ(read_file(PathOf("DIAG1001.erd")), display.bytes);

  tBytes member;
  member.Str("Dalvo ERD").Str("1.33").Long(0).Str("DIAG1001").Str("Sales side").Bool(false);
  EXPECT_EQ(read_file(PathOf("DIAG1001.DPL")), member.bytes);

  // Without a window and a record nothing follows the brush; reading that back drops the record.
  tRef<tDocument> bare(new tDocument(nullptr, "DIAG1002"));
  ASSERT_TRUE(bare->SaveDisplay(tString(Folder().c_str())));
  const std::string bareBytes = read_file(PathOf("DIAG1002.erd"));
  ASSERT_GE(bareBytes.size(), 13u);
  EXPECT_EQ(bareBytes.substr(bareBytes.size() - 13),
            tBytes().Long(0).Byte(1).Long(0).Long(static_cast<int32_t>(tErd::kDefaultBackground)).bytes);
  tRef<tDocument> back(new tDocument(nullptr, "DIAG1002"));
  ASSERT_TRUE(back->LoadDisplay(tString(Folder().c_str()), tString(), tString()));
  EXPECT_EQ(back->GetPlacement(), nullptr);
  diagram->RemoveWindow(window.Get());
  for (tErd* document : {diagram.Get(), bare.Get(), back.Get()}) document->Cleanup();
}

TEST_F(ErdDisplayFileTest, EveryAcceptedVersionReadsWhatItHolds) {
  view_->Set("grid_x", "12");
  view_->Set("grid_y", "34");
  view_->Set("snap_to_grid", "1");
  struct Case {
    const char* version;
    bool capitalize, domains, shadowAndBold;  // options the version holds
    bool background;
    int placementBytes;  // 0, 60 or 76
  };
  const std::vector<Case> cases = {
      {"1.00", false, false, false, false, 0}, {"1.32", false, false, false, false, 76},
      {"1.33", true, false, false, true, 76},  {"1.34", true, false, false, true, 76},
      {"1.35", true, true, false, true, 76},   {"1.36", true, true, true, true, 60},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.version);
    tBytes file;
    file.Str("Dalvo ERD").Str(test.version);
    // Every option the file holds is the opposite of the document's value at construction.
    if (test.capitalize) file.Bool(true);
    if (test.domains) file.Bool(true);
    if (test.shadowAndBold) file.Bool(false).Bool(true);
    file.Long(0).Long(2).Long(0).Long(4).Short(0);  // 0 box and relationship values read as 10 and 20
    if (test.background) file.Long(1).Byte(1).Long(0).Long(static_cast<int32_t>(RGB(9, 8, 7)));
    for (int32_t index = 0; index < test.placementBytes / 4; ++index) file.Long(100 + index);
    write_file(PathOf("DIAG7.erd"), file.bytes);

    tRef<tDocument> diagram(new tDocument(nullptr, "DIAG7"));
    const bool capitalize = diagram->GetCapitalize(), domains = diagram->GetDisplayDomains();
    const bool shadow = diagram->GetShadow(), bold = diagram->GetNotNullBold();
    ASSERT_TRUE(diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString()));
    EXPECT_EQ(diagram->GetCapitalize(), test.capitalize ? true : capitalize);
    EXPECT_EQ(diagram->GetDisplayDomains(), test.domains ? true : domains);
    EXPECT_EQ(diagram->GetShadow(), test.shadowAndBold ? false : shadow);
    EXPECT_EQ(diagram->GetNotNullBold(), test.shadowAndBold ? true : bold);
    EXPECT_EQ(diagram->GetBoxFlags(), 10);
    EXPECT_EQ(diagram->GetRelationFlags(), 20);
    if (test.background) {
      ASSERT_NE(diagram->GetBackgroundBrush(), nullptr);
      EXPECT_EQ(diagram->GetBackgroundBrush()->GetColor(), RGB(9, 8, 7));
    }
    tErdViewInfo* placement = diagram->GetPlacement();
    if (test.placementBytes == 0) {
      EXPECT_EQ(placement, nullptr);
    } else {
      ASSERT_NE(placement, nullptr);
      EXPECT_EQ(placement->x, 100);
      EXPECT_EQ(placement->height, 103);
      // The old form skips bytes 16-31: its zoom starts at the ninth value.
      EXPECT_EQ(placement->xNumerator, test.placementBytes == 76 ? 108 : 104);
      EXPECT_EQ(placement->viewY, test.placementBytes == 76 ? 113 : 109);
      EXPECT_EQ(placement->gridWidth, test.placementBytes == 76 ? 12 : 110);
      EXPECT_EQ(placement->gridHeight, test.placementBytes == 76 ? 34 : 111);
      EXPECT_EQ(placement->snapToGrid, test.placementBytes == 76 ? 1 : 112);
      EXPECT_EQ(placement->pageGrid, test.placementBytes == 76 ? 0 : 114);
    }
    EXPECT_FALSE(display_old_format()) << "cleared after the file";
    EXPECT_FALSE(view_->GetOldFormat());
    diagram->Cleanup();
  }
}

TEST_F(ErdDisplayFileTest, DamagedOrForeignDisplayFilesAreRefused) {
  const std::string goodMember =
      tBytes().Str("Dalvo ERD").Str("1.33").Long(0).Str("").Str("").Bool(false).bytes;
  const std::string head = tBytes().Str("Dalvo ERD").Str("1.32").Long(1).Long(2).Long(3).Long(4).bytes;
  struct Case {
    const char* what;
    std::string display;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"valid, no objects", head + tBytes().Short(0).bytes, true},
      {"display version 1.31", tBytes().Str("Dalvo ERD").Str("1.31").bytes, false},
      {"display header wrong", tBytes().Str("Dalvo ERX").Str("1.36").bytes, false},
      {"object count with no records",
       tBytes().Str("Dalvo ERD").Str("1.36").Bool(0).Bool(0).Bool(0).Bool(0).bytes +
           head.substr(head.size() - 16) + tBytes().Short(2).bytes,
       false},
      {"unknown object kind", head + tBytes().Short(1).Long(77).bytes, false},
      // A negative count is damage, not an empty diagram that the next save would write.
      {"negative object count", head + tBytes().Short(-1).Long(kErdRect).bytes, false},
      {"most negative object count", head + tBytes().Short(INT16_MIN).bytes, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    write_file(PathOf("DIAG5.DPL"), goodMember);
    write_file(PathOf("DIAG5.erd"), test.display);
    tRef<tDocument> diagram(new tDocument(nullptr, "DIAG5"));
    diagram->creators_rect = true;
    EXPECT_EQ(diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString()), test.ok);
    EXPECT_FALSE(display_old_format());
    diagram->Cleanup();
  }
  // A missing display file: a fresh display when one was named, else a failure.
  std::remove(PathOf("DIAG5.erd").c_str());
  std::remove(PathOf("DIAG5.DPL").c_str());
  tRef<tDocument> diagram(new tDocument(nullptr, "DIAG5"));
  EXPECT_FALSE(diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString()));
  diagram->Cleanup();
}

TEST_F(ErdDisplayFileTest, AnUnreadableMemberFileCountsAsMissingAndIsReported) {
  // The display file holds two boxes; a member file that were read would keep only 65537.
  tRef<tDocument> source(new tDocument(nullptr, "DIAG6"));
  source->AddObject(new tFlagBox(65537, {100, 100}), false);
  source->AddObject(new tFlagBox(65538, {300, 100}), false);
  ASSERT_TRUE(source->SaveDisplay(tString(Folder().c_str())));
  source->Cleanup();
  const std::string keys = tBytes().Str("Dalvo ERD").Str("1.33").Long(1).Long(65537).bytes;
  struct Case {
    const char* what;
    std::string member;
    bool read;  // the member file is taken: one box
  };
  const std::vector<Case> cases = {
      {"sound", keys + tBytes().Str("DIAG6").Str("notes").Bool(true).bytes, true},
      {"version 1.32", tBytes().Str("Dalvo ERD").Str("1.32").Long(0).Str("DIAG6").Str("").Bool(false).bytes,
       false},
      {"another program's", tBytes().Str("Other ERD").Str("1.33").bytes, false},
      {"key count past the file", tBytes().Str("Dalvo ERD").Str("1.33").Long(1 << 28).bytes, false},
      {"negative key count", tBytes().Str("Dalvo ERD").Str("1.33").Long(-1).bytes, false},
      {"cut after the keys", keys, false},
      {"cut in the description",
       keys + tBytes().Str("DIAG6").bytes + tBytes().Str("notes").bytes.substr(0, 4), false},
      {"cut before the last option", keys + tBytes().Str("DIAG6").Str("notes").bytes, false},
      {"empty", "", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    write_file(PathOf("DIAG6.DPL"), test.member);
    tMessageLog messages;
    tRef<tDocument> diagram(new tDocument(nullptr, "DIAG6"));
    ASSERT_TRUE(diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString()));
    EXPECT_EQ(diagram->GetRoot().GetChildren()->Count(), test.read ? 1 : 2);
    EXPECT_EQ(std::string(diagram->GetCurrentDisplayId().Str()), "DIAG6");
    EXPECT_EQ(std::string(diagram->GetDescription().Str()), test.read ? "notes" : "")
        << "nothing of a member file that could not be read is kept";
    if (test.read) {
      EXPECT_TRUE(messages.lines.empty());
    } else {
      ASSERT_EQ(messages.lines.size(), 1u);
      EXPECT_NE(messages.lines[0].find("'DIAG6'"), std::string::npos) << messages.lines[0];
      EXPECT_NE(messages.lines[0].find(PathOf("DIAG6.DPL")), std::string::npos) << messages.lines[0];
    }
    diagram->Cleanup();
  }
}

TEST_F(ErdDisplayFileTest, ADisplayIdWithFolderPartsIsNeverUsedAsAPath) {
  // The work folder lies two levels down; a planted display sits beside them.
  const std::string work = PathOf("a/b/work");
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(PathOf("a/outside"));
  const std::string planted = tBytes()
                                  .Str("Dalvo ERD")
                                  .Str("1.36")
                                  .Bool(true)
                                  .Bool(true)
                                  .Bool(true)
                                  .Bool(true)
                                  .Long(1)
                                  .Long(2)
                                  .Long(3)
                                  .Long(4)
                                  .Short(0)
                                  .bytes;
  write_file(PathOf("a/outside/PLANTED.erd"), planted);
  tRef<tDocument> own(new tDocument(nullptr, "DIAG8"));
  ASSERT_TRUE(own->SaveDisplay(tString(work.c_str())));
  const int32_t ownFlags = own->GetBoxFlags();
  ASSERT_NE(ownFlags, 1);
  own->Cleanup();
  for (const char* id : {"..\\..\\outside\\PLANTED", "../../outside/PLANTED", "C:PLANTED", "..", "x\x01y"}) {
    SCOPED_TRACE(id);
    write_file(work + "/DIAG8.DPL",
               tBytes().Str("Dalvo ERD").Str("1.33").Long(0).Str(id).Str("").Bool(false).bytes);
    tMessageLog messages;
    tRef<tDocument> diagram(new tDocument(nullptr, "DIAG8"));
    ASSERT_TRUE(diagram->LoadDisplay(tString(work.c_str()), tString(), tString()));
    EXPECT_EQ(diagram->GetBoxFlags(), ownFlags) << "the diagram's own display was read";
    EXPECT_EQ(std::string(diagram->GetCurrentDisplayId().Str()), "DIAG8");
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].find("not a plain file name"), std::string::npos) << messages.lines[0];
    // The next save stays in the folder.
    ASSERT_TRUE(diagram->SaveDisplay(tString(work.c_str())));
    diagram->Cleanup();
  }
  EXPECT_EQ(read_file(PathOf("a/outside/PLANTED.erd")), planted);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("a")), {}), 2) << "b and outside only";
  // A member file name that is not plain opens nothing, and says so.
  tMessageLog messages;
  tRef<tErd> planted_diagram(new tErd(nullptr, tString("Planted"), tString("..\\outside\\PLANTED")));
  EXPECT_FALSE(planted_diagram->LoadDisplay(tString(PathOf("a/b").c_str()), tString(), tString()));
  EXPECT_EQ(messages.lines.size(), 1u);
  planted_diagram->Cleanup();
}

TEST_F(ErdDisplayFileTest, NumbersPastTheirBoundsAreBoundedAndReported) {
  // A diagram with one wrapped free text in a fixed area and a window, as the program writes it.
  tRef<tDocument> source(new tDocument(nullptr, "DIAG2"));
  source->SetDisplayValues(10, 2, 20, static_cast<int32_t>(kTextFixedArea | kTextWrap));
  source->CreateText({40, 50}, tString("a free text that wraps over several lines"));
  tRef<tPlacedWindow> window(new tPlacedWindow);
  window->placement = numbered_placement(1);
  source->AddWindow(window.Get());
  ASSERT_TRUE(source->SaveDisplay(tString(Folder().c_str())));
  source->RemoveWindow(window.Get());
  source->Cleanup();
  const std::string saved = read_file(PathOf("DIAG2.erd"));
  // The text is the only record: it starts after the object count; it ends with its width and
  // height, before the background (13 bytes) and the placement (60 bytes).
  const size_t record = tBytes().Str("Dalvo ERD").Str("1.36").bytes.size() + 8 + 16 + 2;
  const size_t placement = saved.size() - tErdViewInfo::kSize;
  const size_t textHeight = placement - 13 - 4;
  const size_t textWidth = textHeight - 4;
  ASSERT_EQ(saved.substr(record, 4), tBytes().Long(kErdText).bytes);
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, int32_t>> values;  // offset, int32 written there
  };
  const std::vector<Case> cases = {
      {"negative width, huge height", {{textWidth, -5}, {textHeight, INT32_MAX}}},
      {"huge width and height", {{textWidth, INT32_MAX}, {textHeight, INT32_MAX}}},
      {"the most negative position", {{record + 4, INT32_MIN}, {record + 8, INT32_MIN}}},
      {"a zoom of 0 and a huge view origin",
       {{placement + 16, 0}, {placement + 20, 0}, {placement + 32, INT32_MAX}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::string damaged = saved;
    for (const auto& [at, value] : test.values) damaged.replace(at, 4, tBytes().Long(value).bytes);
    write_file(PathOf("DIAG2.erd"), damaged);
    // The load runs in a child under an alarm: a load that hangs ends it on SIGALRM.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);
      tMessageLog messages;
      tRef<tErd> diagram(new tErd(nullptr, tString("DIAG2"), tString("DIAG2")));
      if (!diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString())) _exit(1);
      auto* text = diagram->GetRoot().GetChildren()->Count() == 1
                       ? dynamic_cast<tErdText*>(*diagram->GetRoot().GetChildren()->Slot(1))
                       : nullptr;
      if (text == nullptr) _exit(2);
      const tRect* area = text->GetTextPicture()->GetArea();
      if (area == nullptr || area->width < 0 || area->width > 65536 || area->height < 0 ||
          area->height > 65536)
        _exit(3);
      if (text->GetPosition().x < -(1 << 20) || text->GetPosition().y < -(1 << 20)) _exit(4);
      const tErdViewInfo* placed = diagram->GetPlacement();
      if (placed == nullptr || placed->xNumerator < 1 || placed->xDenominator < 1 ||
          placed->viewX > (1 << 20))
        _exit(5);
      if (messages.lines.size() != 1 || messages.lines[0].find("DIAG2.erd") == std::string::npos) _exit(6);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended on signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1 not read, 2 no text, 3 area, 4 position, 5 placement, 6 not reported";
  }
}

TEST_F(ErdDisplayFileTest, EveryCutAndChangedByteOfTheFreeShapesIsReadWithinBounds) {
  // The program's own free shapes, each with a style of its own, and the title box.
  tRef<tErd> source(new tErd(nullptr, tString("DIAG3"), tString("DIAG3")));
  source->SetDisplayValues(10, 2, 20, static_cast<int32_t>(kTextFixedArea | kTextWrap | kTextFrame));
  source->CreateText({40, 50}, tString("a free text that wraps\nover lines"));
  tRef<tErdObj> rect(new tErdRect(0, {100, 100, 80, 40}, 4, kNormal));
  tRef<tErdObj> oval(new tErdOval(0, {200, 100, 60, 30}, 1, kNormal));
  tRef<tErdObj> line(new tErdPoly(0, {10, 10}, {300, 200}, 0, kNormal));
  for (tErdObj* shape : {rect.Get(), oval.Get(), line.Get()}) source->AddObject(shape, false);
  static_cast<tErdGraphicObj*>(rect.Get())->OnLineWidth(nullptr, 2);  // a pen of its own
  // The text with a font of its own, stretched to an average width.
  LOGFONTA face{};
  face.lfHeight = -12;
  face.lfWidth = 6;
  face.lfWeight = FW_BOLD;
  std::strcpy(face.lfFaceName, "Arial");
  tRef<tFont> font(new tFont(face));
  for (int32_t index = 1; index <= source->GetRoot().GetChildren()->Count(); ++index) {
    if (auto* text = dynamic_cast<tErdText*>(*source->GetRoot().GetChildren()->Slot(index)))
      text->SetStyle(tErdText::kFontIndex, font.Get(), false);
  }
  source->ToggleModelBox();
  tRef<tPlacedWindow> window(new tPlacedWindow);
  window->placement = numbered_placement(1);
  source->AddWindow(window.Get());
  ASSERT_TRUE(source->SaveDisplay(tString(Folder().c_str())));
  source->RemoveWindow(window.Get());
  source->Cleanup();
  const std::string whole = read_file(PathOf("DIAG3.erd"));
  std::remove(PathOf("DIAG3.DPL").c_str());
  tMessageLog messages;  // the bounded values are reported; the lines are not looked at here
  for (size_t at = 0; at < whole.size(); ++at) {
    for (const int change : {-1, 0xFF, 0x7F, 0x80}) {
      std::string damaged = whole.substr(0, at);
      if (change >= 0) {
        damaged = whole;
        damaged[at] = static_cast<char>(change == 0xFF ? damaged[at] ^ 0xFF : change);
      }
      write_file(PathOf("DIAG3.erd"), damaged);
      tRef<tErd> diagram(new tErd(nullptr, tString("DIAG3"), tString("DIAG3")));
      if (diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString())) {
        pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
        for (int32_t index = 1; index <= children->Count(); ++index) {
          auto* object = static_cast<tErdObj*>(*children->Slot(index));
          const tLocation position = object->GetPosition();
          ASSERT_LE(std::abs(int64_t{position.x}), 1 << 20) << at;
          ASSERT_LE(std::abs(int64_t{position.y}), 1 << 20) << at;
        }
      }
      EXPECT_FALSE(display_old_format());
      diagram->Cleanup();
    }
  }
}

TEST_F(ErdDisplayFileTest, RecordsAreCountedAndBoxesPrecedeTheirLines) {
  tRef<tDocument> diagram(new tDocument(nullptr, "DIAG3"));
  diagram->creators_rect = true;
  // A rectangle first in drawing order, then boxes, a line between them and a second box pair.
  diagram->AddObject(new tPlainElement(kErdRect, 0, {5, 5}), false);
  auto* parent = new tFlagBox(65537, {100, 100});
  auto* child = new tFlagBox(65538, {300, 100});
  diagram->AddObject(parent, false);
  diagram->AddObject(child, false);
  diagram->AddObject(new tHidingRelation(131073, parent, child), false);
  diagram->AddObject(new tFlagBox(65539, {500, 100}), false);
  const std::vector<tErdObj*> order = diagram->ObjectsInFileOrder();
  std::vector<int32_t> kinds;
  for (tErdObj* object : order) kinds.push_back(object->GetKind());
  EXPECT_EQ(kinds, (std::vector<int32_t>{kErdEntity, kErdEntity, kErdEntity, kErdRelation, kErdRect}));
  ASSERT_TRUE(diagram->SaveDisplay(tString(Folder().c_str())));
  const std::string bytes = read_file(PathOf("DIAG3.erd"));
  const size_t countAt = tBytes().Str("Dalvo ERD").Str("1.36").bytes.size() + 8 + 16;
  ASSERT_GT(bytes.size(), countAt + 2);
  EXPECT_EQ(bytes.substr(countAt, 2), tBytes().Short(5).bytes);
  // The member file lists the entity boxes once each, in drawing order.
  tRef<tDocument> back(new tDocument(nullptr, "DIAG3"));
  back->creators_rect = true;
  // This reader makes no lines: it stops at the line record, after all three boxes, which stay.
  EXPECT_FALSE(back->LoadDisplay(tString(Folder().c_str()), tString(), tString()));
  EXPECT_EQ(back->GetRoot().GetChildren()->Count(), 3);
  EXPECT_EQ(back->GetMemberKeys()->Count(), 0) << "every listed box came before the line";
  diagram->Cleanup();
  back->Cleanup();
}

TEST_F(ErdDisplayFileTest, ADiagramPastTheCountIsRefusedWritingNothing) {
  tScriptedMessageBoxes boxes;
  tRef<tDocument> diagram(new tDocument(nullptr, "DIAG9"));
  diagram->creators_rect = true;
  for (int32_t index = 0; index <= tErdCad::kMaxFileObjects; ++index)
    diagram->AddObject(new tPlainElement(kErdRect, 0, {index % 1000, index / 1000}), false);
  EXPECT_FALSE(diagram->SaveDisplay(tString(Folder().c_str())));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("32768 objects"), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_FALSE(std::ifstream(PathOf("DIAG9.erd")).good());
  EXPECT_FALSE(std::ifstream(PathOf("DIAG9.DPL")).good());
  // One fewer fits.
  diagram->RemoveObject(static_cast<tErdObj*>(*diagram->GetRoot().GetChildren()->Slot(1)));
  EXPECT_TRUE(diagram->SaveDisplay(tString(Folder().c_str())));
  diagram->Cleanup();
}

TEST_F(ErdDisplayFileTest, ACutOrFlippedFileNeverCrashesTheReader) {
  tRef<tDocument> source(new tDocument(nullptr, "DIAG4"));
  source->creators_rect = true;
  source->AddObject(new tFlagBox(65537, {100, 100}), false);
  source->AddObject(new tFlagBox(65538, {300, 100}), false);
  source->AddObject(new tPlainElement(kErdRect, 0, {5, 5}), false);
  tRef<tPlacedWindow> window(new tPlacedWindow);
  source->AddWindow(window.Get());
  ASSERT_TRUE(source->SaveDisplay(tString(Folder().c_str())));
  source->RemoveWindow(window.Get());
  source->Cleanup();
  const std::string whole = read_file(PathOf("DIAG4.erd"));
  std::remove(PathOf("DIAG4.DPL").c_str());
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    for (const bool flip : {false, true}) {
      std::string damaged = flip ? whole : whole.substr(0, cut);
      if (flip) damaged[cut] = static_cast<char>(damaged[cut] ^ 0xFF);
      write_file(PathOf("DIAG4.erd"), damaged);
      tRef<tDocument> diagram(new tDocument(nullptr, "DIAG4"));
      diagram->creators_rect = true;
      diagram->LoadDisplay(tString(Folder().c_str()), tString(), tString());
      EXPECT_FALSE(display_old_format());
      diagram->Cleanup();
    }
  }
}

}  // namespace

}  // namespace erd_display_file_test
