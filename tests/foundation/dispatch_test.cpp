#include "foundation/dispatch.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dispatch_test {

namespace {

constexpr const char* kTestClassId = "{5A0C1E22-7D41-4B8E-9F3A-0C2B6D9E1F47}";

// A small object: records every call and answers by method.
class tTestObject : public tAutomationObject {
 public:
  static inline int created = 0;
  static inline int initialised = 0;
  static inline int calls = 0;
  static inline std::vector<tVariant> lastArgs;

  tTestObject() {
    ++created;
    AddMethod("Record", [](const std::vector<tVariant>& args, tVariant& result) {
      Count(args);
      result = tVariant::MakeI4(static_cast<int32_t>(args.size()));
      return true;
    });
    // args come last argument first
    AddMethod("Subtract", [](const std::vector<tVariant>& args, tVariant& result) {
      Count(args);
      if (args.size() != 2) return false;
      result = tVariant::MakeI4(args[1].intValue - args[0].intValue);
      return true;
    });
    AddMethod("Greet", [](const std::vector<tVariant>& args, tVariant& result) {
      Count(args);
      result = tVariant::MakeBStr("Hello, " + args.at(0).text);
      return true;
    });
    AddMethod("IsEven", [](const std::vector<tVariant>& args, tVariant& result) {
      Count(args);
      result = tVariant::MakeBool(args.at(0).intValue % 2 == 0);
      return true;
    });
    AddMethod("Fail", [](const std::vector<tVariant>& args, tVariant& result) {
      Count(args);
      result = tVariant::MakeI4(-99);  // written, but the call failed
      return false;
    });
    AddMethod("Throw", [](const std::vector<tVariant>& args, tVariant&) -> bool {
      Count(args);
      throw std::runtime_error("component failure");
    });
  }
  void InitNew() override { ++initialised; }

 private:
  static void Count(const std::vector<tVariant>& args) {
    ++calls;
    lastArgs = args;
  }
};

class DispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(register_automation_class(kTestClassId, [] { return std::make_unique<tTestObject>(); }));
    tTestObject::created = tTestObject::initialised = tTestObject::calls = 0;
    tTestObject::lastArgs.clear();
  }
  void TearDown() override { unregister_automation_class(kTestClassId); }
};

TEST_F(DispatchTest, CreateFindsRegisteredClassesOnly) {
  tDispatch client;
  EXPECT_FALSE(client.Ready());
  EXPECT_FALSE(client.Call("Record", nullptr));  // no object yet

  // class ids compare without regard to case
  EXPECT_TRUE(client.Create("{5a0c1e22-7d41-4b8e-9f3a-0c2b6d9e1f47}"));
  EXPECT_TRUE(client.Ready());
  EXPECT_EQ(tTestObject::created, 1);
  EXPECT_EQ(tTestObject::initialised, 1);

  for (const char* id : {"{00000000-0000-0000-0000-000000000001}", "5A0C1E22-7D41-4B8E-9F3A-0C2B6D9E1F47",
                         "{5A0C1E22-7D41-4B8E-9F3A-0C2B6D9E1F4G}", "", "{}"}) {
    EXPECT_FALSE(client.Create(id)) << id;
    EXPECT_FALSE(client.Ready());
    EXPECT_FALSE(client.Call("Record", nullptr));
  }
}

TEST_F(DispatchTest, RegistrationRefusesBadIdsAndDuplicates) {
  auto factory = [] { return std::make_unique<tTestObject>(); };
  EXPECT_FALSE(register_automation_class(kTestClassId, factory));
  EXPECT_FALSE(register_automation_class("{5A0C1E22-7D41-4B8E-9F3A}", factory));
  EXPECT_FALSE(register_automation_class("{11111111-2222-3333-4444-555555555555}", nullptr));
  EXPECT_FALSE(unregister_automation_class("{11111111-2222-3333-4444-555555555555}"));

  // A factory that gives nothing or throws leaves the client without an object.
  const char* emptyId = "{11111111-2222-3333-4444-555555555555}";
  const char* throwingId = "{11111111-2222-3333-4444-666666666666}";
  ASSERT_TRUE(register_automation_class(emptyId, [] { return std::unique_ptr<tAutomationObject>(); }));
  ASSERT_TRUE(register_automation_class(
      throwingId, []() -> std::unique_ptr<tAutomationObject> { throw std::runtime_error("no"); }));
  tDispatch client;
  EXPECT_FALSE(client.Create(emptyId));
  EXPECT_FALSE(client.Create(throwingId));
  EXPECT_TRUE(unregister_automation_class(emptyId));
  EXPECT_TRUE(unregister_automation_class(throwingId));
}

