#pragma once
// tDomainDescr and tDomainsDescr: the model's domains (DDDOM) and the rows of the program-wide
// domain table (DDDEFDOM), with the cache of their type properties, the conversion of a domain to
// another database system, the hand-over of its fields before deletion and the exchange with the
// global domains.

#include <cstdint>
#include <functional>

#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "foundation/record_descr.h"

class tDataModel;
class tStringList;
class tTableDescr;

// Domain identifiers above this belong to the base types of the program-wide table.
inline constexpr int32_t BASE_TYPE_ID_LIMIT = 89999;

inline bool is_base_type_id(int32_t id) {
  return id > BASE_TYPE_ID_LIMIT;
}

// The choice of an alternate domain before a domain is deleted: offered the names (each with its
// identifier, in offer order), answers true (OK) with the 1-based position of the chosen one, or
// false (Cancel). Installed by the dialogs layer, or by a test; none installed answers Cancel.
using tAlternateDomainChooser = std::function<bool(const tStringList& names, int32_t& chosen)>;
tAlternateDomainChooser set_alternate_domain_chooser(tAlternateDomainChooser chooser);

// The write lock of the program-wide domain table (DDDEFDOM) as every writer of the global
// domains takes it: up to kGlobalDomainsLockTries tries, kGlobalDomainsLockPause seconds apart,
// on a descriptor over that table. A lock that another copy of the program keeps is said with a
// warning that names the table; false then. The caller unlocks after its write.
inline constexpr float kGlobalDomainsLockPause = 0.25f;
inline constexpr int32_t kGlobalDomainsLockTries = 15;
bool lock_global_domains(tTableDescr* global);

// DISP_TYPE-style pattern with its successive "%d" replaced by the length and then the
// decimals; any other "%" stays as written (the pattern is data, never a printf format).
tTmpStr format_type_pattern(const tStr& pattern, int32_t length, int32_t decimals);

// One row of DDDOM (constructor (model, record)) or of DDDEFDOM (constructor (record, model)).
// Holds its model by counted reference. Getters trim; DBMS, TYPE, S_NAME and PH_NAME are
// upper-cased; a logical is true only for "T" (ACTIVE: unless "F").
class tDomainDescr : public tRecordDescr {
 public:
  static constexpr int32_t kClassId = 200020047;

  tDomainDescr(tDataModel* model, int32_t record);  // a model domain
  tDomainDescr(int32_t record, tDataModel* model);  // a row of the program-wide table
  ~tDomainDescr() override;
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t field) override;  // the meta record of DDDOM field n
  bool PutField(const tStr& text, int32_t field) override;

  tTmpStr GetDbms();
  tTmpStr GetName();
  tTmpStr GetPhysicalName();
  tTmpStr GetSqlName();
  int32_t GetIdentifier();
  int32_t GetTypeId();
  tTmpStr GetType();
  int32_t GetFkType();
  int32_t GetLen();
  int32_t GetDec();
  int32_t GetMaxLen();
  int32_t GetGlobType();
  tTmpStr GetOwner();
  tTmpStr GetCategory();
  bool IsLenEditable();
  bool IsDecEditable();
  bool IsIndexable();
  bool CanCount();
  bool HasSubPart();
  bool IsActive();
  bool IsDefaultType();
  bool IsBaseType();
  tTmpStr GetGenType();
  tTmpStr GetDisplayPattern();

  bool ConvertToDbms(const tStr& targetDbms);
  bool CopyTypeFrom(int32_t domainId);
  int32_t FindInGlobalDomains();
  bool ReassignFields();
  bool DeleteFromGlobalDomains();

  tDataModel* GetModel() const { return model_; }
  bool IsProgramWide() const { return programWide_; }

 private:
  tTmpStr Text(const char* name);
  int32_t Number(const char* name);
  char Letter(const char* name);

  tDataModel* model_;  // counted reference
  bool programWide_;
};

// The model's domains: all rows of DDDOM in name order (tag DDDOMNAM); Append writes the
// category as the parent key. Holds its model by counted reference, two cached id/name lists and
// the type objects of its domains in ascending identifier order, all rebuilt on demand after a
// change cleared them. Ids above BASE_TYPE_ID_LIMIT are answered by the base types.
class tDomainsDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020048;

  tDomainsDescr(tDataModel* model, int32_t category);
  ~tDomainsDescr() override;
  tDomainsDescr(const tDomainsDescr&) = delete;
  tDomainsDescr& operator=(const tDomainsDescr&) = delete;
  int32_t ClassId() const override { return kClassId; }

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;  // -1 on failure or when the domain counter is exhausted
  tDescriptor* GetItem(int32_t record) override;
  int32_t FindName(const tStr& name) override;
  // The record of the domain with that IDENTIFIER (sought on the identifier tag, the set's own
  // tag kept), -1 when none.
  int32_t FindId(int32_t identifier) override;
  virtual tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);

  const tString& GetIdNameList();
  const tString& GetIndexableIdNameList();

  bool IsDomainLenEditable(int32_t id);
  bool IsDomainDecEditable(int32_t id);
  bool IsDomainIndexable(int32_t id);
  int32_t GetDomainMaxLen(int32_t id);
  tTmpStr GetDomainName(int32_t id);
  bool IsLenEditAsBase(int32_t id);
  bool IsDecEditAsBase(int32_t id);

  tTypeObj* FindCached(int32_t id);
  void ClearCache();
  void RebuildCache();

  int32_t ImportGlobalDomain(tDomainDescr* globalDomain);
  bool ImportGlobalDomains();

  // The DDDOM attribute names a field takes over from its domain (program-wide, built once).
  static const tStringList& GetInheritedAttributes();

  tDataModel* GetModel() const { return model_; }

 private:
  tBaseDomainsDescr* BaseTypes();

  tDataModel* model_;  // counted reference
  tString idNameList_;
  tString indexableIdNameList_;
  pTypeObj_tCollect types_;  // ascending identifiers
  bool cacheBuilt_ = false;
};
