// A model table whose production index was cut (a crash, a full disk, a bad copy): opening the
// model builds the index again from the meta dictionary, seeks find their rows, the messages
// window says so, and the model folder gets a whole index file back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "tests/support/installed_model.h"

namespace damaged_index_test {

namespace {

namespace fs = std::filesystem;

class DamagedIndexTest : public installed_model::tInstalledModelEnvironment {};

// The tag names of a table's production index as the engine reads them; empty when unreadable.
std::vector<std::string> tag_names(const std::string& table) {
  tRef<tTableDescr> descr(new tTableDescr(table.c_str(), true, true));
  std::vector<std::string> names;
  tRef<tIndexesDescr> tags(descr->GetIndexesDescr());
  for (int32_t position = 1; tags && position <= tags->Count(); ++position)
    names.push_back(tags->ItemText(position).Str());
  descr->Close();
  model_test::clear_errors();
  return names;
}

TEST_F(DamagedIndexTest, CutIndexOfAModelTableIsRebuiltAtOpen) {
  CreateModel("Orders", "ORACLE");
  const std::string folder = model->GetFolder().Str();
  ASSERT_TRUE(model->Commit());
  CloseModel();
  model_test::append_row(folder + "/DDENT", {{"IDENTIFIER", "41"}, {"NAME", "Customer"}});
  model_test::append_row(folder + "/DDENT", {{"IDENTIFIER", "42"}, {"NAME", "Order"}});
  const std::vector<std::string> tags = tag_names(folder + "/DDENT");
  ASSERT_FALSE(tags.empty());

  const fs::path index = fs::path(folder) / "DDENT.CDX";
  const std::string whole = read_file(index);
  struct tDamage {
    const char* label;
    std::string bytes;
  };
  const std::vector<tDamage> damages = {
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"header only", whole.substr(0, 512)},
      {"empty", ""},
  };
  for (const tDamage& damage : damages) {
    write_file(index, damage.bytes);
    ASSERT_TRUE(tag_names(folder + "/DDENT").empty()) << damage.label << ": the engine still reads it";
    report.lines.clear();

    agent.Reset(new model_test::tRecordingAgent("Orders"));
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Open("Orders", folder.c_str(), tDataModel::kOpenWritable, false, true))
        << damage.label;
    tRef<tDescriptor> found(model->GetEntityById(42));
    EXPECT_TRUE(found) << damage.label << ": the seek found nothing";
    EXPECT_NE(std::find(report.lines.begin(), report.lines.end(), "DDENT: Index damaged, rebuilt"),
              report.lines.end())
        << damage.label;
    ASSERT_TRUE(model->Commit()) << damage.label;
    CloseModel();
    EXPECT_EQ(tag_names(folder + "/DDENT"), tags) << damage.label;
  }
}

}  // namespace

}  // namespace damaged_index_test
