#pragma once
// tMetaDictAgent: the program-wide agent of the meta dictionary. It creates and opens a model's
// dictionary tables from their layouts on behalf of the model's table set, keeps the column
// cache of DDFLD and DDVEL with the way each column is inherited by foreign-key fields, and shows
// the meta dictionary in two tabbed browser windows: the column layouts and the index layouts.

#include <cstdint>
#include <vector>

#include "dictionary/notices/meta_dict_tables.h"
#include "foundation/string.h"

class tDictTable;
class tGlobals;
class tMetaDict;

// One row of the meta tab table: the tab identifier is the row number.
struct tMetaTabRow {
  uint32_t titleId;    // catalog id of the window title
  const char* table;   // the dictionary table whose layout the tab shows
  const char* layout;  // the browser layout file's base name
  uint32_t captionId;  // catalog id of the tab caption
};
// Rows 0-15 are the layout window's tabs, rows 16-31 the index window's.
inline constexpr int32_t kMetaTabRows = 32;
inline constexpr int32_t kMetaLayoutTabs = 16;
extern const tMetaTabRow kMetaTabTable[kMetaTabRows];

// One per program, made at start-up and held by the program folders object (tGlobals) by counted
// reference. Owns the meta dictionary (tMetaDict) it opens over the data folder. The table
// operations are virtual so that tests can lay tables out in code instead (the protected
// constructor makes such a double, which holds no meta dictionary).
// Invariants: the inheritance arrays are indexed from 1 and hold one entry per column the last
// BuildColumnCache found; each meta window reference is held (counted) exactly while its window
// is open; readOnlyMark is fixed when a window is made.
class tMetaDictAgent : public tMetaDictTables {
 public:
  static constexpr int32_t kClassId = 200050003;

  // The DDFLD columns whose numbers the cache keeps, in this order.
  enum FieldColumn : int32_t {
    kColEntity,      // I_ENTITY
    kColIdentifier,  // IDENTIFIER
    kColNumber,      // NUMBER
    kColPrimaryKey,  // P_KEY
    kColName,        // NAME
    kColType,        // TYPE
    kColTypeId,      // I_TYPE
    kColLength,      // LEN
    kColDecimals,    // DEC
    kColDomain,      // I_DOMAIN
    kColImported,    // IMPORTED
    kColLogical,     // LOGICAL
    kColRedundant,   // REDUNDANT
    kColPhName,      // PH_NAME
    kColOldName,     // OLD_NAME
    kColCounter,     // COUNTER
    kFieldColumnCount
  };

  // Opens the meta dictionary (DDM and DDMIDX) of the data folder.
  explicit tMetaDictAgent(const tStr& dataFolder);
  ~tMetaDictAgent() override;
  tMetaDictAgent(const tMetaDictAgent&) = delete;
  tMetaDictAgent& operator=(const tMetaDictAgent&) = delete;
  int32_t ClassId() const override { return kClassId; }
  // Closes the meta windows.
  void Cleanup() override;

  tMetaDict* GetMetaDict() const { return metaDict_; }

  // The table operations and the inheritance modes (tMetaDictTables); the table operations stay
  // overridable for the tests' doubles.
  void BuildColumnCache() override;
  tDictTable* CreateDictTable(int32_t index, const tStr& folder) override;
  tDictTable* OpenDictTable(int32_t index, const tStr& modelFolder, const tStr& workFolder, bool& refused,
                            bool force) override;
  bool CheckTableLayout(int32_t layoutIndex, tDictTable* table, const tStr& modelFolder, bool force) override;
  int32_t GetInheritMode(int32_t column) const override;
  int32_t GetViewFieldInheritMode(int32_t column) const override;
  // The 1-based DDFLD column number of one of the cached columns; 0 when the layout has none.
  int32_t GetFieldColumn(FieldColumn which) const;
  int32_t GetFieldColumnCount() const { return static_cast<int32_t>(fieldInherit_.size()) - 1; }

  // The two meta windows (the main frame's commands): made with their 16 tabs when closed, then
  // set to the tab selected when each last closed and shown; an open one is brought up.
  void ShowLayoutBrowser();
  void ShowIndexBrowser();
  // True when a meta window is open and the meta dictionary is not read-only in it.
  bool IsEditing() const;
  // A close request to each open meta window.
  void CloseBrowsers();
  // The close callback of a meta window: remembers its selected tab (0 when none) and lets go of
  // the window held at reference.
  void OnBrowserClosed(tClassX* window, tClassX** reference);
  tClassX* GetLayoutBrowser() const { return layoutBrowser_; }
  tClassX* GetIndexBrowser() const { return indexBrowser_; }
  int32_t GetReadOnlyMark() const { return readOnlyMark_; }
  int32_t GetLayoutBrowserTab() const { return layoutBrowserTab_; }
  int32_t GetIndexBrowserTab() const { return indexBrowserTab_; }

 protected:
  // A double without meta dictionary (tests override the table operations).
  tMetaDictAgent();

  // Adds one tab of the meta tab table to a meta window.
  void AddMetaTab(tClassX* window, int32_t tabId, const tStr& title, const tStr& tableName,
                  const tStr& layoutName, const tStr& caption, bool indexLayout);

 private:
  tMetaDict* metaDict_ = nullptr;                // counted reference; null in doubles
  std::vector<int32_t> fieldInherit_ = {0};      // [0] unused
  std::vector<int32_t> viewFieldInherit_ = {0};  // [0] unused
  int32_t fieldColumns_[kFieldColumnCount] = {};
  tString dataFolder_;                // the folder the agent was made for
  tClassX* layoutBrowser_ = nullptr;  // counted while open
  tClassX* indexBrowser_ = nullptr;   // counted while open
  int32_t readOnlyMark_ = 0;          // 7 when the windows were made while a model was open
  int32_t layoutBrowserTab_ = 1;
  int32_t indexBrowserTab_ = 17;

  void ShowBrowser(bool indexLayout);
};

// The meta-dictionary agent of the program folders object, null without one (or before the
// start-up made it).
tMetaDictAgent* meta_dict_agent_of(tGlobals* globals);

// Makes the two program-wide agents, the meta-dictionary agent (over the data folder's meta
// dictionary) and the models-list agent, hands them to the program folders object and renumbers
// the meta dictionary's layouts when its tables are open. Called once by the application start.
void create_program_agents(tGlobals& globals);
