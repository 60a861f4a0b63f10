// The copy of an entity's indexes, alternate keys, constraints and triggers with the entity:
// from a MYSQL 5 model into another MYSQL 5 model, into a FIREBIRD (DIALECT 3) model and into a
// VFP model. Checked by the new objects' names, types and fields, the target's integrity check
// and the target's script on its server.

#include "odbc/paste/paste_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/objects/ent_trigger_descr.h"
#include "tests/odbc/paste/key_paste_fixture.h"

namespace paste_keys_test {

namespace {

using key_paste::kFirebird;
using key_paste::kMysql;
using key_paste::tFirebirdServer;
using server_model::kFirebirdTypes;

// One index of the target as a reader sees it: NAME, TAG, TYPE and its members' names.
struct tIndexSeen {
  std::string name, tag, type, members;
  bool operator==(const tIndexSeen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tIndexSeen& index) {
  return out << index.name << "/" << index.tag << "/" << index.type << "(" << index.members << ")";
}

class KeyPasteTest : public key_paste::tKeyPasteTest {
 protected:
  // An item with a code, a note and a quantity: two indexes (one unique), an alternate key, a
  // check of the quantity and a trigger of its own.
  void BuildItem() {
    NewSource(kMysql);
    const auto& types = Types();
    item = Entity("ITEM");
    Key(item, Field(item, "ITEM_ID", types.integer));
    code = Field(item, "CODE", types.varchar, 10);
    Put(code, "NULL", "F");
    note = Field(item, "NOTE", types.varchar, 40);
    qty = Field(item, "QTY", types.integer);
    BuiltIndex(item, "IX_NOTE", {note}, false);
    BuiltIndex(item, "UX_CODE_NOTE", {code, note}, true);
    // An index whose key the user typed: its members parsed from the key text.
    TypedIndex(item, "IX_QTY", {qty}, "QTY");
    AlternateKey(item, "AK_CODE", {code});
    AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(item)).Get(),
              {{"NAME", "CK_QTY"}, {"CODE", "QTY >= 0"}, {"I_FIELD", std::to_string(qty)}});
    AddTrigger(0, item,
               {{"NAME", "ITEM_NOTE"}, {"EVENT", "AI"}, {"ACTION", "C"}, {"CODE", "  SET @seen = 1;"}});
  }

  // The target entity's indexes other than its primary one, in their order.
  std::vector<tIndexSeen> Indexes(int32_t entityId) {
    std::vector<tIndexSeen> seen;
    tRef<tEntityIndexesDescr> indexes(target->NewEntityIndexesDescr(entityId));
    for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
      tRef<tIndexDescr> index(static_cast<tIndexDescr*>(indexes->GetItem(record)));
      if (!index || index->IsPrimary()) continue;
      seen.push_back({index->GetName().Str(), index->GetTag().Str(), field_text(index.Get(), "TYPE").Str(),
                      index->GetMemberNames().Str()});
    }
    return seen;
  }
  // The members' fields of every index of the entity belong to the entity.
  void ExpectMembersOf(int32_t entityId) {
    tRef<tEntityIndexesDescr> indexes(target->NewEntityIndexesDescr(entityId));
    for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
      tRef<tIndexDescr> index(static_cast<tIndexDescr*>(indexes->GetItem(record)));
      tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
      for (int32_t at = members->First(); at > 0; at = members->Skip(at, 1)) {
        tRef<tDescriptor> member(members->GetItem(at));
        tRef<tFieldDescr> field(new_field_by_id(target, field_long(member.Get(), "I_FIELD")));
        ASSERT_TRUE(field) << index->GetName().Str();
        EXPECT_EQ(field_long(field.Get(), "I_ENTITY"), entityId) << index->GetName().Str();
      }
    }
  }
  // The rows of one of the entity's sets (alternate keys, constraints, triggers) as
  // "column=value" texts of the columns asked, each row's joined by ",".
  std::vector<std::string> Rows(tTableDescr* set, const std::vector<const char*>& columns) {
    std::vector<std::string> rows;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      std::string text;
      for (const char* column : columns)
        text += std::string(text.empty() ? "" : ",") + column + "=" + field_text(row.Get(), column).Str();
      rows.push_back(text);
    }
    return rows;
  }
  std::string Id(int32_t entityId, const char* field) {
    tRef<tFieldDescr> found(TargetField(entityId, field));
    return found ? std::to_string(found->GetId()) : "(none)";
  }

  int32_t item = 0, code = 0, note = 0, qty = 0;
};

