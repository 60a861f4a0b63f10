#pragma once
// What every paste between models shares: the copy of an object's ordinary attributes from a
// record of one model into a record of the same dictionary table of another (or the same) model,
// steered by the meta dictionary's marks of each attribute and the target system's value lists,
// and the fitting of names to the target database system (trimmed, cut to a length in bytes that
// never splits a UTF-8 character, the system's forbidden characters replaced, reserved words
// avoided). The source model is only read; nothing is reported to the user.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;

// Copies the attributes of `source` into `record` (both records of the same dictionary table;
// `record` belongs to `target`). Only the object's own table is copied (the walk stops at the
// first component label "->"); NAME and PH_NAME never, TITLE only with `copyTitle`, DBMS only
// between models of the same system; attributes of CATEGORY "I" or "X" never, those of COMPARE
// "F" not with `comparableOnly`. Same system: the stored text as it is. Different systems: an
// attribute the target system lacks (its META_FIELD column "F") is left out; with CONVERT "S" or
// a blank CATEGORY the trimmed value, replaced by DEF_VALUE when the value list (the target's
// META_VALUES template, else VALUES) is not empty and holds no such value; CONVERT "D" writes
// DEF_VALUE; any other CONVERT leaves it out. What is left out keeps the record's value.
void copy_attributes(tDataModel* target, tDescriptor* source, tDescriptor* record, bool sameDbms,
                     bool copyTitle, bool comparableOnly);

// The name without blanks and tabs at both ends, every character of the system's NAME_RULE
// (the blank included) replaced by "_". A system the DBMS table lacks: only the trimming. The
// length in bytes does not change as long as the rule forbids only single-byte characters.
tTmpStr clean_dbms_name(tDataModel* model, const tStr& name, const tStr& dbms);

// The name cut to at most maxBytes bytes, never inside a UTF-8 character; maxBytes 0 or below:
// no cut.
tTmpStr cut_dbms_name(const tStr& name, int32_t maxBytes);

// The name a paste gives a new object of `target` before it makes it free in its set: trimmed;
// unless `noConversion`, cut to maxBytes (cut_dbms_name), cleaned for the target's system
// (clean_dbms_name) and, when it is then one of the active reserved words of the target's
// system, followed by the counter 0, 1, 2 ... (the name cut to leave room for it) until it is no
// reserved word. The caller then makes it unique with its set's UniqueDbmsName.
tTmpStr fit_dbms_name(tDataModel* target, const tStr& name, int32_t maxBytes, bool noConversion);

// The kinds of object whose names the target's system limits in length.
enum class tDbmsNameKind { kEntity, kField, kIndex };

// The longest name in bytes the model's system gives an object of the kind (fields and indexes
// without a length of their own take the entity-name length); 0 when the system sets none or the
// DBMS table lacks it.
int32_t dbms_name_length(tDataModel* model, tDbmsNameKind kind);

// The name a field paste fits a field's name to: fit_dbms_name with the target's field-name
// length. The field lookups that go by the fitted name use it too, so the two never drift apart.
tTmpStr fit_field_name(tDataModel* target, const tStr& name, bool noConversion);

// True when the two models' DBMS settings, trimmed, are equal (case-sensitive), or when they are
// one model.
bool same_dbms(tDataModel* target, tDataModel* source);

// A flag of the target model's system in the DBMS table (S_RULE, S_STORAGE, IND_U_TAB ...): true
// when it begins with "T"; false for a system the table lacks.
bool target_dbms_flag(tDataModel* target, const char* column);
