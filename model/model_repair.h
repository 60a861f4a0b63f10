#pragma once
// tModelRepair: checks and mends the dictionary tables of a model that is not open, working on
// the tables of the model folder itself; tRepairProgress: where a run shows its progress.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModelList;
class tMetaDict;
class tMetaReport;
class tRecordDescr;
class tTableDescr;

// The progress window of a repair run. Until the application's progress dialog exists, a run
// reports through this seam; the default does nothing.
// Owner: the caller of tModelRepair::SetProgress, which keeps it alive during the run.
class tRepairProgress {
 public:
  virtual ~tRepairProgress() = default;
  virtual void Show(const tStr& caption) { (void)caption; }  // created, centred and shown
  virtual void SetMessage(const tStr& text) { (void)text; }
  virtual void SetPercent(int32_t percent) { (void)percent; }  // clamped to 0..100 by the window
  virtual void Hide() {}                                       // hidden and destroyed
};

// One repair run over one model folder: identifier counters, duplicate identifiers, the
// references of every object table, then packing. Findings are report lines; when fixing, each
// is mended and followed by "Fixed...".
// Owner: its maker (the models-list agent), which runs it once and releases it.
// Invariants: outside Run only the strings and the report pointer are held; during Run the open
// tables, DDDEFDOM and the settings record are counted references given back before Run returns.
class tModelRepair : public tClassX {
 public:
  // The 28 tables a run opens: the first 21 are required, the rest optional.
  enum tTable : int32_t {
    kGlb,
    kEnt,
    kFld,
    kIdx,
    kIbr,
    kRel,
    kFk,
    kAk,
    kChk,
    kCnt,
    kCod,
    kCon,
    kDom,
    kObj,
    kPth,
    kPrc,
    kSub,
    kTrg,
    kTsp,
    kVew,
    kVel,
    kDbc,
    kOtp,
    kOtl,
    kSeq,
    kPdm,
    kPtq,
    kPfl,
    kTableCount
  };
  static constexpr int32_t kRequiredCount = 21;
  static const char* TableName(int32_t table);

  // log receives the report lines (null: the messages-window seam); not counted.
  tModelRepair(const tStr& name, const tStr& folder, tMetaReport* log);
  ~tModelRepair() override;
  tModelRepair(const tModelRepair&) = delete;
  tModelRepair& operator=(const tModelRepair&) = delete;

  void SetProgress(tRepairProgress* progress) { progress_ = progress; }
  // One run; true when it went through (whatever it found), false when it could not start. The
  // run holds the model's lock in the catalog of models whether or not lock asks for it: a lock
  // the caller holds is kept, one taken by the run is given back; a model locked by another copy
  // is refused.
  // A run that fixes works on the model folder after copying its tables aside: a failure or a
  // crash part-way puts them back (the next run or open of the model does it after a crash), and
  // the copy of a run that mended something stays until Undo or Keep.
  bool Run(bool fix, bool lock);
  // After a run that mended something: puts the model's tables back as they were before it, or
  // keeps the repairs and drops the copy. Undo is refused (with a message) while the model is
  // open or locked by another copy.
  bool Undo();
  void Keep();
  bool FixedSomething() const { return fixes_ > 0; }
  // A repair of the folder that a crash cut short is undone; true when there was one.
  static bool PutBackInterrupted(const tStr& folder);
  // Raises every identifier counter of the folder's settings record that is not above the
  // identifiers its table uses (the tables of a working copy carry identifiers its settings
  // record does not count yet). False when the settings record could not be read or written.
  static bool RaiseCounters(const tStr& folder);

  // Operations of the passes.
  bool HasKey(tTableDescr* table, const tStr& tagName, int32_t number);
  bool CheckReference(tRecordDescr& record, const tStr& field, const tStr& name, tTableDescr* target,
                      const tStr& tagName, uint32_t message);
  // True when the owner is missing (the record is deleted when fixing).
  bool CheckOwner(tRecordDescr& record, const tStr& field, const tStr& name, tTableDescr* target,
                  const tStr& tagName, tTableDescr* own, uint32_t message);
  int32_t DefaultTypeId();
  int32_t FindAncestorField(int32_t field);

  const tString& Folder() const { return folder_; }

  // Field access by name: 0 or "" (trimmed) when the field is missing.
  static int32_t ReadLong(tRecordDescr& record, const char* field);
  static tString ReadText(tRecordDescr& record, const char* field, bool trimmed = true);
  static void WriteText(tRecordDescr& record, const char* field, const tStr& text);
  static void WriteLong(tRecordDescr& record, const char* field, int32_t value);

 private:
  // told: the user was already told why the table named in failed stayed closed.
  bool OpenTables(tString& failed, bool& told);
  // A table the engine refused: names its damage and, when fixing and the user agrees, mends
  // its files. True when the table can be opened again.
  bool OfferSalvage(const char* tableName, bool& told);
  // Builds the table's index from the meta dictionary's tags when it lacks one, and says so.
  void RebuildTags(tTableDescr* table, const char* name, tMetaDict* meta);
  bool TablesReadWhole();
  // The model's lock for the run: the caller's, or one taken here; false (with the message) when
  // the model is open here or held by another copy.
  bool TakeLock(tDataModelList* list, bool& heldByCaller);
  // Puts the copy taken before the run back; false (with the message) when it could not.
  bool PutBack();
  void CheckCounters();
  void CheckCounter(tTableDescr* table, uint32_t label, const char* counter);
  void CheckDuplicateIds();
  void CheckDuplicateIdsOf(tTableDescr* table, uint32_t plural, uint32_t singular);
  void PackTables();
  void CloseTables();
  bool OpenDefaultDomains();

  // The passes, in the order of a run.
  void CheckFields();
  void CheckSubCategories();
  void CheckRelations();
  void CheckIndexes();
  void CheckIndexMembers();
  void CheckSubCategoriesWithoutRelation();
  void CheckAlternateKeys();
  void CheckForeignKeys();
  void CheckConstraints();
  void CheckDomains();
  void CheckProcedures();
  void CheckTriggers();
  void CheckViews();
  void CheckViewElements();
  void CheckDelphiTables();
  void CheckDelphiFields();
  void CheckConnections();
  void CheckUserTypes();
  void CheckTypeElements();
  void CheckEntities();

  // Report lines and progress.
  void Line(const tStr& text);
  void Finding(uint32_t message, int32_t value, const tStr& name);
  void Fixed(bool emptyLine = true);
  void Progress(uint32_t label, const tStr& name, int32_t record, tTableDescr* table);
  // A reference that may be replaced by the default type (user-defined types of fields, types
  // and type elements).
  void ReplaceTypeReference(tRecordDescr& record, const char* field, int32_t value, const tStr& name,
                            uint32_t message);

  tString name_;
  tString folder_;      // ends in "\"
  tString lineFormat_;  // "Checking %s %s"
  bool fix_ = true;
  tRepairProgress* progress_ = nullptr;  // not counted
  tMetaReport* log_ = nullptr;           // not counted
  tTableDescr* tables_[kTableCount] = {};
  tTableDescr* defaultDomains_ = nullptr;
  tRecordDescr* settings_ = nullptr;
  tString dbms_;
  int32_t defaultTypeId_ = 0;
  int32_t fixes_ = 0;  // "Fixed..." lines of the run
};