class KeyPasteTargetTest : public KeyPasteTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyPasteTargetTest, IndexesAndKeysFollowTheEntityOntoItsNewFields) {
  BuildItem();
  ASSERT_FALSE(HasFailure());
  NewTarget(GetParam());
  PasteEntities({item});
  ASSERT_FALSE(HasFailure());
  const auto pasted = static_cast<int32_t>(numbers.newEntities.Get(0));
  const bool sameSystem = !IsFirebird();

  EXPECT_EQ(Indexes(pasted), (std::vector<tIndexSeen>{{"IX_NOTE", "", "", "NOTE,"},
                                                      {"UX_CODE_NOTE", "", "U", "CODE,NOTE,"},
                                                      {"IX_QTY", "", "", "QTY,"}}));
  ExpectMembersOf(pasted);
  tRef<tAlternatesDescr> keys(target->NewEntityAlternatesDescr(pasted));
  EXPECT_EQ(Rows(keys.Get(), {"NAME", "COL_LIST", "I_ENTITY"}),
            (std::vector<std::string>{"NAME=AK_CODE,COL_LIST=" + Id(pasted, "CODE") +
                                      "|,I_ENTITY=" + std::to_string(pasted)}));
  // Constraints and triggers go along only within one system.
  tRef<tConstraintsDescr> checks(target->NewEntityConstraintsDescr(pasted));
  EXPECT_EQ(Rows(checks.Get(), {"NAME", "I_FIELD"}),
            sameSystem ? std::vector<std::string>{"NAME=CK_QTY,I_FIELD=" + Id(pasted, "QTY")}
                       : std::vector<std::string>{});
  tRef<tEntTriggersDescr> triggers(target->NewEntityTriggersDescr(pasted));
  std::vector<std::string> own;
  for (const std::string& row : Rows(triggers.Get(), {"NAME", "AUTO_TRIG", "CODE"}))
    if (row.find("AUTO_TRIG=T") == std::string::npos) own.push_back(row);
  EXPECT_EQ(own, sameSystem ? std::vector<std::string>{"NAME=ITEM_NOTE,AUTO_TRIG=F,CODE=SET @seen = 1;"}
                            : std::vector<std::string>{});

  EXPECT_EQ(IntegrityFindings(), "");

