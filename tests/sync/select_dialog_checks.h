#pragma once
// Checks the selection dialogs before a synchronisation and before a model comparison share: the
// OK / Cancel / Help row, and every kind box inside "Other Objects", every option inside
// "Options", the entity list inside its group, with no control cut or overlapping.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/list_box.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"

namespace select_dialog_test {

template <class tSelectDialog>
void expect_ok_cancel_help(tSelectDialog& shown) {
  EXPECT_TRUE(shown.GetOkButton()->IsDefault());
  EXPECT_EQ(std::string(shown.GetOkButton()->GetText().Str()), "&OK");
  EXPECT_EQ(std::string(shown.GetCancelButton()->GetText().Str()), "Cancel");
  EXPECT_EQ(std::string(shown.GetHelpButton()->GetText().Str()), "&Help");
}

// `entityGroup` is the caption of the group around the entity list.
template <class tSelectDialog>
void expect_controls_in_groups(tSelectDialog& shown, const std::string& entityGroup) {
  using D = tSelectDialog;
  const auto group_of = [&](const std::string& text) {
    for (HWND child = GetWindow(shown.GetHandle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      if (reverse_dialog_test::layout_detail::text_of(child) == text)
        return reverse_dialog_test::layout_detail::area_in(shown.GetHandle(), child);
    ADD_FAILURE() << "no group " << text;
    return RECT{};
  };
  const auto area = [&](tWindow* control) {
    return reverse_dialog_test::layout_detail::area_in(shown.GetHandle(), control->GetHandle());
  };
  using reverse_dialog_test::layout_detail::inside;
  for (int32_t kind = 0; kind < D::kKindCount; ++kind)
    EXPECT_TRUE(
        inside(area(shown.GetKindBox(static_cast<typename D::tKind>(kind))), group_of("Other Objects")))
        << kind;
  for (int32_t option = 0; option < D::kOptionCount; ++option)
    EXPECT_TRUE(
        inside(area(shown.GetOptionBox(static_cast<typename D::tOption>(option))), group_of("Options")))
        << option;
  EXPECT_TRUE(inside(area(shown.GetEntityList()), group_of(entityGroup)));
}

template <class tSelectDialog>
void expect_no_layout_problems(tSelectDialog& shown) {
  const std::vector<std::string> problems = reverse_dialog_test::layout_problems(shown);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace select_dialog_test
