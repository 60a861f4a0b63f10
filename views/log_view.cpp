#include "views/log_view.h"

namespace {

tLogViewMaker viewMaker = nullptr;

}  // namespace

const char* tLogView::GetNumberField(int32_t listKind) {
  switch (listKind) {
    case kViewGroupList:
      return "GROUP";
    case kViewOrderList:
      return "ORDER";
    default:
      return "NUMBER";
  }
}

const char* tLogView::GetNumberTag(int32_t listKind) {
  switch (listKind) {
    case kViewGroupList:
      return "DDVELGRP";
    case kViewOrderList:
      return "DDVELORD";
    default:
      return "DDVELVWN";
  }
}

tLogViewMaker set_log_view_maker(tLogViewMaker maker) {
  const tLogViewMaker previous = viewMaker;
  viewMaker = maker;
  return previous;
}

tLogView* new_log_view() {
  return viewMaker != nullptr ? viewMaker() : nullptr;
}
