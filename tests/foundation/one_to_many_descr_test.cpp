// One-to-many sets: the children of a parent key or a key range over one shared table.

#include "foundation/one_to_many_descr.h"

#include "tests/foundation/table_test_fixture.h"

namespace one_to_many_descr_test {

namespace {

using table_test::tPerson;
using Strings = std::vector<std::string>;

class OneToManyTest : public table_test::tTableTest {
 protected:
  void SetUp() override {
    table_test::tTableTest::SetUp();
    // Parents 7, 12 and 123, mixed in record order; PARENT is C(5).
    table_ = MakePeople({{"Kurt", 1, 12, ""},
                         {"Anna", 2, 7, ""},
                         {"Ida", 3, 12, ""},
                         {"Bert", 4, 123, ""},
                         {"Cleo", 5, 12, ""},
                         {"Dora", 6, 7, ""}});
  }
  tRef<tTableDescr> table_;
};

TEST_F(OneToManyTest, YieldsTheChildrenOfOneParentInTagOrder) {
  tRef<t1toManyDescr> set(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 12));
  EXPECT_EQ(set->KeyText(), "   12");
  EXPECT_EQ(Walk(*set), (Strings{"Cleo", "Ida", "Kurt"}));
  EXPECT_EQ(set->Count(), 6);  // the whole table's

  const int32_t first = set->First();
  const int32_t last = set->Last();
  EXPECT_EQ(Text(*set, last, "NAME"), "Kurt");
  EXPECT_EQ(set->Skip(last, 1), -1);
  EXPECT_EQ(set->Skip(first, -1), -1);
  EXPECT_EQ(Text(*set, set->SkipBack(last, 1), "NAME"), "Ida");
  EXPECT_EQ(last_error().Code(), 0);

  // Deleted children are hidden while the switch is on.
  ASSERT_TRUE(set->DeleteAt(first));
  EXPECT_EQ(Walk(*set), (Strings{"Ida", "Kurt"}));
  set->HideDeleted(false);
  EXPECT_TRUE(set->InKeyMode());
  EXPECT_EQ(Walk(*set), (Strings{"Cleo", "Ida", "Kurt"}));
}

TEST_F(OneToManyTest, ParentWithoutChildrenIsEmptyWithoutError) {
  for (const int32_t parent : {1, 8, 99999}) {
    tRef<t1toManyDescr> set(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", parent));
    EXPECT_EQ(set->First(), -1) << parent;
    EXPECT_EQ(set->Last(), -1) << parent;
    EXPECT_EQ(last_error().Code(), 0) << parent;
  }
}

// Hidden deleted children at either end of the set are passed over by First and Last, which stop
// at the set's bounds: a set of hidden children only is empty, and its neighbours stay apart.
TEST_F(OneToManyTest, FirstAndLastPassHiddenChildrenAndStopAtTheSet) {
  tRef<t1toManyDescr> twelve(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 12));
  twelve->HideDeleted(true);
  ASSERT_TRUE(twelve->DeleteAt(twelve->First()));  // Cleo
  ASSERT_TRUE(twelve->DeleteAt(twelve->Last()));   // Kurt
  EXPECT_EQ(Text(*twelve, twelve->First(), "NAME"), "Ida");
  EXPECT_EQ(Text(*twelve, twelve->Last(), "NAME"), "Ida");
  ASSERT_TRUE(twelve->DeleteAt(twelve->First()));  // Ida
  EXPECT_EQ(twelve->First(), -1);
  EXPECT_EQ(twelve->Last(), -1);
  for (const int32_t parent : {7, 123}) {
    tRef<t1toManyDescr> other(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", parent));
    other->HideDeleted(true);
    EXPECT_EQ(Text(*other, other->First(), "NAME"), parent == 7 ? "Anna" : "Bert");
    EXPECT_EQ(Text(*other, other->Last(), "NAME"), parent == 7 ? "Dora" : "Bert");
  }
  EXPECT_EQ(last_error().Code(), 0);
}

TEST_F(OneToManyTest, SetsOverOneTableDoNotDisturbEachOther) {
  tRef<t1toManyDescr> seven(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 7));
  tRef<t1toManyDescr> twelve(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", "   12"));
  ASSERT_TRUE(table_->SelectTag("ID"));
  Strings seen;
  int32_t a = seven->First();
  int32_t b = twelve->First();
  int32_t c = table_->First();
  while (a != -1 || b != -1) {
    if (a != -1) {
      seen.push_back(Text(*seven, a, "NAME"));
      a = seven->Skip(a, 1);
    }
    if (b != -1) {
      seen.push_back(Text(*twelve, b, "NAME"));
      b = twelve->Skip(b, 1);
    }
    c = table_->Skip(c, 1);
  }
  EXPECT_EQ(seen, (Strings{"Anna", "Cleo", "Dora", "Ida", "Kurt"}));
  EXPECT_EQ(Text(*table_, c, "ID"), "4");  // the root walked on in its own tag
}

TEST_F(OneToManyTest, SeeksWithinTheParent) {
  tRef<t1toManyDescr> set(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 12));
  EXPECT_EQ(Text(*set, set->SeekText("Ida"), "NAME"), "Ida");
  EXPECT_EQ(set->SeekText("Anna"), -1);  // a child of 7
  bool found = true;
  EXPECT_EQ(Text(*set, set->SeekTextEx("D", found), "NAME"), "Ida");
  EXPECT_FALSE(found);
  EXPECT_EQ(set->SeekNumber(3), -1);
  EXPECT_EQ(set->SeekNumberEx(3, found), -1);
}

TEST_F(OneToManyTest, AppendWritesTheParentKey) {
  tRef<t1toManyDescr> set(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 7));
  const int32_t record = set->Append();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> child(set->GetItem(record));
  tString key;
  ASSERT_TRUE(child->GetField(key, 3));
  EXPECT_STREQ(key.Str(), "    7");
  ASSERT_TRUE(child->PutField("Emil", 1));
  EXPECT_TRUE(set->IsChanged());
  EXPECT_EQ(Walk(*set), (Strings{"Anna", "Dora", "Emil"}));
}

