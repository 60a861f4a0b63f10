// The sub-model list: sub-models and displays, the sub-model file written and read back byte for
// byte, the older list file, and display files that are only deleted inside the working folder.

#include "dictionary/core/sub_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/recording_agent.h"
#include "tests/support/temp_folder.h"

namespace sub_model_test {

namespace {

// An agent whose display files lie in a folder of the test.
class tDisplayFileAgent : public tRecordingAgent {
 public:
  explicit tDisplayFileAgent(std::string folder) : folder_(std::move(folder)) {}
  tTmpStr GetDisplayFilePath(const tStr& displayId) override {
    return tTmpStr(tString((folder_ + "\\" + displayId.Str() + ".erd").c_str()));
  }

 private:
  std::string folder_;
};

std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// The typed encoding of the values the sub-model file holds.
void put_int(std::vector<unsigned char>& bytes, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}
void put_string(std::vector<unsigned char>& bytes, const std::string& text) {
  bytes.push_back(static_cast<unsigned char>(text.size() & 0xFF));
  bytes.push_back(static_cast<unsigned char>(text.size() >> 8));
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

class SubModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    folder = temp / "model";
    temp.MakeDir("model");
    listFile = folder + "/submodel.lst";
    agent.Reset(new tDisplayFileAgent(folder));
  }
  tRef<tViewsDescr> Load() { return tRef<tViewsDescr>(new tViewsDescr(listFile.c_str(), agent.Get())); }
  static std::string S(const tStr& text) { return text.Str(); }

  tTempFolder temp;
  std::string folder;
  std::string listFile;
  tRef<tDisplayFileAgent> agent;
};

TEST_F(SubModelsTest, SubModelsGetInternalNamesDisplaysAndNumbers) {
  tRef<tViewsDescr> list = Load();
  EXPECT_EQ(list->Count(), 0);
  tString internalName;
  EXPECT_EQ(list->AddSubmodel("Sales", internalName), 1);
  EXPECT_EQ(S(internalName), "DIAG1001");
  EXPECT_EQ(S(list->GetDisplayList(1)), "Sales|DIAG1|");
  EXPECT_EQ(list->GetNumberAt(1), 32768);
  EXPECT_EQ(list->AddSubmodel("sales", internalName), -1);
  EXPECT_EQ(list->AddSubmodel("Stock", internalName), 2);
  EXPECT_EQ(S(internalName), "DIAG1002");
  EXPECT_EQ(list->GetSubmodelNumber("STOCK"), 32769);
  EXPECT_EQ(S(list->GetNameByNumber(32769)), "Stock");
  EXPECT_EQ(S(list->GetInternalName("stock")), "DIAG1002");
  EXPECT_EQ(list->FindInternalName("diag1001"), 1);
  EXPECT_FALSE(list->IsInternalNameFree("DIAG1001"));
  EXPECT_TRUE(list->IsInternalNameFree("diag1001"));  // exact comparison

  EXPECT_FALSE(list->Rename("SALES", 1));  // itself included
  EXPECT_FALSE(list->Rename("stock", 1));
  EXPECT_TRUE(list->Rename("Orders", 1));
  EXPECT_EQ(S(list->ItemText(1)), "Orders");

  EXPECT_FALSE(list->DeleteAt(3));
  EXPECT_TRUE(list->DeleteAt(1));
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetNumberAt(1), 32769);
  EXPECT_EQ(S(list->NewDisplayId()), "DIAG3");  // the deleted sub-model's id stays in use
  EXPECT_EQ(list->GetNumberAt(0), 0);
  EXPECT_EQ(S(list->GetName(5)), "");
}

TEST_F(SubModelsTest, DisplaysAreAddedFoundRenamedAndRemoved) {
  tRef<tViewsDescr> list = Load();
  tString internalName;
  list->AddSubmodel("Sales", internalName);
  EXPECT_EQ(S(list->AddDisplay("Sales", "Detail")), "DIAG2");
  EXPECT_EQ(S(list->AddDisplay("Other", "Detail")), "");
  EXPECT_EQ(S(list->GetDisplayList(1)), "Sales|DIAG1|Detail|DIAG2|");
  EXPECT_EQ(list->FindDisplay("Sales", "DETAIL"), 2);
  EXPECT_EQ(list->FindDisplay("Other", "Detail"), 0);
  EXPECT_EQ(S(list->GetDisplayId("sales", "detail")), "DIAG2");
  EXPECT_EQ(S(list->GetDisplayName("Sales", "diag2")), "Detail");
  EXPECT_EQ(S(list->GetDisplayNameAt(1, 2)), "Detail");
  EXPECT_EQ(S(list->GetDisplayNameAt(1, 3)), "");
  EXPECT_EQ(S(list->GetFirstDisplayId("Sales")), "DIAG1");
  tRef<tStringList> ids(list->GetDisplayIds(1));
  ASSERT_EQ(ids->Count(), 2);
  EXPECT_EQ(S(*ids->At(2)), "DIAG2");

  list->RenameDisplay("Sales", "DETAIL", "Lines");
  EXPECT_EQ(S(list->GetDisplayList(1)), "Sales|DIAG1|Lines|DIAG2|");

  const std::string diagram = folder + "/DIAG2.erd";
  write_bytes(diagram, {1, 2, 3});
  list->RemoveDisplay("Sales", "lines");
  EXPECT_EQ(S(list->GetDisplayList(1)), "Sales|DIAG1|");
  EXPECT_FALSE(std::filesystem::exists(diagram));
  EXPECT_TRUE(list->IsDisplayIdFree("DIAG2"));
  EXPECT_EQ(S(list->AddDisplay("Sales", "Detail")), "DIAG3");  // DIAG2 is not handed out again
}

