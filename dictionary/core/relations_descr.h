#pragma once
// tRelationsDescr: the relationships of a model (table DDREL): all of them, or those of one
// parent entity, one child entity or one sub-category, with the passes run over such a set.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"

class tDataModel;

// replace_identifier (model/naming.h) over the parts of an SQL text that lie outside its quoted
// runs: string literals ('...') and quoted identifiers ("...", `...`), a doubled quote standing
// for itself inside its run, an unclosed run reaching to the end. A rename carried into join
// conditions, WHERE and HAVING clauses and column expressions so never rewrites a literal that
// happens to hold the old name. Same answer and result contract as replace_identifier.
bool replace_sql_identifier(tDataModel* model, const tStr& text, const tStr& oldName, const tStr& newName,
                            tString& result, int32_t mode);

// A set over DDREL. The parent form with entity 0 holds every relationship in identifier order
// (the form the model caches). The tag chosen by the constructor stays for the object's life
// (the tag lock); FindName lifts the lock only around its own seek. Holds its model by counted
// reference.
class tRelationsDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200020019;
  enum tBySubCat { kBySubCat };

  tRelationsDescr(tDataModel* model, int32_t parentEntityId);       // tag DDRELPID; 0: all, DDRELID
  tRelationsDescr(int32_t childEntityId, tDataModel* model);        // tag DDRELCID
  tRelationsDescr(tDataModel* model, int32_t subCatId, tBySubCat);  // tag DDRELSID
  ~tRelationsDescr() override;
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tRelationDescr; null below 0
  bool SelectTag(const tStr& tagName) override;   // false while the tag lock is set
  int32_t FindName(const tStr& name) override;    // the record of the exact name, or -1

  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);
  // Rewrites the entity's name where it qualifies a field ("NAME.", bracketed in a Jet model) in
  // the join conditions (SQL_JOIN) of the set's unnormalized relationships; literals stay.
  void RenameEntityInJoins(const tStr& oldName, const tStr& newName);
  void QueueKeyIndexes();
  void UpgradeForeignIndexes();
  void RematchDefaultForeignIndexes();
  void ConvertRiTemplateIds();
  void FixRiTemplates();

  tDataModel* GetModel() const { return model_; }

 private:
  tDataModel* model_;  // counted reference
  int32_t keyId_ = 0;  // the parent, child or sub-category the set was made for
  bool byParent_ = true;
};
