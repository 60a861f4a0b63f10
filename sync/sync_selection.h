#pragma once
// The saved choice of what a synchronisation or a model comparison takes part in, as the model's
// settings record keeps it (SYNC_SAVE, COMP_SAVE, ARCH_SAVE): a text of fields, each followed by
// "|" — first the count N, then N entity identifiers, then the flags of the boxes ("1" or "0"),
// numbers in decimal without blanks. Older models may hold fewer flags, or a count that claims
// more identifiers than the text has; reading is lenient, writing always gives the full layout.
//
// Writing keeps the text inside the width the settings field can hold: whole identifiers are
// dropped from the end of the list (and the count lowered) until it fits, so that an identifier
// is never cut into another one and the flags after the list survive.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;

// What a saved text holds. Invariant: ids are the identifier fields present (never more than the
// count said); flags the flag fields present after them, in order.
struct tSavedSelection {
  std::vector<int32_t> ids;
  std::vector<bool> flags;

  // The flag at that 0-based place after the identifiers; `absent` when the text lacks it.
  bool Flag(std::size_t index, bool absent = false) const {
    return index < flags.size() ? flags[index] : absent;
  }
  bool HasFlag(std::size_t index) const { return index < flags.size(); }
};

// The flags of SYNC_SAVE after the identifiers, in the order they are stored.
enum tSyncSaveFlag : std::size_t {
  kSyncSaveViews = 0,
  kSyncSaveTriggers,  // the remembered Triggers choice
  kSyncSaveProcedures,
  kSyncSaveDomains,
  kSyncSaveRules,
  kSyncSaveDefaults,
  kSyncSaveMissingObjects,   // tables, views and procedures the model lacks
  kSyncSaveMissingTriggers,  // the remembered choice for triggers of the chosen tables
  kSyncSaveForeignKeys,      // foreign keys of the chosen tables the model lacks
  kSyncSaveTableSpaces,
  kSyncSaveSequences,
  kSyncSaveCaseSensitive,
  kSyncSaveFlagCount
};

// Reads a saved text. With K separators in it: N from field 1, identifiers from fields 2 up to
// field min(N + 1, K), flags from field N + 2 up to field K (a field read as a number, non-zero
// meaning set). An empty text gives nothing at all.
tSavedSelection parse_saved_selection(const tStr& text);

// The text of identifiers and flags in the stored layout.
tString format_saved_selection(const std::vector<int32_t>& ids, const std::vector<bool>& flags);

// The text shortened to at most `capacity` bytes by dropping whole identifiers from the end of
// its list and lowering the count; the flags are kept. A text that fits is given back as it is;
// one that does not fit even without identifiers gives its form with none (the flags alone).
tString fit_saved_selection(const tStr& text, std::size_t capacity);

// The bytes the model's settings field can hold: its width for a plain text field, no bound
// (SIZE_MAX) for a memo field, 0 when the settings table lacks the field.
std::size_t saved_selection_capacity(tDataModel* model, const char* field);

// Writes the text, fitted to the field, into the model's settings when it differs from the
// stored value; true when it wrote.
bool store_saved_selection(tDataModel* model, const char* field, const tStr& text);
