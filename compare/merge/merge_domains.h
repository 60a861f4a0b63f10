#pragma once
// The type hand-over of a domain that the merge adds to or changes in the other model: the
// target domain takes the source domain's base type, length and decimals, as far as the target's
// database system and its base types allow. Used by the domain merge of tModelCompare; headless.

class tDataModel;
class tDescriptor;
class tDomainDescr;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMergeRoutines;

// Gives `target` the type of `source`. `lookup` is the model whose domain lookup finds the base
// type the target has now (base types are program-wide, either model answers them). A length or
// decimals the target's present base type lets a domain choose is taken from the source first;
// then, with `sameDbms`, the source's base type is copied as it is and the length and decimals it
// lets a domain choose are the source's; otherwise the source's generic type is mapped to the
// target model's system (map_domain_type). False when no type was given.
bool set_domain_type(tDataModel* lookup, tDomainDescr* source, tDomainDescr* target, bool sameDbms);

// The cross-system part: the source's generic type of the source's system mapped to a base type
// of the target model's system. A length the mapping leaves open is the base type's own when
// that one is fixed, else the source's; decimals the mapping states give way to the base type's
// fixed decimals, decimals it leaves open are the source's where the base type lets them be chosen.
// The target's DBMS becomes its model's system. No base type for the mapping: the target keeps
// its type and false is returned.
bool map_domain_type(tDomainDescr* source, tDomainDescr* target);

// The merge of the compared domains: adds a domain to the model that lacks it, deletes one no
// field of its model uses any more, or copies a changed domain's name, type, length, decimals,
// rule and default. The driver hands it additions and changes in its first pass and deletions
// only after both passes, so that fields the entity merge moved away no longer hold a domain.
// Owner: the merge driver; compare, steps and log are borrowed and must outlive it.
class tDomainMerge {
 public:
  tDomainMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one compared domain by its status and action; an ignored one changes nothing.
  void Merge(tModelCompareObject* object);
  // Sets the driver's routines of its kinds to this merge (domain, domainDeletion).
  void Install(tMergeRoutines& routines);

 private:
  void Add(tModelCompareObject* object, bool toCurrent);
  void Delete(tModelCompareObject* object, bool fromCurrent);
  void Modify(tModelCompareObject* object);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