  std::string script;
  std::string skip;
  if (!TargetScriptRuns("keys", script, skip)) {
    if (HasFailure()) return;
    GTEST_SKIP() << skip;
  }
  const std::vector<std::string> indexes =
      IsFirebird()
          ? std::vector<std::string>{"AK_CODE|1", "IX_NOTE|0", "IX_QTY|0", "PK_ITEM|1", "UX_CODE_NOTE|1"}
          : std::vector<std::string>{"AK_CODE|0|CODE", "IX_NOTE|1|NOTE", "IX_QTY|1|QTY",
                                     "UX_CODE_NOTE|0|CODE,NOTE"};
  EXPECT_EQ(
      ServerRows("keys",
                 "SELECT TRIM(RDB$INDEX_NAME) || '|' || COALESCE(RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES "
                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1;",
                 "SELECT INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                 "information_schema.STATISTICS WHERE TABLE_SCHEMA = 'keys' AND INDEX_NAME <> 'PRIMARY' "
                 "GROUP BY INDEX_NAME, NON_UNIQUE ORDER BY 1"),
      indexes)
      << script;
  if (!IsFirebird()) {
    EXPECT_EQ(MariaRows("SELECT CONSTRAINT_NAME FROM information_schema.CHECK_CONSTRAINTS WHERE "
                        "CONSTRAINT_SCHEMA = 'keys'"),
              (std::vector<std::string>{"CK_QTY"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeyPasteTargetTest, ::testing::Values(kMysql, kFirebird),
                         [](const ::testing::TestParamInfo<const char*>& target) {
                           return std::string(target.param == kMysql ? "SameSystem" : "Firebird");
                         });

}  // namespace

namespace {

// The names and types the indexes and alternate keys of the item get in the target: cut to the
// target's index-name length, free within the entity or within the model as the system needs,
// and the xBase form of name and tag.
TEST_F(KeyPasteTest, IndexNamesAndTypesAreFittedToTheTarget) {
  struct tCase {
    const char* dbms;
    int32_t pastes;  // the item pasted this many times, each in an operation of its own
    std::vector<tIndexSeen> lastIndexes;
    std::string lastKey;  // the last pasted item's alternate key
  };
  const std::string longName = "IX_ITEM_NOTE_FOR_THE_QUARTERLY_REPORT";  // 37 bytes
  const std::string cut = longName.substr(0, 31);
  const std::vector<tCase> cases = {
      // Firebird wants index names free within the model: the second copy counts.
      {kFirebird, 1, {{cut, "", "", "NOTE,"}, {"UX_CODE_NOTE", "", "U", "CODE,NOTE,"}}, "AK_CODE"},
      {kFirebird,
       2,
       {{cut.substr(0, 30) + "0", "", "", "NOTE,"}, {"UX_CODE_NOTE0", "", "U", "CODE,NOTE,"}},
       "AK_CODE0"},
      // MYSQL 5 wants them free within the table only.
      {kMysql, 2, {{longName, "", "", "NOTE,"}, {"UX_CODE_NOTE", "", "U", "CODE,NOTE,"}}, "AK_CODE"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " x" + std::to_string(test.pastes));
    NewSource(kMysql);
    const auto& types = Types();
    item = Entity("ITEM");
    Key(item, Field(item, "ITEM_ID", types.integer));
    code = Field(item, "CODE", types.varchar, 10);
    Put(code, "NULL", "F");
    note = Field(item, "NOTE", types.varchar, 40);
    BuiltIndex(item, longName, {note}, false);
    BuiltIndex(item, "UX_CODE_NOTE", {code, note}, true);
    AlternateKey(item, "AK_CODE", {code});
    ASSERT_FALSE(HasFatalFailure());
    NewTarget(test.dbms);
    for (int32_t paste = 0; paste < test.pastes; ++paste) {
      numbers = tPasteNumbers();
      PasteEntities({item});
    }
    const auto pasted = static_cast<int32_t>(numbers.newEntities.Get(0));
    EXPECT_EQ(Indexes(pasted), test.lastIndexes);
    tRef<tAlternatesDescr> keys(target->NewEntityAlternatesDescr(pasted));
    EXPECT_EQ(Rows(keys.Get(), {"NAME"}), (std::vector<std::string>{"NAME=" + test.lastKey}));
    EXPECT_EQ(IntegrityFindings(), "");
    TearDownModels();
  }
}

}  // namespace

namespace {

// Into VFP an index takes its table's name and keeps its own as the tag, a unique index becomes
// a candidate index; pasted back into an SQL model it is named after its tag and unique again.
TEST_F(KeyPasteTest, IndexesIntoVfpAndBackChangeNameTagAndType) {
  NewSource(kMysql);
  const auto& types = Types();
  item = Entity("ITEM");
  Key(item, Field(item, "ITEM_ID", types.integer));
  code = Field(item, "CODE", types.varchar, 10);
  note = Field(item, "NOTE", types.varchar, 40);
  BuiltIndex(item, "IX_NOTE", {note}, false);
  BuiltIndex(item, "UX_CODE", {code}, true);
  ASSERT_FALSE(HasFatalFailure());
  NewTarget("VFP");
  PasteEntities({item});
  const auto inVfp = static_cast<int32_t>(numbers.newEntities.Get(0));
  EXPECT_EQ(Indexes(inVfp),
            (std::vector<tIndexSeen>{{"ITEM", "IX_NOTE", "", "NOTE,"}, {"ITEM", "UX_CODE", "C", "CODE,"}}));
  EXPECT_EQ(IntegrityFindings(), "");

  // The VFP model is the source now.
  sourceAgent->GetModel()->Close();
  sourceAgent = targetAgent;
  source = target;
  NewTarget(kFirebird);
  numbers = tPasteNumbers();
  PasteEntities({inVfp});
  const auto back = static_cast<int32_t>(numbers.newEntities.Get(0));
  EXPECT_EQ(Indexes(back),
            (std::vector<tIndexSeen>{{"IX_NOTE", "", "", "NOTE,"}, {"UX_CODE", "", "U", "CODE,"}}));
  EXPECT_EQ(IntegrityFindings(), "");
}

}  // namespace

namespace {

// Within one system the item's automatic triggers pass their code on to the new item's
// automatic triggers of the same events; its own trigger is added beside them.
TEST_F(KeyPasteTest, AutomaticTriggersTakeTheSourceCode) {
  BuildItem();
  ASSERT_FALSE(HasFatalFailure());
  tRef<tEntTriggersDescr> originals(source->NewEntityTriggersDescr(item));
  std::vector<std::string> events;
  for (int32_t record = originals->First(); record > 0; record = originals->Skip(record, 1)) {
    tRef<tEntTriggerDescr> trigger(static_cast<tEntTriggerDescr*>(originals->GetItem(record)));
    if (!trigger->IsAutoTrigger()) continue;
    events.push_back(trigger->GetEvent().Str());
    ASSERT_TRUE(put_field_text(trigger.Get(), "X_CODE", ("-- kept " + events.back()).c_str()));
    trigger->Flush();
  }
  ASSERT_FALSE(events.empty()) << "a MYSQL 5 table has automatic triggers";
  NewTarget(kMysql);
  PasteEntities({item});
  const auto pasted = static_cast<int32_t>(numbers.newEntities.Get(0));
  tRef<tEntTriggersDescr> triggers(target->NewEntityTriggersDescr(pasted));
  std::vector<std::string> automatic;
  std::vector<std::string> expected;
  for (const std::string& event : events) expected.push_back("EVENT=" + event + ",X_CODE=-- kept " + event);
  for (const std::string& row : Rows(triggers.Get(), {"AUTO_TRIG", "EVENT", "X_CODE"}))
    if (row.rfind("AUTO_TRIG=T,", 0) == 0) automatic.push_back(row.substr(12));
  std::sort(automatic.begin(), automatic.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(automatic, expected);
  EXPECT_EQ(IntegrityFindings(), "");
}

}  // namespace

namespace {

// An entity of a model keyed by numbers: its number key is not pasted, the new entity makes its
// own under the same name, and the alternate key and the check over the key follow it there.
TEST_F(KeyPasteTest, ReferencesToTheNumberKeyGoToTheNewEntitysOwn) {
  NewSource(kMysql, true);
  {
    // As the diagram's entity tool makes one in such a model.
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), "ITEM", "ITEM", kMysql, model->IsNumBased(), false));
    ASSERT_TRUE(entity->Insert());
    item = entity->GetId();
    entity->Flush();
  }
  code = Field(item, "CODE", Types().varchar, 10);
  Put(code, "NULL", "F");
  tRef<tEntityFieldsDescr> fields(source->NewEntityFieldsDescr(item));
  int32_t numberKey = 0;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (field->IsKey()) numberKey = field->GetId();
  }
  ASSERT_GT(numberKey, 0) << "the model keys the entity by a number";
  AlternateKey(item, "AK_CODE", {numberKey, code});
  AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(item)).Get(),
            {{"NAME", "CK_KEY"}, {"CODE", "1 = 1"}, {"I_FIELD", std::to_string(numberKey)}});
  NewTarget(kMysql);
  PasteEntities({item});
  const auto pasted = static_cast<int32_t>(numbers.newEntities.Get(0));
  tRef<tFieldDescr> newKey(TargetField(pasted, "ITEM"));
  ASSERT_TRUE(newKey && newKey->IsKey());
  const std::string key = std::to_string(newKey->GetId());
  tRef<tAlternatesDescr> keys(target->NewEntityAlternatesDescr(pasted));
  EXPECT_EQ(Rows(keys.Get(), {"NAME", "COL_LIST"}),
            (std::vector<std::string>{"NAME=AK_CODE,COL_LIST=" + key + "|" + Id(pasted, "CODE") + "|"}));
  tRef<tConstraintsDescr> checks(target->NewEntityConstraintsDescr(pasted));
  EXPECT_EQ(Rows(checks.Get(), {"NAME", "I_FIELD"}),
            (std::vector<std::string>{"NAME=CK_KEY,I_FIELD=" + key}));
  EXPECT_EQ(IntegrityFindings(), "");
}

}  // namespace

