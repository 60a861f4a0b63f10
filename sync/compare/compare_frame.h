#pragma once
// What every per-kind comparison of a synchronisation pass shares beside the tDataModel services
// of the frame (IsCaseSensitive, NamesDiffer, RunCompareTemplate, CompareAttributes, CompareOwner,
// IsDomainAttribute ...): the template engine prepared for a comparison, and the way two values
// of an attribute are judged different.

#include "foundation/string.h"

class tDataModel;
class tTemplateEngine;

// The template engine made ready for one comparison: the model's output goes to "##^##" and the
// engine's start script runs for the model, at once or, when lazy, at the first Prepare. With
// clearAtEnd the clear script runs when the object goes, if the start script was tried (also
// when it failed, as the engine expects).
// Owner: the comparison, for its own scope. The engine is the program's, never owned.
class tCompareEngine {
 public:
  tCompareEngine(tDataModel* model, bool clearAtEnd, bool lazy = false);
  ~tCompareEngine();
  tCompareEngine(const tCompareEngine&) = delete;
  tCompareEngine& operator=(const tCompareEngine&) = delete;

  void Prepare();                                      // runs the start script unless it ran
  tTemplateEngine* Engine() const { return engine_; }  // null when none is installed
  bool IsReady() const { return ready_; }              // installed and started

 private:
  tDataModel* model_;
  tTemplateEngine* engine_;
  bool ready_ = false;
  bool started_ = false;  // the start script was tried
  bool clearAtEnd_;
};

// A text read as a floating-point number the way the comparisons read attribute values: the
// longest number at its start, independent of the locale; 0 when it starts with no number.
double compare_number(const tStr& text);

// Whether two attribute values differ: as numbers for the meta types "N" and "F", in normalised
// SQL form (letter case kept) when `normalised`, else upper-cased.
bool attribute_values_differ(const tStr& metaType, bool normalised, const tStr& modelValue,
                             const tStr& databaseValue);

// The native name of a base type or user domain as a catalog reports it: the S_NAME of the base
// type the identifier names (a domain's I_TYPE), else that D_NAME before its size part; "" for an
// identifier that names nothing. A domain's TYPE holds only the generic letter of its type.
tTmpStr base_type_native_name(tDataModel* model, int32_t typeId);