TEST_F(DispatchTest, ArgumentsAreBuiltPerCodeInAutomationOrder) {
  static const tVariant kPassed = tVariant::MakeBStr("whole");
  tTestObject other;
  tAutomationObject* someObject = &other;
  const tString text("from a string");
  struct tCase {
    const char* codes;
    std::vector<tDispatchArg> args;
    std::vector<tVariant> expected;  // last argument first
  };
  const std::vector<tCase> cases = {
      {"\x03", {7}, {tVariant::MakeI4(7)}},
      {"\x08\x03", {"abc", 2}, {tVariant::MakeI4(2), tVariant::MakeBStr("abc")}},
      {"\x02", {0x12345}, {tVariant::MakeI2(0x2345)}},
      {"\x02", {0xFFFF}, {tVariant::MakeI2(-1)}},
      {"\x11", {0x1FF}, {tVariant::MakeUI1(0xFF)}},
      {"\x0B\x0B", {5, 0}, {tVariant::MakeBool(false), tVariant::MakeBool(true)}},
      {"\x04", {1.1}, {tVariant::MakeR4(1.1f)}},
      {"\x05\x05", {2, 0.25}, {tVariant::MakeR8(0.25), tVariant::MakeR8(2.0)}},
      {"\x0C", {&kPassed}, {kPassed}},
      {"\x09\x0D",
       {someObject, someObject},
       {tVariant::MakeObject(tVarType::Unknown, someObject),
        tVariant::MakeObject(tVarType::Dispatch, someObject)}},
      {"\x08", {text}, {tVariant::MakeBStr("from a string")}},
      {"", {}, {}},
  };
  tDispatch client;
  ASSERT_TRUE(client.Create(kTestClassId));
  for (const tCase& c : cases) {
    ASSERT_TRUE(client.CallWith("Record", c.codes, c.args)) << c.expected.size() << " arguments";
    EXPECT_EQ(tTestObject::lastArgs, c.expected);
    EXPECT_EQ(client.Args(), c.expected);
  }
  EXPECT_TRUE(client.Call("Record", nullptr));  // null codes: no arguments
  EXPECT_EQ(tTestObject::calls, static_cast<int>(cases.size()) + 1);
}

TEST_F(DispatchTest, UnsuitableCodesFailWithoutCallingTheObject) {
  struct tCase {
    const char* what;
    const char* codes;
    std::vector<tDispatchArg> args;
  };
  const std::vector<tCase> cases = {
      {"currency", "\x06", {1}},
      {"unknown code", "\x01", {1}},
      {"unknown code", "\x0E", {1}},
      {"text for an integer", "\x03", {"7"}},
      {"integer for a text", "\x08", {7}},
      {"real for an integer", "\x03", {1.5}},
      {"null variant", "\x0C", {static_cast<const tVariant*>(nullptr)}},
      {"too few arguments", "\x03\x03", {1}},
      {"too many arguments", "\x03", {1, 2}},
      {"arguments without codes", nullptr, {1}},
  };
  tDispatch client;
  ASSERT_TRUE(client.Create(kTestClassId));
  ASSERT_TRUE(client.Call("Subtract", "\x03\x03", 9, 4));
  for (const tCase& c : cases) {
    EXPECT_FALSE(client.CallWith("Record", c.codes, c.args)) << c.what;
    EXPECT_TRUE(client.Args().empty()) << c.what;
  }
  EXPECT_EQ(tTestObject::calls, 1);
  int32_t value = 0;
  EXPECT_TRUE(client.ResultInt(value));  // the earlier result survives
  EXPECT_EQ(value, 5);
}

TEST_F(DispatchTest, ResultsAreReadByTheirType) {
  tDispatch client;
  ASSERT_TRUE(client.Create(kTestClassId));

  ASSERT_TRUE(client.Call("subtract", "\x03\x03", 10, 3));  // names without regard to case
  int32_t number = 0;
  bool flag = true;
  tString text("unchanged");
  EXPECT_TRUE(client.ResultInt(number));
  EXPECT_EQ(number, 7);
  EXPECT_FALSE(client.ResultBool(flag));
  EXPECT_FALSE(client.ResultString(text));
  EXPECT_STREQ(text.Str(), "unchanged");

  ASSERT_TRUE(client.Call("IsEven", "\x03", 4));
  EXPECT_TRUE(client.ResultBool(flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(client.ResultInt(number));
  EXPECT_EQ(number, 7);

  ASSERT_TRUE(client.Call("Greet", "\x08", "Ann"));
  EXPECT_TRUE(client.ResultString(text));
  EXPECT_STREQ(text.Str(), "Hello, Ann");
  // the text was handed out: a second read has nothing to give
  EXPECT_FALSE(client.ResultString(text));
  EXPECT_STREQ(text.Str(), "Hello, Ann");
}

TEST_F(DispatchTest, FailedCallsKeepThePreviousResult) {
  tDispatch client;
  ASSERT_TRUE(client.Create(kTestClassId));
  ASSERT_TRUE(client.Call("Subtract", "\x03\x03", 1, 1));
  for (const char* method : {"NoSuchMethod", "", "Fail", "Throw"}) {
    EXPECT_FALSE(client.Call(method, nullptr)) << method;
    int32_t value = -1;
    EXPECT_TRUE(client.ResultInt(value)) << method;
    EXPECT_EQ(value, 0) << method;
  }
  EXPECT_EQ(tTestObject::calls, 3);  // Subtract, Fail, Throw reached the object
}

}  // namespace

}  // namespace dispatch_test
