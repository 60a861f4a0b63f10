// The generic types as every installed database system takes them: the base type a conversion
// chooses must hold the generic type's whole range, never a narrower one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/table_descr.h"
#include "tests/support/installed_model.h"

namespace type_mapping_test {

namespace {

// The largest whole number each generic type stands for (MONEY: its whole part).
const std::map<std::string, long double> kGenericLargest = {{"SMALLINT", 32767.0L},
                                                            {"INTEGER", 2147483647.0L},
                                                            {"COUNTER", 2147483647.0L},
                                                            {"BIGINT", 9223372036854775807.0L},
                                                            {"MONEY", 922337203685477.0L}};

// The largest whole number a system's type holds, as the system documents it; a length and
// decimals fixed by the mapping give a decimal type's digits. Negative when the test knows none.
long double largest_whole(const std::string& dbms, const std::string& type, int32_t length,
                          int32_t decimals) {
  if (length > 0) return std::pow(10.0L, static_cast<long double>(length - std::max(decimals, 0))) - 1;
  if (type == "TINYINT" || type == "BYTE") return 255.0L;
  if (type == "SMALLINT") return 32767.0L;
  if (type == "MEDIUMINT") return 8388607.0L;
  if (type == "INTEGER" && dbms == "JET") return 32767.0L;  // JET's INTEGER is 16 bits wide
  if (type == "INTEGER" && dbms == "ORACLE") return std::pow(10.0L, 38.0L) - 1;
  if (type == "INTEGER" || type == "INT" || type == "LONG" || type == "SERIAL" || type == "COUNTER")
    return 2147483647.0L;
  if (type == "BIGINT" || type == "INT8") return 9223372036854775807.0L;
  if (type == "MONEY" || type == "CURRENCY") return 922337203685477.0L;
  if (type == "NUMBER" && dbms == "ORACLE") return std::pow(10.0L, 38.0L) - 1;
  return -1;
}

class TypeMappingTest : public installed_model::tInstalledModelEnvironment {};

TEST_F(TypeMappingTest, EveryGenericTypeKeepsItsRangeInEverySystem) {
  CreateModel("Types", "ORACLE");
  tBaseDomainsDescr* baseTypes = model->GetBaseDomainsDescr();
  ASSERT_NE(baseTypes, nullptr);
  tRef<tTableDescr> systems(new tTableDescr((dataFolder + "/DDDBMS").c_str(), true, false));
  ASSERT_TRUE(systems->IsOpen());
  systems->SelectTag("");
  std::vector<std::string> names;
  for (int32_t record = systems->First(); record > 0; record = systems->Skip(record, 1)) {
    tRef<tDescriptor> row(systems->GetItem(record));
    tString name;
    ASSERT_TRUE(row->GetField(name, systems->FieldNumber("DB")));
    names.emplace_back(tString(name.Trim()).Str());
  }
  EXPECT_GE(names.size(), 25u);
  for (const std::string& dbms : names) {
    for (const auto& [generic, needed] : kGenericLargest) {
      SCOPED_TRACE(dbms + " " + generic);
      int32_t length = -1;
      int32_t decimals = -1;
      const int32_t id = baseTypes->MapType("ORACLE", generic.c_str(), dbms.c_str(), length, decimals);
      ASSERT_GT(id, 0) << "no base type";
      tRef<tDomainDescr> type(static_cast<tDomainDescr*>(model->GetDomainById(id)));
      ASSERT_TRUE(type);
      std::string typeName = tString(type->GetName()).Upper().Str();
      typeName = typeName.substr(0, typeName.find('('));
      const bool keepsSourceSize = length < 0 && type->IsLenEditable();
      if (keepsSourceSize) continue;  // takes the source's length: as wide as it was
      const long double largest = largest_whole(dbms, typeName, length, decimals);
      ASSERT_GE(largest, 0) << "the test knows no range of " << typeName;
      EXPECT_GE(largest, needed) << typeName << " (" << length << "," << decimals << ") narrows " << generic;
      if (generic == "MONEY" && length > 0) {
        EXPECT_GE(decimals, 4) << typeName;
      }
    }
  }
}

}  // namespace

}  // namespace type_mapping_test
