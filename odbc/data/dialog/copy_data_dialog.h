#pragma once
// tCopyDataDialog ("Copy Data"): prepares a copy of the model's tables and rows from one data
// source into another. The user picks the source and the target data source, connects to both,
// chooses which constraints the recreated tables get and which entities take part.
//
// The entity choice lives in the model (CopyDataEntities): empty means every entity; otherwise
// the chosen identifiers followed by -1, so that "List" with nothing chosen copies nothing.
// The dialog keeps the source's data source and user in the model's P_SOURCE and P_USER; the
// source's password is never written into the model: it is kept for this run of the program
// only (an older model's P_PASSWORD is still read). The target's connection becomes the model's
// own, as the connection dialog makes it.
//
// Owner: the Copy Data command makes it over the main window, runs it modally, reads the choices
// and releases it. It holds a counted reference to the model. The connections it opens stay open
// when it ends (the command closes them after the copy).

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tOdbcObj;
class tPushButton;
class tRadioButton;

// What the connection dialog ("Connect to ODBC Source") is opened with, and what it confirmed.
struct tCopyConnectOffer {
  tString source;
  tString user;
  tString password;
  // The confirmed connection becomes the model's own (its CONNECT, USERID and stored password).
  bool writeModel = false;
};
struct tCopyConnectResult {
  tString source;
  tString user;
  tString password;
};
// The connection dialog, over the main window: true when it was accepted with a data source.
// The agents install the program's dialog; none installed: nothing is connected.
using tCopyConnectStep =
    std::function<bool(tDataModel* model, const tCopyConnectOffer& offer, tCopyConnectResult& result)>;
tCopyConnectStep set_copy_connect_step(tCopyConnectStep step);  // returns the previous one

class tCopyDataDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070030;
  static constexpr uint16_t kHelpTopic = 1050;

  // `odbc` null: the program's ODBC object.
  tCopyDataDialog(tWindow* parent, tDataModel* model, tOdbcObj* odbc = nullptr);
  ~tCopyDataDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  void GetConstraintChoices(bool& pk, bool& ak, bool& fk, bool& check);
  void GetConnectionNames(tString& source, tString& target);

  // Handlers.
  bool OnConnectSource(tClassX*, int32_t);
  bool OnDisconnectSource(tClassX*, int32_t);
  bool OnConnectTarget(tClassX*, int32_t);
  bool OnDisconnectTarget(tClassX*, int32_t);
  bool UpdateButtons(tClassX*, int32_t);
  bool OnAllEntities(tClassX*, int32_t);
  bool OnListEntities(tClassX*, int32_t);
  bool OnSelectEntities(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

  // What the tests look at.
  tComboBox* GetSourceBox() const { return sourceBox_; }
  tComboBox* GetTargetBox() const { return targetBox_; }
  tPushButton* GetConnectButton(bool source) const { return source ? sourceConnect_ : targetConnect_; }
  tPushButton* GetConnectedButton(bool source) const { return source ? sourceConnected_ : targetConnected_; }
  tPushButton* GetSelectButton() const { return select_; }
  tRadioButton* GetAllButton() const { return all_; }
  tRadioButton* GetListButton() const { return list_; }
  tCheckBox* GetConstraintBox(int32_t index) const { return constraints_[index]; }  // PK, AK, FK, Check
  const tString& GetSourceName() const { return sourceName_; }
  const tString& GetTargetName() const { return targetName_; }

  // The key under which the source's password is kept for this run: the model's folder and the
  // data source.
  static tTmpStr SourcePasswordKey(tDataModel* model, const tStr& source);
  // Forgets every source password kept (the end of the program; tests).
  static void ForgetSourcePasswords();

 private:
  // The connection dialog over the main window; true with the connection open afterwards.
  bool Connect(tComboBox* box, tString& lastName, const tStr& offeredSource, const tStr& user,
               const tStr& password, bool writeModel, bool keepAsSource);
  void SelectEntry(tComboBox* box, const tStr& name);
  tTmpStr BoxText(tComboBox* box);

  tDataModel* model_;  // counted
  tOdbcObj* odbc_;
  tString sourceName_;
  tString targetName_;
  tComboBox* sourceBox_ = nullptr;
  tComboBox* targetBox_ = nullptr;
  tPushButton* sourceConnect_ = nullptr;
  tPushButton* sourceConnected_ = nullptr;
  tPushButton* targetConnect_ = nullptr;
  tPushButton* targetConnected_ = nullptr;
  tCheckBox* constraints_[4] = {};
  tRadioButton* all_ = nullptr;
  tRadioButton* list_ = nullptr;
  tPushButton* select_ = nullptr;
  // The constraint boxes as last seen, kept for after the window has gone.
  bool chosen_[4] = {};
  tString sourceText_;
  tString targetText_;
};
