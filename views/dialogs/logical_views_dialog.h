#pragma once
// tLogicalViewsDialog: the dialog in which a designer edits one logical view. Its buttons open
// the editors of the view's clauses (select columns, WHERE, GROUP BY, HAVING, UNION, ORDER BY),
// its SQL statement, its property window, its rows in the connected database and its join
// types; its lower groups switch the view between a generated and a typed statement, compare
// the two, and make the view a Visual FoxPro remote view.
//
// Every change goes to the model at once through the dictionary descriptors; there is no
// Cancel. The view record is never kept: each handler fetches it anew by ViewId and does nothing
// when it is gone.
//
// Owner: its caller (the model agent or the Views of Entity dialog), which runs it modally and
// releases it. It holds the agent and the view's entity record counted from construction to
// destruction; the entity record is dropped and taken again around a run of the remote-view
// builder, which needs the dictionary's tables closed.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tDescriptor;
class tErdAgent;
class tGroupBox;
class tLogViewDescr;
class tPushButton;
struct tOutsideCommand;

class tLogicalViewsDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 2150;
  // The dialog's size in dialog units; the remote-view group's height, which a dialog without
  // that group lacks.
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 201;
  static constexpr int32_t kRemoteGroupHeight = 67;

  // entityId 0: opened without the view's entity (the clause editors are then disabled).
  tLogicalViewsDialog(tWindow* parent, tErdAgent* agent, int32_t entityId, int32_t negatedViewId);
  ~tLogicalViewsDialog() override;
  tLogicalViewsDialog(const tLogicalViewsDialog&) = delete;
  tLogicalViewsDialog& operator=(const tLogicalViewsDialog&) = delete;

  // "&Close": the changes are in the model already.
  bool OnCloseClicked(tClassX* sender = nullptr, int32_t value = 0);
  // ---- the clause editors and the other buttons
  bool EditSelectColumns(tClassX* sender = nullptr, int32_t value = 0);
  bool EditGroupColumns(tClassX* sender = nullptr, int32_t value = 0);
  bool EditOrderColumns(tClassX* sender = nullptr, int32_t value = 0);
  bool EditWhere(tClassX* sender = nullptr, int32_t value = 0);
  bool EditHaving(tClassX* sender = nullptr, int32_t value = 0);
  bool EditUnion(tClassX* sender = nullptr, int32_t value = 0);
  bool ShowSqlStatement(tClassX* sender = nullptr, int32_t value = 0);
  bool EditProperties(tClassX* sender = nullptr, int32_t value = 0);
  bool ShowPhysicalData(tClassX* sender = nullptr, int32_t value = 0);
  bool EditJoinTypes(tClassX* sender = nullptr, int32_t value = 0);

  // ---- automatic view maintenance and the remote view
  bool OnAutoSqlClicked(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCompareClicked(tClassX* sender = nullptr, int32_t value = 0);
  bool OnRemoteClicked(tClassX* sender = nullptr, int32_t value = 0);
  bool OnConnectionSelected(tClassX* sender = nullptr, int32_t value = 0);
  bool OnDataSourceSelected(tClassX* sender = nullptr, int32_t value = 0);
  // Shows the difference dialog when the statement generated from the view's definition
  // differs from the free-form text (both normalised); true when it did.
  bool CompareSql(int32_t viewId, const tStr& freeFormText);
  void ShowRemoteSettings();
  // Enabling and check states from the view record.
  void UpdateControls();

  // The command line the remote-view builder gets for the view (program, its one switch list,
  // and the values in it that come from the model and the folders).
  tOutsideCommand RemoteViewCommand(tLogViewDescr* view);

  int32_t GetViewId() const { return viewId_; }
  bool IsRemoteViewsShown() const { return remoteViewsShown_; }
  tDescriptor* GetEntity() const { return entity_; }
  tPushButton* GetSelectButton() const { return selectButton_; }
  tPushButton* GetWhereButton() const { return whereButton_; }
  tPushButton* GetGroupButton() const { return groupButton_; }
  tPushButton* GetHavingButton() const { return havingButton_; }
  tPushButton* GetUnionButton() const { return unionButton_; }
  tPushButton* GetOrderButton() const { return orderButton_; }
  tPushButton* GetStatementButton() const { return statementButton_; }
  tPushButton* GetPropertiesButton() const { return propertiesButton_; }
  tPushButton* GetDataButton() const { return dataButton_; }
  tPushButton* GetJoinsButton() const { return joinsButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }
  tPushButton* GetCompareButton() const { return compareButton_; }
  tCheckBox* GetAutoSqlBox() const { return autoSqlBox_; }
  tCheckBox* GetRemoteBox() const { return remoteBox_; }
  tComboBox* GetConnectionList() const { return connectionList_; }
  tComboBox* GetDataSourceList() const { return dataSourceList_; }

 private:
  tDataModel* Model() const;
  // The view record of ViewId (the caller's to count), null when there is none.
  tLogViewDescr* FetchView() const;
  tTmpStr ViewName() const;
  // The statement generated from the view's definition (no join dialog, all entities off).
  tTmpStr GeneratedStatement(uint32_t options) const;
  void EditColumns(const tStr& tagName, int32_t listKind);
  void EditColumnOrder(const tStr& tagName, int32_t listKind, bool orderList);
  // WHERE and HAVING: the editor's texts and topic, the view field and whether the flags are
  // brought in line also with an unchanged text.
  void EditCondition(uint32_t titleId, uint32_t pickerCaptionId, uint16_t topic, const char* field,
                     bool where);
  // Switching on: parses the free-form text into a definition; false (after the warning) when
  // it does not parse.
  bool ParseFreeForm(tLogViewDescr* view, const tStr& text);
  void SwitchAutoSqlOn(tLogViewDescr* view, bool& builderWanted);
  void SwitchAutoSqlOff(tLogViewDescr* view);
  void RunRemoteViewBuilder();
  void MakeRemoteGroup();
  void FillRemoteLists();

  tErdAgent* agent_ = nullptr;     // counted
  tDescriptor* entity_ = nullptr;  // counted, may be null
  int32_t viewId_ = 0;
  bool remoteViewsShown_ = false;

  // Controls: children of the dialog or of its group boxes, not counted.
  tPushButton* selectButton_ = nullptr;
  tPushButton* whereButton_ = nullptr;
  tPushButton* groupButton_ = nullptr;
  tPushButton* havingButton_ = nullptr;
  tPushButton* unionButton_ = nullptr;
  tPushButton* orderButton_ = nullptr;
  tPushButton* statementButton_ = nullptr;
  tPushButton* propertiesButton_ = nullptr;
  tPushButton* dataButton_ = nullptr;
  tPushButton* joinsButton_ = nullptr;
  tPushButton* closeButton_ = nullptr;
  tPushButton* compareButton_ = nullptr;
  tCheckBox* autoSqlBox_ = nullptr;
  tGroupBox* remoteGroup_ = nullptr;
  tCheckBox* remoteBox_ = nullptr;
  tComboBox* connectionList_ = nullptr;
  tComboBox* dataSourceList_ = nullptr;
};
