#pragma once
// The import of a catalog table into an entity of the model: the entity found (by name, or by
// connection and source table for attached tables) or made, its attributes, one field per column
// with its type mapped to a type of the model, and the fields the database no longer has.
// Nothing is committed; reports go into the messages window of the ODBC host.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tEntityDescr;
class tFieldDescr;
class tOdbcColList;
class tOdbcColumn;
class tOdbcTable;
class tOdbcTypeList;

// What the import of one table is told, as the reverse engineering run hands it over.
struct tEntityImportArgs {
  tString importDbms;  // the DBMS whose base types the model uses
  tString sourceDbms;  // the DBMS of the database read; empty when it is the import DBMS
  tString connection;  // the link connect string (never a password in it)
  tString userId;
  bool attach = false;              // attached tables keep their link and are matched by it
  tOdbcTypeList* types = nullptr;   // the driver's types; may be null
  tOdbcColList* domains = nullptr;  // the catalog's domains; may be null
};

// The entity of the table (tableName as the catalog gives it, possibly "owner.name"), made when
// missing, with its fields; its IDENTIFIER, 0 when a new entity could not be stored.
int32_t import_entity(tDataModel* model, const tStr& tableName, tOdbcTable* table, tOdbcColList* columns,
                      const tEntityImportArgs& args);

// The new identifiers the import of the table would take: the entity when the model has none for
// it yet, and one field for each column its entity lacks.
struct tImportNeeds {
  int32_t entities = 0;
  int32_t fields = 0;
};
tImportNeeds import_entity_needs(tDataModel* model, const tStr& tableName, tOdbcColList* columns,
                                 const tEntityImportArgs& args);
// The same for the import into that entity (null: a new one), as import_entity_fields takes it.
tImportNeeds import_entity_needs(tDataModel* model, tEntityDescr* entity, tOdbcColList* columns);

// The table's attributes and columns written into an existing entity; its IDENTIFIER.
int32_t import_entity_fields(tDataModel* model, tEntityDescr* entity, const tStr& entityName,
                             tOdbcTable* table, tOdbcColList* columns, const tEntityImportArgs& args);

// The type choice of one table's columns: which DBMS's types are looked up, and whether they are
// carried over to the import DBMS afterwards.
class tColumnTypeMapper {
 public:
  tColumnTypeMapper(tDataModel* model, const tEntityImportArgs& args, const tStr& tableName);

  // Writes TYPE, LEN, DEC, I_DOMAIN and I_TYPE of the field for the column (or the object-typed
  // form); true when the field counts (auto-increment). A type no rule finds becomes the closest
  // base type by its name or its ODBC data type, else the DBMS's default type, with a line in
  // the messages window: never an empty type.
  bool Map(tFieldDescr* field, tOdbcColumn* column);

  const tString& TypeDbms() const { return typeDbms_; }
  // A line in the messages window: what of the column the model cannot hold.
  void ReportNotKept(const tStr& column, const tStr& what);

 private:
  int32_t FindBaseType(const tStr& dbms, const tString& typeName, long precision, long decimals);
  int32_t FindClosestType(const tString& typeName, long columnSqlType);
  // The base type of the S_NAME; for a column of another server the one without a display width
  // where the system has both.
  int32_t FindByName(const char* name);

  tDataModel* model_;
  const tEntityImportArgs& args_;
  tString tableName_;
  tString modelDbms_;
  tString typeDbms_;
  bool carryOver_ = false;
  bool hasDomains_ = false;
  bool hasObjectTypes_ = false;
  bool preferPlain_ = false;
};

// The Jet type name of an ODBC SQL data type code with the column's length and decimals.
tTmpStr get_jet_type_name(long sqlType, long length, long decimals);
