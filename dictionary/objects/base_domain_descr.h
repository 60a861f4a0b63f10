#pragma once
// tBaseDomainsDescr: the base types of every database system (the rows of category "0" of the
// program-wide domain table), read once into memory and looked up by identifier and by system;
// tTypeObj, the properties of one type, and tDbmsTypeObj, one system's set.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tDataModel;
class tDomainDescr;

// The type properties the program asks about a base type or domain. Flags are 0 or 1.
class tTypeObj : public tClassX {
 public:
  int32_t identifier = 0;
  uint8_t lenEditable = 0;
  uint8_t decEditable = 0;
  uint8_t indexable = 0;
  uint8_t lenEditAsBase = 1;  // the domain's EDIT_LEN equals its base type's (true for base types)
  uint8_t decEditAsBase = 1;
  tString type;
  tString name;     // D_NAME
  tString sqlName;  // S_NAME, upper-cased
  int32_t maxLen = 0;
  tString displayPattern;
  int32_t globType = 0;
  uint8_t canCount = 0;
  uint8_t subPart = 0;
};
using pTypeObj_tCollect = tCollectOf<tTypeObj>;

// Inserts the type before the first one of a larger identifier (equal ones after those there),
// so that the list stays in ascending identifier order.
void insert_type_sorted(pTypeObj_tCollect& list, tTypeObj* type);
// Binary search of a list in ascending identifier order; null when the id is not there.
tTypeObj* find_type_sorted(pTypeObj_tCollect& list, int32_t id);

// The base types of one database system with its ready-made choice lists ("%ld\t%s\t" entries)
// and its default type.
class tDbmsTypeObj : public tClassX {
 public:
  tString dbms;  // upper-cased
  tString activeList;
  tString indexableList;
  tString allList;
  int32_t defaultTypeId = 0;
  pTypeObj_tCollect types;  // in row order, counted
};
using pDbmsTypeObj_tCollect = tCollectOf<tDbmsTypeObj>;

// The base-type rows of DDDEFDOM (parent key "0", tag DDDOMCAT). The first construction in a
// program run builds the program-wide sorted type list and the per-system sets; they are shared
// by every model and never rebuilt (ReleaseProgramData drops them for tests). Holds its model by
// counted reference.
class tBaseDomainsDescr : public tDalvoTableDescr {
 public:
  explicit tBaseDomainsDescr(tDataModel* model);
  ~tBaseDomainsDescr() override;
  tBaseDomainsDescr(const tBaseDomainsDescr&) = delete;
  tBaseDomainsDescr& operator=(const tBaseDomainsDescr&) = delete;

  tDescriptor* GetItem(int32_t record) override;  // a new tDomainDescr over DDDEFDOM

  // By type identifier.
  static bool IsTypeLenEditable(int32_t id);
  static bool IsTypeDecEditable(int32_t id);
  static bool IsTypeIndexable(int32_t id);
  static bool CanTypeCount(int32_t id);
  static int32_t GetTypeMaxLen(int32_t id);
  // Whether an object of the type may hold the length and decimals: 0 when it may, else the
  // catalog text that says why not. A length is at least 1 where the (known) type has one, never
  // negative and at most the type's longest; decimals run from 0 to the length.
  // Without withLongest a length past the type's longest passes (the caller's system knows it).
  static uint32_t SizeRefusal(int32_t id, int32_t length, int32_t decimals, bool withLongest = true);
  static bool HasTypeSubPart(int32_t id);
  static tTmpStr GetTypeName(int32_t id);
  static tTmpStr GetTypeDisplay(int32_t id);
  static int32_t GetTypeGlobType(int32_t id);
  static tTypeObj* FindType(int32_t id);  // null for an unknown id

  // By database system.
  static tTmpStr GetActiveTypeList(const tStr& dbms);
  static tTmpStr GetIndexableTypeList(const tStr& dbms);
  static tTmpStr GetAllTypeList(const tStr& dbms);
  static int32_t GetDefaultTypeId(const tStr& dbms);
  static pTypeObj_tCollect* GetDbmsTypes(const tStr& dbms);
  static int32_t FindTypeBySqlName(const tStr& dbms, const tStr& sqlName);
  static int32_t FindTypeBySqlNameAndSize(const tStr& dbms, const tStr& sqlName, bool hasLength,
                                          bool hasDecimals);
  // The DDDEFDOM record of the system's first type of that name (new; the caller owns it).
  tDomainDescr* FindTypeByName(const tStr& dbms, const tStr& typeName);
  // The base type of the target system that the generic type of the source system maps to (the
  // DBMS definitions' type mapping), with the length and decimals the mapping fixes (-1 when it
  // fixes none); 0 when there is none.
  int32_t MapType(const tStr& sourceDbms, const tStr& genType, const tStr& targetDbms, int32_t& length,
                  int32_t& decimals);

  // Drops the program-wide lists so that the next construction builds them again (tests).
  static void ReleaseProgramData();

  tDataModel* GetModel() const { return model_; }

 private:
  void BuildProgramData();

  tDataModel* model_;  // counted reference
};
