#pragma once
// tModelCompare: one comparison of the open model (the current model) with a second open model
// (the compared model), or with an archived copy of it. It owns the options of the comparison,
// decides once from both models' database systems which kinds can be compared at all (the
// gates), takes the user's choice of kinds and entities through its host and, on every build,
// compares the chosen kinds in a fixed order into its result list (compare/compare_object.h).
//
// Owner: the model agent that runs the compare command holds it (reference counted). The engine
// holds both models, its result list, its entity list and the merge's work lists; it borrows
// the diagram document and the host, which its creator keeps alive for the engine's life.
// Invariants: the gates never change after construction; the result list holds the result of
// the last build only; the kind choices, the stored choice and the entity list persist between
// builds, so a build without the dialog derives the same options as the one before it.
//
// Sources: model_compare.cpp (construction, Build, progress, cleanup); the per-kind comparisons
// live in compare_records.cpp (records, references, simple tables), entity_compare.cpp and
// member_compare.cpp (entities and their members) and object_compare.cpp (domains, user types,
// connections, procedures, views).

#include <cstdint>
#include <memory>

#include "compare/compare_object.h"
#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tCompareMarks;
class tDataModel;
class tDescriptor;
class tErd;
class tTableDescr;
class tCompareSelectHost;
struct tCompareSelection;

// Which kinds the two models' database systems let a comparison look at.
struct tModelCompareGates {
  bool storage = false;              // S_STORAGE "T" in both
  bool tableSpace = false;           // S_TABLESPA
  bool rule = false;                 // S_RULE
  bool procedure = false;            // S_PROCEDUR
  bool trigger = false;              // S_TRIGGER
  bool alternateKey = false;         // S_AK
  bool checkConstraint = false;      // M_CHECK
  bool sequence = false;             // S_SEQUENCE
  bool multipleTriggers = false;     // S_MTRIGGER
  bool currentObjectTypes = false;   // S_TYPE_OBJ of the current model's system alone
  bool comparedObjectTypes = false;  // S_TYPE_OBJ of the compared model's system alone
  bool userType = false;             // both of the two above
  bool triggerEvents = false;        // BA_TRIG the same letter in both (a blank reads as "F")
  bool domain = true;                // always
  bool sql = false;                  // both models are SQL models
  bool vfp = false;                  // both models are Visual FoxPro models
  bool container = false;            // "VFP_VIEWS" on and neither model Visual FoxPro, or both are
};

// The kinds the last selection chose (entities are always compared, over the entity list).
struct tModelCompareKinds {
  bool containers = false;
  bool connections = false;
  bool storages = false;
  bool tableSpaces = false;
  bool sequences = false;
  bool rules = false;
  bool defaults = false;
  bool domains = false;
  bool procedures = false;
  bool views = false;
  bool userTypes = false;
  bool modelAttributes = false;
};

// The merge's progress window as the engine sees it: the merge opens one (a text window of the
// program) and the engine closes it when it goes.
class tCompareMergeWindow : public tClassX {
 public:
  virtual void Close() = 0;
};

class tModelCompare : public tClassX {
 public:
  // The merge's deferred lists, 1-based positions for WorkList.
  enum tWorkList : int32_t {
    kWorkDomainDeletions = 1,
    kWorkUserTypeDeletions,
    kWorkElementChanges,
    kWorkKeyChanges,
    kWorkRelationships,
    kWorkIndexes,
    kWorkViews,
    kWorkListCount = kWorkViews
  };

  // Both models must be open; the diagram document and the host may be null (no host: no
  // selection dialog, the setting "VFP_VIEWS" reads as off).
  tModelCompare(tDataModel* current, tDataModel* compared, tErd* diagram, bool archive,
                tCompareSelectHost* host = nullptr);
  ~tModelCompare() override;
  tModelCompare(const tModelCompare&) = delete;
  tModelCompare& operator=(const tModelCompare&) = delete;

  // Closes the merge window, then the base cleanup.
  void Cleanup() override;
  // With ask, the selection through the host first (false, with an empty result list and
  // nothing else changed, when the user cancels or there is no host); without it, the choices
  // of the previous build. Then compares the chosen kinds. True unless cancelled.
  bool Build(bool ask);
  // Takes a selection as Build(true) does after the dialog (entities added to the entity list,
  // the stored choice, the kind choices through the gates).
  void TakeSelection(const tCompareSelection& selection);
  // When there is a merge window: closes it, releases it, the member becomes null.
  void CloseMergeWindow();

