#pragma once
// The dialogs of other subsystems that the runs of the container builder and the data-integrity
// check open, as narrow installable interfaces: the subsystem that builds a dialog installs its
// window here, a test installs a scripted answer. Nothing installed: the dialog counts as
// cancelled.

#include <cstdint>
#include <string>
#include <vector>

class tDataModel;
class tErd;
class tNumList;

// The table pick list: the table names offered (those whose entity is already in the model are
// marked "In Model" by the dialog); the chosen names in the order chosen. False on Cancel.
class tTablePickList {
 public:
  virtual ~tTablePickList() = default;
  virtual bool Run(tDataModel* model, const std::vector<std::string>& names, const std::string& linkConnect,
                   std::vector<std::string>& chosen) = 0;
};

// The two dialogs of the container synchronisation.
class tDbcSyncDialogs {
 public:
  // How the synchronisation dialog was closed.
  static constexpr int32_t kClosed = 0;
  static constexpr int32_t kSynchronize = 1;
  static constexpr int32_t kCheckAgain = 2;

  virtual ~tDbcSyncDialogs() = default;
  // "Select Database Objects to Synchronize": false for Cancel.
  virtual bool SelectObjects(tDataModel* model, tErd* diagram) = 0;
  // "Synchronize Databases with Model", given the tables' changed flags of the check's hand-over.
  virtual int32_t Synchronize(tDataModel* model, tErd* diagram, const tNumList& changedFlags) = 0;
};

// The options and results dialogs of the data-integrity check. Both live from the first call to
// Release; Options and Results give the dialog's result (2: its "Check..." or "Check Again..."
// button), RunCheck whether the check has results to show.
class tDataCheckDialogs {
 public:
  static constexpr int32_t kCheck = 2;

  virtual ~tDataCheckDialogs() = default;
  virtual int32_t Options(tDataModel* model) = 0;
  virtual bool RunCheck(tDataModel* model) = 0;
  virtual int32_t Results(tDataModel* model) = 0;
  virtual void Release() = 0;
};

// The installed dialogs (none: null). Not owned.
struct tOutsideRunDialogs {
  tTablePickList* tablePick = nullptr;
  tDbcSyncDialogs* dbcSync = nullptr;
  tDataCheckDialogs* dataCheck = nullptr;
};
tOutsideRunDialogs& outside_run_dialogs();
