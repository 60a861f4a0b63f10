// The settings record at a commit: a value its table refuses fails the commit with a message,
// while every other value, the identifier counters among them, still reaches the model folder.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dictionary/core/globals_descr.h"
#include "platform/text/code_page.h"
#include "tests/support/installed_model.h"

namespace settings_commit_test {

namespace {

class SettingsCommitTest : public installed_model::tInstalledModelEnvironment {
 protected:
  // Makes the committed model's settings table one of an older installation: its header
  // declares code page 850, so texts outside that code page are refused.
  void MakeSettingsTableCodePage850() {
    const std::string folder = model->GetFolder().Str();
    const std::string name = model->GetName().Str();
    ASSERT_TRUE(model->Commit());
    CloseModel();
    std::fstream file(folder + "/DDGLB.DBF", std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file.is_open());
    file.seekp(29);
    file.put(static_cast<char>(dbf_mark_of_code_page(850)));
    file.close();
    OpenAgain(name, folder);
  }

  void OpenAgain(const std::string& name, const std::string& folder) {
    CloseModel();
    agent.Reset(new model_test::tRecordingAgent(name));
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Open(name.c_str(), folder.c_str(), tDataModel::kOpenWritable, false, false));
  }

  std::string Setting(const char* field) { return model->GetSetting(field).Str(); }
};

TEST_F(SettingsCommitTest, RefusedSettingFailsTheCommitButKeepsTheCounters) {
  CreateModel("Orders", "ORACLE");
  MakeSettingsTableCodePage850();
  const std::string name = model->GetName().Str();
  const std::string folder = model->GetFolder().Str();
  const int32_t first = model->PeekId(ID_ENT);
  for (int i = 0; i < 5; ++i) model->NewId(ID_ENT);
  model->PutSetting("DESIGNER", "Ann");
  model->PutSetting("COMPANY", "Acme \xE2\x82\xAC");  // the euro sign has no place in code page 850
  const size_t shownBefore = boxes.Shown().size();

  EXPECT_FALSE(model->Commit());
  ASSERT_EQ(boxes.Shown().size(), shownBefore + 1);
  EXPECT_NE(boxes.Shown().back().text.find("DDGLB"), std::string::npos) << boxes.Shown().back().text;
  EXPECT_TRUE(model->IsChanged());                     // the refused value is still to be saved
  EXPECT_EQ(model->PeekId(ID_ENT), first + 5);         // no identifier is handed out twice
  EXPECT_EQ(Setting("COMPANY"), "Acme \xE2\x82\xAC");  // the snapshot keeps the user's text

  OpenAgain(name, folder);
  EXPECT_EQ(model->PeekId(ID_ENT), first + 5);  // the counters reached the model folder
  EXPECT_EQ(Setting("DESIGNER"), "Ann");        // and so did every value after the refused one
  EXPECT_EQ(Setting("COMPANY"), "");

  // A text the table can hold saves at once.
  model->PutSetting("COMPANY", "Acme \xC3\xBC");  // ü is in code page 850
  EXPECT_TRUE(model->Commit());
  EXPECT_FALSE(model->IsChanged());
  OpenAgain(name, folder);
  EXPECT_EQ(Setting("COMPANY"), "Acme \xC3\xBC");
}

TEST_F(SettingsCommitTest, SnapshotWritesEveryValueItCanAndStaysChanged) {
  CreateModel("Orders", "ORACLE");
  MakeSettingsTableCodePage850();
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->PutField("\xE2\x82\xAC", settings->FindText("M_TITLE")));
  ASSERT_TRUE(settings->PutField("Ann", settings->FindText("DESIGNER")));
  ASSERT_TRUE(settings->PutFieldLong(4711, settings->FindText("LAST_ENT")));

  EXPECT_FALSE(settings->Save());
  EXPECT_TRUE(settings->Changed());
  EXPECT_EQ(std::string(settings->RefusedFields().Str()), "M_TITLE");

  // The record holds everything but the refused value.
  tTableDescr* table = model->GetDataDict()->GetTable(kDdGlb)->GetDescr();
  tRef<tDescriptor> record(table->GetItem(table->First()));
  tString value;
  ASSERT_TRUE(record->GetField(value, record->FindText("DESIGNER")));
  EXPECT_EQ(std::string(tString(value.Trim()).Str()), "Ann");
  int32_t counter = 0;
  ASSERT_TRUE(record->GetFieldLong(counter, record->FindText("LAST_ENT")));
  EXPECT_EQ(counter, 4711);
  ASSERT_TRUE(record->GetField(value, record->FindText("M_TITLE")));
  EXPECT_EQ(std::string(tString(value.Trim()).Str()), "");

  ASSERT_TRUE(settings->PutField("Title", settings->FindText("M_TITLE")));
  EXPECT_TRUE(settings->Save());
  EXPECT_FALSE(settings->Changed());
  EXPECT_EQ(std::string(settings->RefusedFields().Str()), "");
}

}  // namespace

}  // namespace settings_commit_test
