// The entities of the data check as the check's template reads them: every entity for the empty
// list, the listed ones in the list's order, none for the list of -1 alone (the user chose a list
// and no entity) nor for identifiers of entities that are gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/data_model.h"
#include "tests/codegen/template_fixture.h"

namespace check_data_entities_list_test {

namespace {

using CheckDataEntitiesListTest = template_test::tTemplateTest;

TEST_F(CheckDataEntitiesListTest, AnswersTheChosenEntities) {
  AddEntity(101, "CUSTOMER");
  AddEntity(102, "ORDERS");
  AddEntity(103, "PROFILE");
  const struct {
    std::vector<int32_t> list;
    const char* answer;
    int32_t entities;
  } cases[] = {
      {{}, "101 1 102 2 103 3", 3},   {{-1}, "", 0},  {{102}, "102 2", 1},
      {{101, 103}, "101 1 103 3", 2}, {{999}, "", 0}, {{103, 999, 101}, "103 3 101 1", 2},
  };
  for (const auto& test : cases) {
    model->CheckDataEntities = test.list;
    EXPECT_EQ(Answer("_check_data_entities_list"), test.answer) << ::testing::PrintToString(test.list);
    // Two elements per entity, walked in pairs by the template.
    EXPECT_EQ(Answer("llength [_check_data_entities_list]"), std::to_string(2 * test.entities));
  }
  model->CheckDataEntities.clear();
}

}  // namespace

}  // namespace check_data_entities_list_test