TEST_F(OneToManyTest, BaseFilterReachesTheWholeTable) {
  tRef<t1toManyDescr> set(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 12));
  set->UseBaseFilter();
  EXPECT_FALSE(set->InKeyMode());
  EXPECT_EQ(Walk(*set).size(), 6u);
  EXPECT_EQ(Text(*set, set->First(), "NAME"), "Anna");  // "    7" sorts before "   12"
  set->UseKeyFilter();
  EXPECT_EQ(Walk(*set), (Strings{"Cleo", "Ida", "Kurt"}));
}

TEST_F(OneToManyTest, RangeSetsBoundByTagKeys) {
  // Tag NAME is UPPER(NAME): the range B .. D holds Bert, Cleo, Dora.
  tRef<t1toManyDescr> range(new t1toManyDescr(table_.Get(), "NAME", "NAME", "B", "D"));
  EXPECT_EQ(Walk(*range), (Strings{"Bert", "Cleo", "Dora"}));
  EXPECT_EQ(Text(*range, range->Last(), "NAME"), "Dora");
  tRef<t1toManyDescr> upToB(new t1toManyDescr(table_.Get(), "NAME", "NAME", "", "B"));
  EXPECT_EQ(Text(*upToB, upToB->Last(), "NAME"), "Bert");
  EXPECT_EQ(Walk(*upToB), (Strings{"Anna", "Bert"}));
}

TEST_F(OneToManyTest, UpperTextEndingInTheHighestByteReachesTheEnd) {
  // No byte sorts after 0xFF: the set's last record is the last one within the range.
  struct tCase {
    const char* lower;
    const char* upper;
    const char* last;
  };
  for (const tCase& c : {tCase{"B", "B\xFF", "Bert"}, tCase{"B", "D\xFF", "Dora"}, tCase{"", "\xFF", "Kurt"},
                         tCase{"", "\xFF\xFF", "Kurt"}}) {
    SCOPED_TRACE(c.upper);
    tRef<t1toManyDescr> range(new t1toManyDescr(table_.Get(), "NAME", "NAME", c.lower, c.upper));
    EXPECT_EQ(Text(*range, range->Last(), "NAME"), c.last);
    EXPECT_EQ(Walk(*range).back(), c.last);
  }
}

TEST_F(OneToManyTest, EmptyKeyTextSeeksPastBlanks) {
  // Children whose key field is blank, under a tag on the key field alone.
  tRef<tTableDescr> table(MakePeople({}, "blanks"));
  for (const char* name : {"Anna", "Bert"}) {
    tRef<tDescriptor> record(table->GetItem(table->Append()));
    ASSERT_TRUE(record->PutField(name, 1));
  }
  AddPerson(*table, {"Carl", 3, 1, ""});
  tRef<t1toManyDescr> set(new t1toManyDescr(table.Get(), "PARENT", "PARENT", "     "));
  EXPECT_EQ(Text(*set, set->Last(), "NAME"), "Bert");
  EXPECT_EQ(Walk(*set), (Strings{"Anna", "Bert"}));
  tRef<t1toManyDescr> none(new t1toManyDescr(table.Get(), "PARENT", "PARENT", ""));
  EXPECT_EQ(none->Last(), -1);  // no key field text is empty
}

TEST_F(OneToManyTest, SeeksInATableWithADeclaredCodePage) {
  AddPerson(*table_, {"Jörg", 7, 12, ""});
  ASSERT_TRUE(table_->Close());
  DeclareCodePage(Path("PEOPLE.DBF"), 850);
  // The tag was built over the UTF-8 bytes: rebuild it over the 850 ones.
  ASSERT_TRUE(table_->Open(true));
  tRef<tDescriptor> record(table_->GetItem(7));
  ASSERT_TRUE(record->PutField("Jörg", 1));
  ASSERT_TRUE(table_->Reindex());
  tRef<t1toManyDescr> set(new t1toManyDescr(table_.Get(), "PARENT", "PARENT", 12));
  EXPECT_EQ(set->SeekText("Jörg"), 7);
  EXPECT_EQ(set->SeekText("Jürgen"), -1);
  EXPECT_EQ(set->SeekText("日本"), -1);  // no key of this table can hold it
}

}  // namespace

}  // namespace one_to_many_descr_test