namespace {

// The members of a pasted index come from its key text over the new entity's fields; when that
// text names a field the new entity lacks, the members are matched by field name instead (with
// their order flags), the missing one left out, and the key text written from them.
TEST_F(KeyPasteTest, ATypedIndexIsParsedOverTheNewFields) {
  NewSource(kMysql);
  item = Entity("ITEM");
  const int32_t itemKey = Field(item, "ITEM_ID", Types().integer);
  Key(item, itemKey);
  note = Field(item, "NOTE", Types().varchar, 40);
  qty = Field(item, "QTY", Types().integer);
  const int32_t indexId = TypedIndex(item, "IX_QTY_NOTE", {qty, note}, "QTY,NOTE");
  const int32_t noteOnly = TypedIndex(item, "IX_NOTE", {note}, "NOTE");
  {
    // The user orders the first member descending.
    tRef<tIndexDescr> typed(new_index_by_id(source, indexId));
    tRef<tIndexFieldsDescr> members(typed->NewMembersDescr());
    ASSERT_GT(members->First(), 0);
    tRef<tIndexFieldDescr> first(static_cast<tIndexFieldDescr*>(members->GetItem(members->First())));
    ASSERT_TRUE(first->SetFlag(tIndexField::kFlagDesc, true));
    first->Flush();
    ASSERT_EQ(std::string(typed->GetMemberNames().Str()), "QTY,NOTE,");
  }
  NewTarget(kFirebird);
  // The new entity as the entity paste leaves it before its indexes: here without NOTE.
  const int32_t pasted = Entity("ITEM");
  const int32_t newKey = Field(pasted, "ITEM_ID", kFirebirdTypes.integer);
  Key(pasted, newKey);
  const tPastedFields copies = {{itemKey, newKey}, {qty, Field(pasted, "QTY", kFirebirdTypes.integer)}};
  tRef<tIndexDescr> original(new_index_by_id(source, indexId));
  ASSERT_TRUE(original);
  tRef<tEntityDescr> entity(new_entity_by_id(target, pasted));
  tRef<tEntityIndexesDescr> indexes(target->NewEntityIndexesDescr(pasted));
  const int32_t made =
      paste_index(target, original.Get(), indexes.Get(), false, source, entity.Get(), false, copies, {});
  tRef<tIndexDescr> index(new_index_by_id(target, made));
  ASSERT_TRUE(index);
  EXPECT_EQ(std::string(index->GetMemberNames().Str()), "QTY,");
  EXPECT_TRUE(index->IsExpBuild());
  EXPECT_NE(std::string(index->GetIndexKey().Str()).find("QTY"), std::string::npos);
  EXPECT_EQ(std::string(index->GetIndexKey().Str()).find("NOTE"), std::string::npos);
  tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
  ASSERT_GT(members->First(), 0);
  tRef<tIndexFieldDescr> member(static_cast<tIndexFieldDescr*>(members->GetItem(members->First())));
  EXPECT_EQ(member->GetFieldId(), TargetField(pasted, "QTY")->GetId());
  EXPECT_TRUE(member->HasFlag(tIndexField::kFlagDesc));

  // An index of the note alone has nothing to stand on in the new entity and is left out.
  tRef<tIndexDescr> noteIndex(new_index_by_id(source, noteOnly));
  ASSERT_TRUE(noteIndex);
  EXPECT_EQ(
      paste_index(target, noteIndex.Get(), indexes.Get(), false, source, entity.Get(), false, copies, {}), 0);
  std::vector<std::string> names;
  for (const tIndexSeen& seen : Indexes(pasted)) names.push_back(seen.name);
  EXPECT_EQ(names, (std::vector<std::string>{"IX_QTY_NOTE"}));
}

}  // namespace

