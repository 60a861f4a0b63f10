#pragma once
// tDbcCheckSelection: what the container check's selection decides without windows. Per database
// container of a Visual FoxPro model (and the free-tables pseudo container, always last) it keeps
// the row state the selection dialog shows: the container's id, how many of its objects are
// picked (their own CHECK_VFP 'T'), whether it has objects at all and how the diagram serves it.
// It writes the choice letters and flags into DDDBC at once, offers and stores the object picks,
// and prepares the model for the check (locations, the empty choice, the integrity check, the
// marks from the diagram, the stored SQL of the views taking part, the RI code).
//
// Owner: the selection dialog, for one run. Holds the model by counted reference. The diagram is
// given as a plain list of its entity and view boxes, so the rules need no diagram library.
// Invariant: rows_[r - 1] describes list row r; the letters, flags and picks written stay in the
// model whatever ends the dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tDbcDescr;
class tDescriptor;
class tEntityDescr;

// A box of the diagram: the kind of its object key (tObjKey::kEntity or tObjKey::kView), the
// object's IDENTIFIER and whether the diagram shows it selected.
struct tDbcDiagramBox {
  int32_t keyKind = 0;
  int32_t number = 0;
  bool selected = false;
};
using tDbcDiagramBoxes = std::vector<tDbcDiagramBox>;

// The state of one row of the selection.
struct tDbcCheckRow {
  int32_t dbcId = 0;        // IDENTIFIER of the row's container
  int32_t listed = 0;       // its objects whose own CHECK_VFP is 'T'
  bool hasObjects = false;  // at least one object belongs to it
  int32_t diagramCode = 0;  // 0: no box of its objects on the diagram; else 1 + the selected ones
};

// The "Object Count" text of a container with the letter; row null when the container is not a
// row yet (no counts known).
tString dbc_object_count_text(char letter, const tDbcCheckRow* row);
// The letter a container opens with: 'S' with nothing selected becomes 'L', 'D' with no box 'A'.
char dbc_fallback_letter(char letter, int32_t diagramCode);
// Whether the check wants the container (its stored procedures or comments, or some objects).
bool dbc_check_wanted(bool freeTables, bool checkSp, bool checkCm, char letter, const tDbcCheckRow& row);

// One object the picker offers.
struct tDbcPickEntry {
  static constexpr int32_t kEntity = 1;
  static constexpr int32_t kView = 12;
  static constexpr int32_t kConnection = 100;
  int32_t kind = 0;
  int32_t id = 0;
  std::string name;       // as shown: a table's title, "V_NAME (V)", "CON_NAME (C)"
  bool selected = false;  // its CHECK_VFP is 'T'
  int32_t position = 0;   // 1, 2, 3 ... in the order of offering
};

// How the OK of the selection ended.
enum class tDbcPrepareOutcome {
  kReady,               // the model is prepared: the check may run
  kFreeTablesLocation,  // "Free Tables location cannot be empty"
  kDbcLocation,         // "Dbc %s Location cannot be empty" (the name in failedName)
  kNothingWanted,       // "No objects were selected for synchronizing"
  kIntegrityRefused,    // the integrity check said not to go on
};
struct tDbcPrepareResult {
  tDbcPrepareOutcome outcome = tDbcPrepareOutcome::kReady;
  tString failedName;  // the container NAME of kDbcLocation
};

class tDbcCheckSelection {
 public:
  tDbcCheckSelection(tDataModel* model, tDbcDiagramBoxes boxes);
  ~tDbcCheckSelection();
  tDbcCheckSelection(const tDbcCheckSelection&) = delete;
  tDbcCheckSelection& operator=(const tDbcCheckSelection&) = delete;

  // Reads the containers into rows (free tables last), counts their objects and the diagram's
  // boxes and applies the letter fall-back (written at once).
  void Load();

  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  // Row 1..RowCount; an empty row outside.
  const tDbcCheckRow& Row(int32_t row) const;
  int32_t DefaultDbcId() const { return defaultId_; }
  int32_t ViewsDbcId() const { return viewsId_; }
  // The container of a row (new, or null for row 0 and rows outside).
  tDbcDescr* GetDbcAt(int32_t row);
  // NAME, a tab, the "Object Count" text; row 0 when the container is not a row yet.
  tString GetRowText(tDbcDescr* dbc, int32_t row);
  // The text of a row as it stands.
  tString RowText(int32_t row);
  // The boxes of the container's entities and views; only selected ones with the flag.
  int32_t CountDiagramObjects(tDbcDescr* dbc, bool selectedOnly);
  // The row of a container id; 0 when it is none.
  int32_t RowOfDbc(int32_t dbcId) const;

  char Letter(int32_t row);
  bool IsFreeTables(int32_t row);
  bool IsCheckSp(int32_t row);
  bool IsCheckCm(int32_t row);
  // Write CHECK_VFP / CHECK_SP / CHECK_CM when the value differs; true when written.
  bool SetLetter(int32_t row, char letter);
  bool SetCheckSp(int32_t row, bool on);
  bool SetCheckCm(int32_t row, bool on);

  // The objects of a row's container the picker offers, in the order of offering.
  std::vector<tDbcPickEntry> PickEntries(int32_t row);
  // Stores the picker's outcome: the selected entries' objects get CHECK_VFP 'T', the available
  // ones that were 'T' get 'F'; the row's listed count becomes the number of selected entries.
  void ApplyPick(int32_t row, const std::vector<tDbcPickEntry>& selected,
                 const std::vector<tDbcPickEntry>& available);

  // The OK: validation, the integrity check (through the model's agent), the marks from the
  // diagram, the views' SQL and the RI code. Nothing of the marks, SQL or code is written when it
  // does not end kReady.
  tDbcPrepareResult Prepare();
  // The parts of Prepare, for its tests.
  tDbcPrepareResult Validate(std::vector<int32_t>& riDbcIds, std::vector<tString>& riFiles);
  void MarkFromDiagram();
  void UpdateViewSql();

 private:
  // The container an entity belongs to (0: none): a VFP table its I_DBC or the default
  // container, a FoxPro table the free-tables one; an attached table none.
  int32_t EntityDbc(tEntityDescr* entity);
  // A view's or connection's: its I_DBC or the views container.
  int32_t ViewDbc(tDescriptor* viewOrConnection);
  const tDbcDiagramBox* FindBox(int32_t keyKind, int32_t number) const;

  tDataModel* model_;  // counted
  tDbcDiagramBoxes boxes_;
  std::vector<tDbcCheckRow> rows_;
  int32_t defaultId_ = 0;
  int32_t viewsId_ = 0;
  int32_t freeTablesId_ = 0;
};
