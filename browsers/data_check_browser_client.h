#pragma once
// tDataCheckBrowserClient: the table-data grid of the rows a data-integrity check found faulty.
// It is the table-data client (editing included) whose column titles underline the columns that
// broke the check's rule, and whose "Describe" shows the check's description of the fault.

#include <cstdint>
#include <string>

#include "browsers/sql_browser_client.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tFont;

// Owner: as its base. Invariants: markedFont_ is the underlined title font last handed out
// (owned) or null; markedColumns_ holds column names as the check gave them.
class tDataCheckBrowserClient : public tSqlBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030072;
  static constexpr int32_t kTitleFontStyle = 33;
  static constexpr uint32_t kDescriptionCaption = 30761;  // "Description"

  tDataCheckBrowserClient(tSqlTableDescr* table, tDataModelAgent* agent, const tStr& entityText,
                          tSqlBrowserClient* linked, const tNumList* relationIds);
  ~tDataCheckBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient: the column titles' font, underlined for a marked column.
  tFont* GetTitleFont(int32_t field) override;
  // tDalvoBrowserClient: the description window; the record is not used.
  void ShowDetails(int32_t record) override;

  // The list's delimiter is its last character; every field of it is a marked column.
  void SetMarkedColumns(const tStr& text);
  bool IsMarkedColumn(int32_t field);
  void SetDescription(const tStr& text) { description_ = tString(text); }
  const tString& GetDescription() const { return description_; }
  const tStringList& GetMarkedColumns() const { return markedColumns_; }

 private:
  tFont* TitleFont();  // the shared title font (not counted), or a fallback of this client's

  tFont* markedFont_ = nullptr;    // counted
  tFont* fallbackFont_ = nullptr;  // counted, made when the style table has none
  tStringList markedColumns_;
  tString description_;
};
