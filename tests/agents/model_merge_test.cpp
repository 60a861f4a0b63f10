// Merging with another model of the catalog through the agent: a closed model is opened under
// its lock, committed only when the merge changed it, and closed again; one that another copy
// of the program holds is worked on as a clone and nothing is written; a comparison that finds
// nothing says "No Differences Found".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/model/data_model_list_agent.h"
#include "gui/text/message_box.h"
#include "model/data_model_list.h"
#include "tests/agents/agent_test_environment.h"

namespace model_merge_test {

namespace {

using agent_test::tAgentModelTest;
using agent_test::tTestAgent;

// The comparison: notes what it was given and, when told to change, writes a setting of the
// other model (what a merge would write).
class tScriptedCompare : public tModelComparePrompt {
 public:
  tScriptedCompare() { edit_dialogs().modelCompare = this; }
  ~tScriptedCompare() override { edit_dialogs().modelCompare = nullptr; }
  bool Run(tErdAgent*, tErdAgent* other, tErd*, int32_t, bool& differences, bool& changed) override {
    tDataModel* model = other->GetDataModel();
    otherWritable = model != nullptr && model->IsWritable();
    otherName = model != nullptr ? model->GetName().Str() : "";
    differences = findDifferences;
    changed = change;
    if (change && model != nullptr) model->PutSetting("RELATION_Q", tString("T"));
    return !cancel;
  }
  bool cancel = false;
  bool findDifferences = true;
  bool change = false;
  bool otherWritable = false;
  std::string otherName;
};

class ModelMergeTest : public tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    list.Reset(new tDataModelList(tString(dataFolder.c_str())));
    ASSERT_TRUE(list->OpenCatalog());
    listAgent->SetModelList(list.Get());
    // The other model, made and committed on its own, then left closed.
    tRef<tTestAgent> maker(new tTestAgent);
    ASSERT_TRUE(maker->CreateModel("Other", ModelFolder("Other").c_str(), false, "ORACLE"));
    maker->GetModel()->PutSetting("RELATION_Q", tString("F"));
    ASSERT_TRUE(maker->CommitModel());
    maker->GetModel()->Close();
    list->Unlock(tString("Other"));
  }
  void TearDown() override {
    if (listAgent) listAgent->SetModelList(nullptr);
    list.Reset(nullptr);
    tAgentModelTest::TearDown();
  }
  // RELATION_Q of the other model as its folder holds it.
  std::string OtherRelationQ() {
    tRef<tTestAgent> reader(new tTestAgent);
    if (!reader->OpenModel("Other", ModelFolder("Other").c_str(), 0, false, false)) return "<not opened>";
    const std::string value = tString(reader->GetModel()->GetSetting("RELATION_Q").Trim()).Str();
    reader->GetModel()->Close();
    return value;
  }

  tRef<tDataModelList> list;
};

TEST_F(ModelMergeTest, ClosedModelIsLockedCommittedOnlyWhenChangedAndClosed) {
  struct tCase {
    const char* what;
    bool heldElsewhere;
    bool differences;
    bool change;
    bool writable;
    const char* relationQ;
    std::vector<std::string> boxes;
    bool cancelled = false;  // the user cancels the comparison's selection
  };
  const std::vector<tCase> cases = {
      {"no differences", false, false, false, true, "F", {"No Differences Found"}},
      {"differences, nothing merged", false, true, false, true, "F", {}},
      {"a merge that changed it is committed", false, true, true, true, "T", {}},
      {"held by another copy: a clone, nothing written", true, true, true, false, "F", {}},
      {"a cancelled selection says nothing", false, false, false, true, "F", {}, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case starts from the committed other model.
    {
      tRef<tTestAgent> resetter(new tTestAgent);
      ASSERT_TRUE(list->Lock(tString("Other")));
      ASSERT_TRUE(resetter->OpenModel("Other", ModelFolder("Other").c_str(), tDataModel::kOpenWritable, false,
                                      false));
      resetter->GetModel()->PutSetting("RELATION_Q", tString("F"));
      ASSERT_TRUE(resetter->CommitModel());
      resetter->GetModel()->Close();
      list->Unlock(tString("Other"));
    }
    // Another copy of the program holds the lock through a list of its own.
    tRef<tDataModelList> elsewhere(new tDataModelList(tString(dataFolder.c_str())));
    if (test.heldElsewhere) {
      ASSERT_TRUE(elsewhere->OpenCatalog() && elsewhere->Lock(tString("Other")));
    }
    tScriptedCompare compare;
    compare.findDifferences = test.differences;
    compare.change = test.change;
    compare.cancel = test.cancelled;
    tScriptedMessageBoxes shownBoxes;
    EXPECT_EQ(
        modelAgent->CompareWithModel(tString("Other"), list->GetModelFolder(tString("Other")), nullptr, 0),
        test.change);
    EXPECT_EQ(compare.otherName, "Other");
    EXPECT_EQ(compare.otherWritable, test.writable);
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : shownBoxes.Shown()) texts.push_back(box.text);
    EXPECT_EQ(texts, test.boxes);
    EXPECT_FALSE(list->IsLocked(tString("Other"))) << "the lock goes with the model";
    if (test.heldElsewhere) elsewhere->Unlock(tString("Other"));
    EXPECT_EQ(OtherRelationQ(), test.relationQ);
  }
}

}  // namespace

}  // namespace model_merge_test
