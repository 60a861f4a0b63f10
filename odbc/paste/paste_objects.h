#pragma once
// The references of a pasted field, entity, index or alternate key to the named objects beside
// it in its model (a user domain, a rule or a default, a sequence, a storage or a table space),
// carried from one model into another by name: the object of the same name in the target is
// used as it is, or a copy of the source object is made there under a name fitted to the target
// system and free in its set. A domain, rule or default made by an earlier paste under a fitted
// (cut or cleaned) name is found again by that name when it holds the source object's definition
// (generic type, length and decimals; code), so the fields of one domain share one copy. Within
// one model the references stay as the attribute copy carried them and these functions are not
// called. Nothing is reported to the user.

#include <cstdint>

class tDataModel;
class tDescriptor;
class tTableDescr;

// Gives the new field of `target` the domain of the source domain's name (D_NAME), making the
// domain when the target lacks it: its attributes, DBMS and GEN_TYPE, its type refreshed from
// its base type (`noConversion`) or converted to the target system (the target's default type
// when the system has none of that generic type), and its default and rule
// (`rules`: the target's S_RULE) carried as by paste_check_ref. Then I_TYPE, TYPE and I_DOMAIN of
// the field are the domain's, LEN and DEC too unless the domain lets fields set their own.
void paste_domain(tDataModel* target, tDescriptor* sourceDomain, tDescriptor* newField, bool noConversion,
                  tDataModel* source, bool rules);

// Carries the rule or default reference `field` (I_RULE, I_DEFAULT) of `sourceObject` (a record
// of `source`) into `targetObject` (a record of `target`): a source reference below 1 leaves the
// target's field alone; `enabled` false, or an object the source lacks, writes 0; else the
// object of `targetSet` (the target's rules or defaults) of the source object's name (or of its
// fitted name with the same code), made from the source object when there is none, and its
// IDENTIFIER is written. When no object can be
// found or made, 0 is written: the source model's identifier means nothing in the target.
void paste_check_ref(tDataModel* target, tDescriptor* sourceObject, tDescriptor* targetObject,
                     const char* field, tTableDescr* targetSet, tDataModel* source, bool noConversion,
                     bool enabled);

// The same for a field's sequence (I_SEQUENCE) with the target's sequences, found by the source's
// name only; `enabled`: the target's S_SEQUENCE.
void paste_sequence_ref(tDataModel* target, tDescriptor* sourceField, tDescriptor* newField,
                        tDataModel* source, bool noConversion, bool enabled);

// The same for a storage (I_STORAGE, with the target's storages) or a table space (I_TSPACE,
// with the target's table spaces) of an entity, index or alternate key; `enabled`: the target's
// S_STORAGE, resp. S_TABLESPA.
void paste_tsp_ref(tDataModel* target, tDescriptor* sourceObject, tDescriptor* targetObject,
                   const char* field, tTableDescr* targetSet, tDataModel* source, bool noConversion,
                   bool enabled);