TEST_F(SubModelsTest, SavedFileHoldsTheTypedEncodingAndLoadsBack) {
  {
    tRef<tViewsDescr> list = Load();
    tString internalName;
    list->AddSubmodel("Sales", internalName);
    list->AddDisplay("Sales", "Détail");
    list->AddSubmodel("Stock", internalName);
    ASSERT_TRUE(list->Save(false, ""));
    EXPECT_FALSE(list->IsChanged());
  }
  std::vector<unsigned char> expected;
  put_int(expected, 2);
  for (const auto& [name, internalName, displays, number] :
       {std::tuple{"Sales", "DIAG1001", "Sales|DIAG1|Détail|DIAG2|", 32768},
        std::tuple{"Stock", "DIAG1002", "Stock|DIAG3|", 32769}}) {
    put_string(expected, name);
    put_string(expected, internalName);
    put_string(expected, displays);
    put_string(expected, "");
    put_int(expected, number);
  }
  put_int(expected, 1002);
  const std::vector<unsigned char> written = read_bytes(folder + "/submodel.dsp");
  EXPECT_EQ(written, expected);

  // A new agent's counter is raised past the numbers read; saving again gives the same bytes.
  agent.Reset(new tDisplayFileAgent(folder));
  tRef<tViewsDescr> again = Load();
  EXPECT_FALSE(again->IsChanged());
  ASSERT_EQ(again->Count(), 2);
  EXPECT_EQ(S(again->GetDisplayList(1)), "Sales|DIAG1|Détail|DIAG2|");
  EXPECT_EQ(again->GetNameCounter(), 1002);
  EXPECT_EQ(agent->GetSubmodelCounter(), 32770);
  EXPECT_EQ(S(again->NewDisplayId()), "DIAG4");
  ASSERT_TRUE(again->Save(true, (folder + "/copy.dsp").c_str()));
  EXPECT_EQ(read_bytes(folder + "/copy.dsp"), expected);
}

TEST_F(SubModelsTest, ShortenedFileReadsEmptyEntries) {
  std::vector<unsigned char> bytes;
  put_int(bytes, 2);
  put_string(bytes, "Sales");
  put_string(bytes, "DIAG1001");
  put_string(bytes, "Sales|DIAG1|");
  put_string(bytes, "");
  put_int(bytes, 40000);
  write_bytes(folder + "/submodel.dsp", bytes);
  tRef<tViewsDescr> list = Load();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(S(list->GetName(2)), "");
  EXPECT_EQ(list->GetNumberAt(2), 40000);
  EXPECT_EQ(list->GetNameCounter(), 1000);
  EXPECT_EQ(agent->GetSubmodelCounter(), 40001);
}

TEST_F(SubModelsTest, OldListFileIsTakenOverAndReplacedAtTheFirstSave) {
  {
    std::ofstream ini(listFile);
    ini << "[Submodels]\nOrders=~DIAG7~\nParts=x\nLines= ~ ~ note \n";
  }
  tRef<tViewsDescr> list = Load();
  EXPECT_TRUE(list->IsChanged());
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(S(list->GetInternalNameAt(1)), "DIAG7");
  EXPECT_EQ(S(list->GetDisplayList(1)), "Orders|DIAG7|");
  EXPECT_EQ(S(list->GetFourthText(1)), "");
  EXPECT_EQ(S(list->GetInternalNameAt(2)), "Parts");
  EXPECT_EQ(S(list->GetDisplayList(2)), "Parts|Parts|");
  EXPECT_EQ(S(list->GetFourthText(2)), "x");
  EXPECT_EQ(S(list->GetDisplayList(3)), "Lines|Lines|");  // a blank id is the key
  EXPECT_EQ(S(list->GetFourthText(3)), " note");
  EXPECT_EQ(list->GetNumberAt(1), 32768);
  EXPECT_EQ(list->GetNumberAt(3), 32770);
  EXPECT_FALSE(list->IsDisplayIdFree("DIAG7"));

  ASSERT_TRUE(list->Save(false, ""));
  EXPECT_TRUE(std::filesystem::exists(folder + "/submodel.dsp"));
  EXPECT_FALSE(std::filesystem::exists(listFile));
}

