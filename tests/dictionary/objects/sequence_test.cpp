// Sequences: appends with identifiers, name look-ups, unique names, the cached choice list and
// deletion with the fields that used the sequence.

#include "dictionary/objects/sequence_descr.h"
#include "model/data_dict.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace sequence_test {
namespace {

class SequencesTest : public tObjectTableTest {
 protected:
  // Appends a sequence through the model's table object; its record number.
  int32_t AddSequence(const std::string& name) {
    tSequencesDescr* sequences = model->GetSequencesDescr();
    const int32_t record = sequences->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> row(sequences->GetItem(record));
    EXPECT_TRUE(Put(row.Get(), "NAME", name));
    return record;
  }
  int32_t IdOf(int32_t record) {
    tRef<tSequenceDescr> row(static_cast<tSequenceDescr*>(model->GetSequencesDescr()->GetItem(record)));
    return row->GetIdentifier();
  }
};

TEST_F(SequencesTest, AppendDrawsIdentifiersOfTheSequenceKind) {
  const int32_t first = model->PeekId(ID_SEQ);
  const int32_t a = AddSequence("S_ORDER");
  const int32_t b = AddSequence("S_ITEM");
  EXPECT_EQ(IdOf(a), first);
  EXPECT_EQ(IdOf(b), first + 1);
  // The own order is by identifier.
  EXPECT_EQ(Names(model->GetSequencesDescr()), (std::vector<std::string>{"S_ORDER", "S_ITEM"}));
}

TEST_F(SequencesTest, IdentifiersBeyondTheFiveDigitKeysAreRefused) {
  model->PutSetting(id_counter_field(ID_SEQ), "100000");
  model->LoadIdCounters();
  const size_t shown = boxes.Shown().size();
  EXPECT_EQ(model->GetSequencesDescr()->Append(), -1);
  EXPECT_EQ(model->GetSequencesDescr()->Count(), 0);
  EXPECT_EQ(boxes.Shown().size(), shown + 1);
  EXPECT_EQ(model->PeekId(ID_SEQ), 100000);
}

TEST_F(SequencesTest, GettersTrimAndFallBack) {
  const int32_t record = AddSequence("  s_order\t");
  model->PutSetting("OWNER", "  SCOTT ");
  tRef<tSequenceDescr> row(static_cast<tSequenceDescr*>(model->GetSequencesDescr()->GetItem(record)));
  EXPECT_EQ(std::string(row->GetName().Str()), "s_order");
  EXPECT_EQ(std::string(row->GetPhysicalName().Str()), "s_order");  // the name, case kept
  EXPECT_EQ(std::string(row->GetOwner().Str()), "SCOTT");
  ASSERT_TRUE(Put(row.Get(), "PH_NAME", " seq_orders "));
  ASSERT_TRUE(Put(row.Get(), "OWNER", " hr "));
  EXPECT_EQ(std::string(row->GetPhysicalName().Str()), "SEQ_ORDERS");
  EXPECT_EQ(std::string(row->GetOwner().Str()), "hr");

  tRef<tDescriptor> meta(row->GetItem(row->FindText("PH_NAME")));
  ASSERT_TRUE(meta);
  EXPECT_EQ(std::string(object_text(meta.Get(), "NAME").Str()), "PH_NAME");
  EXPECT_EQ(row->GetItem(-1), nullptr);
  EXPECT_EQ(model->GetSequencesDescr()->GetItem(-1), nullptr);
}

TEST_F(SequencesTest, FindNameIsExactAndKeepsTheTag) {
  AddSequence("S_Order");
  const int32_t item = AddSequence("s_item");
  AddSequence("S_ORDERLINE");
  tSequencesDescr* sequences = model->GetSequencesDescr();
  const std::string tag = sequences->TagName().Str();
  struct tCase {
    const char* name;
    bool found;
  };
  for (const tCase& test : std::vector<tCase>{{"  s_order ", true},
                                              {"S_ORDER", true},
                                              {"S_ITEM", true},
                                              {"S_ORD", false},
                                              {"S_ORDERL", false},
                                              {"", false}}) {
    EXPECT_EQ(sequences->FindName(test.name) > 0, test.found) << test.name;
    EXPECT_EQ(std::string(sequences->TagName().Str()), tag) << test.name;
  }
  EXPECT_EQ(sequences->FindName("S_ITEM"), item);
}

TEST_F(SequencesTest, UniqueDbmsNameCutsToTheDbmsLimit) {
  tSequencesDescr* sequences = model->GetSequencesDescr();
  const int32_t limit = dbms_table_name_length(model.Get(), "ORACLE");
  ASSERT_EQ(limit, 30);
  EXPECT_EQ(std::string(sequences->UniqueDbmsName(" S_FREE ", "ORACLE").Str()), " S_FREE ");

  const std::string full(30, 'A');
  AddSequence(full);
  const std::string cut29 = full.substr(0, 29);
  EXPECT_EQ(std::string(sequences->UniqueDbmsName(full.c_str(), "ORACLE").Str()), cut29 + "0");
  for (int counter = 0; counter < 10; ++counter) AddSequence(cut29 + std::to_string(counter));
  EXPECT_EQ(std::string(sequences->UniqueDbmsName(full.c_str(), "ORACLE").Str()), full.substr(0, 28) + "10");
  // Without a limit the base is not cut.
  EXPECT_EQ(std::string(sequences->UniqueDbmsName(full.c_str(), "NO_SUCH_DBMS").Str()), full + "0");
}

TEST_F(SequencesTest, IdNameListIsCachedUntilAChangeEmptiesIt) {
  tSequencesDescr* sequences = model->GetSequencesDescr();
  EXPECT_EQ(std::string(sequences->GetIdNameList().Str()), "0\tNone\t");

  const int32_t record = AddSequence("S_ORDER");
  const int32_t id = IdOf(record);
  const std::string one = "0\tNone\t" + std::to_string(id) + "\tS_ORDER\t";
  EXPECT_EQ(std::string(sequences->GetIdNameList().Str()), one);

  // Another field keeps the cached text; a NAME write empties it and tells the agent.
  tRef<tDescriptor> row(sequences->GetItem(record));
  ASSERT_TRUE(Put(row.Get(), "OWNER", "HR"));
  PutRow(kDdSeq, record, "NAME", "STALE");  // past the descriptor: the list stays cached
  EXPECT_EQ(std::string(sequences->GetIdNameList().Str()), one);
  notices->notices.clear();
  ASSERT_TRUE(Put(row.Get(), "NAME", " S_ORDERS "));
  EXPECT_EQ(std::string(sequences->GetIdNameList().Str()), "0\tNone\t" + std::to_string(id) + "\tS_ORDERS\t");
  EXPECT_EQ(notices->notices,
            (std::vector<std::string>{"SequenceChanged " + std::to_string(id) + "  S_ORDERS "}));

  // A second table object empties the shared one's list too.
  tRef<tSequencesDescr> other(new tSequencesDescr(model.Get()));
  const int32_t second = other->Append();
  PutRow(kDdSeq, second, "NAME", "S_ITEM");
  EXPECT_NE(std::string(sequences->GetIdNameList().Str()).find("S_ITEM"), std::string::npos);
}

TEST_F(SequencesTest, DeleteClearsTheFieldsThatUsedIt) {
  const int32_t used = AddSequence("S_ORDER");
  const int32_t kept = AddSequence("S_ITEM");
  const int32_t usedId = IdOf(used);
  const int32_t keptId = IdOf(kept);
  const int32_t f1 =
      AddRow(kDdFld, {{"IDENTIFIER", "301"}, {"NAME", "ID"}, {"I_SEQUENCE", std::to_string(usedId)}});
  const int32_t f2 =
      AddRow(kDdFld, {{"IDENTIFIER", "302"}, {"NAME", "NO"}, {"I_SEQUENCE", std::to_string(usedId)}});
  const int32_t f3 =
      AddRow(kDdFld, {{"IDENTIFIER", "303"}, {"NAME", "X"}, {"I_SEQUENCE", std::to_string(keptId)}});
  tSequencesDescr* sequences = model->GetSequencesDescr();
  ASSERT_NE(std::string(sequences->GetIdNameList().Str()).find("S_ORDER"), std::string::npos);
  notices->notices.clear();

  ASSERT_TRUE(sequences->DeleteAt(used));
  EXPECT_EQ(RowText(kDdFld, f1, "I_SEQUENCE"), "0");
  EXPECT_EQ(RowText(kDdFld, f2, "I_SEQUENCE"), "0");
  EXPECT_EQ(RowText(kDdFld, f3, "I_SEQUENCE"), std::to_string(keptId));
  EXPECT_EQ(std::string(sequences->GetIdNameList().Str()),
            "0\tNone\t" + std::to_string(keptId) + "\tS_ITEM\t");
  EXPECT_EQ(notices->notices, (std::vector<std::string>{"SequenceDeleted " + std::to_string(usedId)}));
  EXPECT_EQ(sequences->FindName("S_ORDER"), -1);
}

TEST_F(SequencesTest, SequencesSurviveCommitAndReopen) {
  const int32_t record = AddSequence("S_ORDER");
  const int32_t id = IdOf(record);
  ReopenModel();
  tSequencesDescr* sequences = model->GetSequencesDescr();
  const int32_t found = sequences->FindName("s_order");
  ASSERT_GT(found, 0);
  EXPECT_EQ(IdOf(found), id);
  EXPECT_EQ(model->PeekId(ID_SEQ), id + 1);
}

}  // namespace
}  // namespace sequence_test
}  // namespace object_table_test