  // ---- Helpers of the builders.
  void SetDefaultAction(tModelCompareObject* object);
  void NewObject(tRef<tModelCompareObject>& holder);
  void NewEntity(tRef<tModelCompareEntity>& holder);
  void NewView(tRef<tModelCompareView>& holder);
  void NewUserType(tRef<tModelCompareDot>& holder);
  // Before a current-model object is compared: one step more, the progress window shows
  // "Comparing <kind> <name>" at the position reached.
  void StepProgress(const tStr& kindCaption, const tStr& name);

  // ---- Records, references and simple tables (compare_records.cpp).
  // Adds the differing fields of the two records as properties of the object in the holder,
  // creating a plain object into an empty holder at the first difference; true when any.
  bool CompareRecords(tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared);
  // Compares a reference field (I_...) by the NAMEs of the target records; true when it differs.
  bool CompareReference(tRef<tModelCompareObject>& holder, const tStr& fieldName, tDescriptor* current,
                        tDescriptor* compared, tTableDescr* currentTargets, tTableDescr* comparedTargets);
  // Pairs the records of one simple table of both models and lists the differences into results.
  void CompareTable(tTableDescr* current, tTableDescr* compared, const tStr& nameField,
                    const tStr& kindCaption, pModelCompareObject_tCollect* results);

  // ---- Entities and their members (entity_compare.cpp, member_compare.cpp).
  void CompareEntities(tNumList* entityIds);
  // The record number of the compared model's entity that pairs with the current entity; -1 when none.
  int32_t FindEntity(tDataModel* current, tDescriptor* currentEntity, tDataModel* compared);
  void CompareFields(tModelCompareEntity* entity);
  void CompareIndexes(tModelCompareEntity* entity);
  void CompareAlternateKeys(tModelCompareEntity* entity);
  void CompareRelationships(tModelCompareEntity* entity);
  void CompareConstraints(tModelCompareEntity* entity);
  void CompareTriggers(tModelCompareEntity* entity);

  // ---- Domains, user types, connections, procedures, views (object_compare.cpp).
  void CompareDomains();
  void CompareUserTypes();
  void CompareUserTypeElements(tRef<tModelCompareDot>& holder, tDescriptor* currentType,
                               tDescriptor* comparedType);
  void CompareConnections();
  void CompareProcedures();
  void CompareViews();
  void CompareViewFields(tRef<tModelCompareView>& holder, tDescriptor* currentView,
                         tDescriptor* comparedView);

  // ---- What the dialogs and the merge read and change.
  pModelCompareObject_tCollect* Results() const { return results_; }
  tDataModel* CurrentModel() const { return current_; }
  tDataModel* ComparedModel() const { return compared_; }
  tErd* Diagram() const { return diagram_; }
  const tString& CurrentName() const { return currentName_; }
  const tString& ComparedName() const { return comparedName_; }
  const tModelCompareGates& Gates() const { return gates_; }
  const tModelCompareKinds& Kinds() const { return kinds_; }
  bool ListCurrentOnly() const { return listCurrentOnly_; }
  bool ListComparedOnly() const { return listComparedOnly_; }
  bool MatchById() const { return matchById_; }
  bool SameDbms() const { return sameDbms_; }
  bool IsArchive() const { return archive_; }
  bool StoredChoice() const { return storedChoice_; }
  tNumList* EntityList() const { return entityList_; }
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  int32_t ProgressTotal() const { return progressTotal_; }
  double ProgressCount() const { return progressCount_; }
  tCompareMergeWindow* MergeWindow() const { return mergeWindow_; }
  void SetMergeWindow(tCompareMergeWindow* window);                // held; a previous one is released
  pModelCompareObject_tCollect* WorkList(int32_t position) const;  // 1..kWorkListCount, else null

 private:
  void ComputeGates();
  void DeriveOptions();
  void StartProgress();
  void CompareModelAttributes();

  pModelCompareObject_tCollect* results_ = nullptr;
  tDataModel* current_ = nullptr;   // held
  tDataModel* compared_ = nullptr;  // held
  tErd* diagram_ = nullptr;         // borrowed: handed to the selection only
  tCompareSelectHost* host_ = nullptr;
  tString currentName_;
  tString comparedName_;
  tModelCompareGates gates_;
  bool listCurrentOnly_ = true;
  bool listComparedOnly_ = true;
  bool matchById_ = false;
  bool sameDbms_ = false;
  bool archive_ = false;
  bool storedChoice_ = false;
  tModelCompareKinds kinds_;
  tNumList* entityList_ = nullptr;  // unique identifiers
  bool changed_ = false;
  int32_t progressTotal_ = 1;
  double progressCount_ = 0;
  tCompareMergeWindow* mergeWindow_ = nullptr;  // held
  pModelCompareObject_tCollect* workLists_[kWorkListCount] = {};
  std::unique_ptr<tCompareMarks>
      marks_;  // the meta dictionary's marks read in this build; empty between builds
};