TEST_F(SubModelsTest, DisplayIdsThatLeaveTheFolderDeleteNoFile) {
  const std::string victim = temp / "victim.erd";
  write_bytes(victim, {1});
  {
    std::ofstream ini(listFile);
    ini << "[Submodels]\nEvil=~..\\victim~\n";
  }
  tRef<tViewsDescr> list = Load();
  ASSERT_EQ(S(list->GetDisplayList(1)), "Evil|..\\victim|");
  list->RemoveDisplay("Evil", "Evil");
  EXPECT_EQ(S(list->GetDisplayList(1)), "");
  EXPECT_TRUE(std::filesystem::exists(victim));
}

TEST_F(SubModelsTest, DamagedCountLoadsOnlyWhatTheFileCanHold) {
  // The smallest entry is four empty strings (length and end mark) and a number.
  constexpr size_t kSmallestEntry = 4 * 3 + 4;
  struct tCase {
    int32_t count;
    int32_t wholeEntries;
  };
  const tCase cases[] = {{100000, 0}, {INT32_MAX, 0}, {-1, 0}, {INT32_MIN, 2}, {INT32_MAX, 2}, {2, 2}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<unsigned char> bytes;
    put_int(bytes, c.count);
    for (int32_t entry = 1; entry <= c.wholeEntries; ++entry) {
      const std::string name = "Part" + std::to_string(entry);
      put_string(bytes, name);
      put_string(bytes, "DIAG100" + std::to_string(entry));
      put_string(bytes, name + "|DIAG" + std::to_string(entry) + "|");
      put_string(bytes, "");
      put_int(bytes, 40000 + entry);
    }
    write_bytes(folder + "/submodel.dsp", bytes);
    agent.Reset(new tDisplayFileAgent(folder));
    tRef<tViewsDescr> list = Load();
    const int32_t expected = c.count < 0 ? 0 : std::min(c.count, c.wholeEntries);
    if (c.count < 0) {
      EXPECT_EQ(list->Count(), 0);
    } else {
      EXPECT_GE(list->Count(), expected);
      EXPECT_LE(static_cast<size_t>(list->Count()), (bytes.size() - 4) / kSmallestEntry);
    }
    for (int32_t entry = 1; entry <= expected; ++entry) {
      EXPECT_EQ(S(list->GetName(entry)), "Part" + std::to_string(entry));
      EXPECT_EQ(list->GetNumberAt(entry), 40000 + entry);
    }
    for (int32_t entry = expected + 1; entry <= list->Count(); ++entry)
      EXPECT_EQ(S(list->GetName(entry)), "");
  }
}

TEST_F(SubModelsTest, FailedSaveKeepsTheOldListAndTheChanges) {
  {
    std::ofstream ini(listFile);
    ini << "[Submodels]\n";
    for (int n = 1; n <= 50; ++n) ini << "Area" << n << "=~DIAG" << n << "~\n";
  }
  const std::string dspFile = folder + "/submodel.dsp";
  tRef<tViewsDescr> list = Load();
  ASSERT_EQ(list->Count(), 50);
  {
    tFileSizeLimit fullDisk(100);  // the list needs far more
    EXPECT_FALSE(list->Save(false, ""));
    EXPECT_TRUE(list->IsChanged());
    EXPECT_TRUE(std::filesystem::exists(listFile));  // the old list stays until the new one is whole
    EXPECT_FALSE(std::filesystem::exists(dspFile));
    EXPECT_FALSE(list->Save(false, ""));  // a retry does not claim success
  }
  ASSERT_TRUE(list->Save(false, ""));
  EXPECT_FALSE(list->IsChanged());
  EXPECT_FALSE(std::filesystem::exists(listFile));
  const std::vector<unsigned char> saved = read_bytes(dspFile);

  tString internalName;
  list->AddSubmodel("Extra", internalName);
  {
    tFileSizeLimit fullDisk(100);
    EXPECT_FALSE(list->Save(false, ""));
    EXPECT_TRUE(list->IsChanged());
  }
  EXPECT_EQ(read_bytes(dspFile), saved);  // the previous list is whole
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find("submodel.dsp."), std::string::npos) << entry.path();

  agent.Reset(new tDisplayFileAgent(folder));
  tRef<tViewsDescr> reloaded = Load();
  ASSERT_EQ(reloaded->Count(), 50);
  EXPECT_EQ(S(reloaded->GetName(50)), "Area50");
  EXPECT_EQ(S(reloaded->GetDisplayList(50)), "Area50|DIAG50|");
}

}  // namespace

}  // namespace sub_model_test