namespace {

// An index over a field whose name Firebird cuts keeps that field as its member.
TEST_F(KeyPasteTest, AnIndexOverACutFieldNameKeepsItsMember) {
  const std::string longName = "CUSTOMER_ACCOUNT_IDENTIFICATION_NUMBER";
  NewSource(kMysql);
  item = Entity("ACCOUNT");
  Key(item, Field(item, "ACCOUNT_ID", Types().integer));
  const int32_t account = Field(item, longName, Types().integer);
  BuiltIndex(item, "IX_ACCOUNT", {account}, false);
  ASSERT_FALSE(HasFatalFailure());
  NewTarget(kFirebird);
  PasteEntities({item});
  const auto pasted = static_cast<int32_t>(numbers.newEntities.Get(0));
  EXPECT_EQ(Indexes(pasted), (std::vector<tIndexSeen>{{"IX_ACCOUNT", "", "", longName.substr(0, 31) + ","}}));
  ExpectMembersOf(pasted);
  EXPECT_EQ(IntegrityFindings(), "");
}

}  // namespace

namespace {

// Two fields whose names fit to one name in the target (cleaned alike, or cut to one prefix) are
// told apart there by a counter. The indexes (built from members, or typed) and the alternate key
// over the second stay on the second, not on the field that took the fitted name first; the
// target's server builds them over that column.
TEST_F(KeyPasteTest, KeysOverTheSecondOfTwoFieldsFittedToOneNameStayOnIt) {
  struct tCase {
    const char* label;
    std::string first, second;              // the source's field names
    std::string firstPasted, secondPasted;  // theirs in the target
  };
  const std::string stem = "CUSTOMER_ACCOUNT_IDENTIFICATION";  // 31 bytes, as Firebird names hold
  const std::vector<tCase> cases = {
      {"cleaned", "A B", "A_B", "A_B", "A_B0"},
      {"cut", stem + "_NUMBER", stem + "_CODE", stem, stem.substr(0, 30) + "0"},
  };
  int32_t number = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    NewSource(kMysql);
    item = Entity("ITEM");
    const int32_t key = Field(item, "ITEM_ID", Types().integer);
    Key(item, key);
    const int32_t first = Field(item, test.first, Types().integer);
    const int32_t second = Field(item, test.second, Types().integer);
    const int32_t built = model->PeekId(ID_IDX);
    BuiltIndex(item, "IX_BUILT", {key, second}, false);
    const int32_t typed = TypedIndex(item, "IX_TYPED", {second}, test.second);
    AlternateKey(item, "AK_SECOND", {second});
    ASSERT_FALSE(HasFatalFailure());
    NewTarget(kFirebird);
    PasteEntities({item});
    const auto pasted = static_cast<int32_t>(numbers.newEntities.Get(0));
    ASSERT_TRUE(TargetField(pasted, test.firstPasted.c_str()));
    ASSERT_TRUE(TargetField(pasted, test.secondPasted.c_str()));
    // What the paste tells its caller it made from what.
    const tPastedEntity& made = pastedParts[pasted];
    EXPECT_EQ(made.fields, (tPastedFields{{key, std::stoi(Id(pasted, "ITEM_ID"))},
                                          {first, std::stoi(Id(pasted, test.firstPasted.c_str()))},
                                          {second, std::stoi(Id(pasted, test.secondPasted.c_str()))}}));
    ASSERT_EQ(made.indexes.size(), 2u);
    for (const auto& [from, to] : {std::pair{built, "IX_BUILT"}, std::pair{typed, "IX_TYPED"}}) {
      tRef<tIndexDescr> copy(made.indexes.count(from) != 0 ? new_index_by_id(target, made.indexes.at(from))
                                                           : nullptr);
      EXPECT_TRUE(copy && std::string(copy->GetName().Str()) == to) << to;
    }

    EXPECT_EQ(Indexes(pasted),
              (std::vector<tIndexSeen>{{"IX_BUILT", "", "", "ITEM_ID," + test.secondPasted + ","},
                                       {"IX_TYPED", "", "", test.secondPasted + ","}}));
    ExpectMembersOf(pasted);
    tRef<tAlternatesDescr> keys(target->NewEntityAlternatesDescr(pasted));
    EXPECT_EQ(
        Rows(keys.Get(), {"NAME", "COL_LIST"}),
        (std::vector<std::string>{"NAME=AK_SECOND,COL_LIST=" + Id(pasted, test.secondPasted.c_str()) + "|"}));
    EXPECT_EQ(IntegrityFindings(), "");

    const std::string database = "fitted_keys_" + std::to_string(++number);
    std::string script;
    std::string skip;
    if (TargetScriptRuns(database, script, skip)) {
      EXPECT_EQ(
          FirebirdRows(*Firebird(), database,
                       "SELECT TRIM(RDB$INDEX_NAME) || '|' || TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
                       "WHERE RDB$INDEX_NAME IN ('AK_SECOND', 'IX_BUILT', 'IX_TYPED') ORDER BY "
                       "RDB$INDEX_NAME, RDB$FIELD_POSITION;"),
          (std::vector<std::string>{"AK_SECOND|" + test.secondPasted, "IX_BUILT|ITEM_ID",
                                    "IX_BUILT|" + test.secondPasted, "IX_TYPED|" + test.secondPasted}))
          << script;
    } else if (!HasFailure()) {
      std::printf("%s\n", skip.c_str());
    }
    TearDownModels();
  }
}

}  // namespace

}  // namespace paste_keys_test
