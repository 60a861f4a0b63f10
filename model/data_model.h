#pragma once
// tDataModel: one open model, so far with the members the dictionary file set, the settings
// record, the identifier counters and the dictionary descriptor bases use. Creating, opening,
// committing and closing a model, and its descriptor cache, complete it later.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataDict;
class tDbmsesDescr;
class tDataModelAgent;
class tGlobalsDescr;

// The identifier kinds of a model, in counter order; the kind's number is its position.
enum IdKind : int32_t {
  ID_ENT = 0,
  ID_REL,
  ID_SUB,
  ID_FLD,
  ID_IDX,
  ID_IFLD,
  ID_ENTV,
  ID_VFLD,
  ID_DOM,
  ID_COD,
  ID_CON,
  ID_TEMPL,
  ID_OBJ,
  ID_CHECK,
  ID_AK,
  ID_TRG,
  ID_PRC,
  ID_TSP,
  ID_CNT,
  ID_DELDM,
  ID_DELTQ,
  ID_DELFL,
  ID_DBC,
  ID_DOTYP,
  ID_DOTYL,
  ID_SEQ,
  ID_KIND_COUNT
};

// The DDGLB field that holds the counter of a kind ("" outside the range).
const char* id_counter_field(int32_t kind);
// The base value of a kind: 100 x (kind + 1).
inline int32_t id_counter_base(int32_t kind) {
  return 100 * (kind + 1);
}

// Changes rebuild index members and key expressions at once; ONLINE is not consulted.
inline bool is_online_mode() {
  return true;
}

// One open model. Reference counted; owned by its agent (tDataModelAgent), which the model
// reaches through a plain pointer. Holds its dictionary file set and the cached settings
// snapshot by counted reference. Invariant: each counter holds the next identifier of its kind.
class tDataModel : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040002;

  tDataModel(const tStr& name, tDataDict* dict, tDataModelAgent* agent);
  ~tDataModel() override;
  tDataModel(const tDataModel&) = delete;
  tDataModel& operator=(const tDataModel&) = delete;
  int32_t ClassId() const override { return kClassId; }

  const tString& GetName() const { return name_; }
  tDataDict* GetDataDict() const { return dict_; }
  tDataModelAgent* GetAgent() const { return agent_; }

  // The settings snapshot, made on first use and kept until ReleaseDescriptors (returned without
  // a reference for the caller). Null when the model has no open DDGLB.
  tGlobalsDescr* GetGlobalsDescr();
  // The DBMS definitions over the program-wide DDDBMS, cached like the settings snapshot; null
  // while DDDBMS is not open.
  tDbmsesDescr* GetDbmsesDescr();
  // Drops the cached descriptors; the settings snapshot is written back when it changed. The
  // cached descriptors hold the model, so the model's close must run this before the last
  // reference goes.
  void ReleaseDescriptors();

  // Identifier counters.
  int32_t NewId(int32_t kind);
  int32_t PeekId(int32_t kind) const;
  void LoadIdCounters();
  void SaveIdCounters();
  void ResetIdCounters();

  // Settings accessors of the settings record.
  bool IsNumBased();
  void SetOnline(bool on);
  bool IsPrimaryIndexOn();
  void SetPrimaryIndex(bool on);
  bool IsForeignIndexOn();
  tTmpStr GetFieldNameTemplate();
  // The application's field-name template (settings key "FIELD_NAME_TEMPLATE"), which the
  // application start hands over.
  static void SetApplicationFieldNameTemplate(const tStr& text);

  // The changed flag the descriptors set by their inserts and deletes.
  bool IsChanged() const { return changed_; }
  void SetChanged() { changed_ = true; }
  void ClearChanged() { changed_ = false; }

  // Switches the descriptors read and write (set as the model object is made).
  bool fieldMatchingAllowed = false;
  bool askForeignIndex = true;
  bool offerForeignIndex = false;
  bool immediateIndexUpkeep = true;

 private:
  bool SettingIs(const char* field, char letter);
  void PutSetting(const char* field, bool on);

  tString name_;
  tDataDict* dict_ = nullptr;              // counted reference
  tDataModelAgent* agent_ = nullptr;       // the owner; not counted
  tGlobalsDescr* globalsDescr_ = nullptr;  // counted reference, null until first asked for
  tDbmsesDescr* dbmsesDescr_ = nullptr;    // counted reference, null until first asked for
  int32_t idCounters_[ID_KIND_COUNT] = {};
  bool changed_ = false;
};
