// tDataCheckBrowserClient: the marked column titles and the description of a data check.

#include "browsers/data_check_browser_client.h"

#include <string>

#include "graphics/resource_manager.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"

tDataCheckBrowserClient::tDataCheckBrowserClient(tSqlTableDescr* table, tDataModelAgent* agent,
                                                 const tStr& entityText, tSqlBrowserClient* linked,
                                                 const tNumList* relationIds)
    : tSqlBrowserClient(table, agent, entityText, linked, relationIds) {}

tDataCheckBrowserClient::~tDataCheckBrowserClient() {
  if (markedFont_) markedFont_->Release();
  if (fallbackFont_) fallbackFont_->Release();
}

void tDataCheckBrowserClient::SetMarkedColumns(const tStr& text) {
  markedColumns_.RemoveAll();
  const std::string list = text.Str();
  if (list.empty()) return;
  const char delimiter = list.back();
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = list.find(delimiter, start);
    const std::string column = list.substr(start, end - start);
    if (!trimmed_text(tString(column.c_str())).IsEmpty())
      markedColumns_.Add(trimmed_text(tString(column.c_str())));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

bool tDataCheckBrowserClient::IsMarkedColumn(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  return description != nullptr && markedColumns_.FindNoCase(description->name, 1) > 0;
}

tFont* tDataCheckBrowserClient::TitleFont() {
  tResourceManager* styles = main_view() != nullptr ? main_view()->GetStyles() : nullptr;
  if (auto* shared = styles != nullptr ? dynamic_cast<tFont*>(styles->GetResource(kTitleFontStyle)) : nullptr)
    return shared;
  if (fallbackFont_ == nullptr) {
    // One pixel lower than 9 points, bold.
    fallbackFont_ = new tFont(0, "Arial", 0, font_height_from_points(9) + 1, true, false, false, false);
    fallbackFont_->AddRef();
  }
  return fallbackFont_;
}

tFont* tDataCheckBrowserClient::GetTitleFont(int32_t field) {
  tFont* font = TitleFont();
  if (!IsMarkedColumn(field) || font == nullptr || font->GetLogFont() == nullptr) return font;
  LOGFONTA underlined = *font->GetLogFont();
  underlined.lfUnderline = 1;
  if (markedFont_) markedFont_->Release();
  markedFont_ = new tFont(underlined);
  markedFont_->AddRef();
  return markedFont_;
}

void tDataCheckBrowserClient::ShowDetails(int32_t) {
  if (tMainView* view = main_view())
    view->ShowTextWindow(tResStr(tResID(kDescriptionCaption)), description_, true, 0, true, nullptr);
}
