#include "odbc/import/import_entity.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/class_x.h"
#include "foundation/name_template.h"
#include "foundation/num_list.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/path.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_text.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"

namespace {

// The length a VARCHAR needs for the values of an ENUM (the longest) or a SET (all of them
// joined by commas), from the value list of the column's option text (each value followed by the
// list's delimiter, its last character); 0 without one.
long listed_values_length(const tOdbcColumn& column, bool set) {
  const char separator = 22;
  const std::string options(column.Options.Str());
  const std::string key = std::string("ENUMTYPE") + separator;
  std::size_t at = options.compare(0, key.size(), key) == 0 ? 0 : options.find(separator + key);
  if (at == std::string::npos) return 0;
  at = options.find(separator, at + 1) + 1;
  const std::size_t end = options.find(separator, at);
  const tStrStr values(options.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str());
  long longest = 0;
  long joined = -1;
  for (int32_t item = 1; item <= values.Count(); ++item) {
    const long size = values.FieldLen(item);
    longest = std::max(longest, size);
    joined += size + 1;
  }
  return set ? std::max(joined, 0L) : longest;
}

constexpr uint32_t kMsgFieldNotDeleted = 32127;
constexpr uint32_t kMsgTypeNotFound = 39650;
constexpr uint32_t kMsgNotKept = 39651;  // "Column %s of table %s: %s is not kept in the model."
constexpr uint32_t kJetLongInteger = 37550;
constexpr uint32_t kJetCounter = 37551;
constexpr uint32_t kJetBit = 37560;
constexpr uint32_t kJetShort = 37561;
constexpr uint32_t kJetLong = 37562;
constexpr uint32_t kJetSingle = 37563;
constexpr uint32_t kJetDouble = 37564;
constexpr uint32_t kJetDateTime = 37565;
constexpr uint32_t kJetText = 37566;
constexpr uint32_t kJetLongBinary = 37568;
constexpr uint32_t kJetLongText = 37569;

tString dbms_name(uint32_t id) {
  return upper_trimmed(tResStr(id));
}

bool dbms_flag(tDataModel* model, const tStr& dbms, const char* flag) {
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  if (dbmses == nullptr) return false;
  tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(dbms));
  return row && row->Flag(flag);
}

// The names a base type of some system is commonly given for an ODBC SQL data type, most
// specific first.
std::vector<const char*> names_of_sql_type(long sqlType) {
  switch (sqlType) {
    case 1:   // SQL_CHAR
    case -8:  // SQL_WCHAR
      return {"CHAR", "CHARACTER", "NCHAR", "VARCHAR"};
    case 12:  // SQL_VARCHAR
    case -9:  // SQL_WVARCHAR
      return {"VARCHAR", "VARCHAR2", "CHARACTER VARYING", "NVARCHAR", "TEXT", "CHAR"};
    case -1:   // SQL_LONGVARCHAR
    case -10:  // SQL_WLONGVARCHAR
      return {"LONGTEXT", "TEXT", "CLOB", "LONG VARCHAR", "MEMO", "VARCHAR"};
    case 2:  // SQL_NUMERIC
    case 3:  // SQL_DECIMAL
      return {"DECIMAL", "NUMERIC", "NUMBER"};
    case 4:
      return {"INTEGER", "INT", "NUMBER"};
    case 5:
      return {"SMALLINT", "INTEGER", "INT"};
    case -6:
      return {"TINYINT", "SMALLINT", "INTEGER", "INT"};
    case -5:
      return {"BIGINT", "INTEGER", "INT"};
    case 7:
      return {"REAL", "FLOAT", "DOUBLE"};
    case 6:
    case 8:
      return {"DOUBLE", "DOUBLE PRECISION", "FLOAT", "REAL"};
    case -7:
      return {"BIT", "BOOLEAN", "SMALLINT"};
    case 9:
    case 91:
      return {"DATE", "DATETIME", "TIMESTAMP"};
    case 10:
    case 92:
      return {"TIME", "DATETIME", "TIMESTAMP"};
    case 11:
    case 93:
      return {"TIMESTAMP", "DATETIME", "DATE"};
    case -2:
      return {"BINARY", "VARBINARY", "BLOB"};
    case -3:
      return {"VARBINARY", "BINARY", "BLOB"};
    case -4:
      return {"LONGBLOB", "BLOB", "BYTEA", "LONG RAW", "IMAGE", "VARBINARY"};
    case -11:  // SQL_GUID
      return {"UUID", "CHAR", "VARCHAR"};
    default:
      return {};
  }
}

// The same by words in the type's name, for types the driver does not list.
std::vector<const char*> names_of_type_words(const std::string& name) {
  const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
  if (has("BOOL")) return {"BOOLEAN", "BIT", "TINYINT", "SMALLINT"};
  if (has("YEAR")) return {"SMALLINT", "INTEGER", "INT"};
  if (has("BIGINT") || has("INT8")) return {"BIGINT", "INTEGER", "INT"};
  if (has("SMALLINT") || has("INT2")) return {"SMALLINT", "INTEGER", "INT"};
  if (has("TINYINT")) return {"TINYINT", "SMALLINT", "INTEGER", "INT"};
  if ((has("INT") && !has("INTERVAL") && !has("POINT")) || has("SERIAL")) return {"INTEGER", "INT", "NUMBER"};
  if (has("VARCHAR") || has("VARYING") || has("STRING") || has("UUID"))
    return {"VARCHAR", "VARCHAR2", "CHARACTER VARYING", "TEXT", "CHAR"};
  if (has("CHAR")) return {"CHAR", "CHARACTER", "VARCHAR"};
  if (has("TEXT") || has("CLOB") || has("JSON") || has("XML")) return {"LONGTEXT", "TEXT", "CLOB", "VARCHAR"};
  if (has("TIMESTAMP") || has("DATETIME")) return {"TIMESTAMP", "DATETIME", "DATE"};
  if (has("DATE")) return {"DATE", "DATETIME", "TIMESTAMP"};
  if (has("TIME")) return {"TIME", "DATETIME", "TIMESTAMP"};
  if (has("BLOB") || has("BINARY") || has("BYTE") || has("RAW") || has("IMAGE"))
    return {"BLOB", "LONGBLOB", "BYTEA", "VARBINARY", "LONG RAW", "IMAGE"};
  if (has("DOUBLE") || has("FLOAT") || has("REAL")) return {"DOUBLE", "DOUBLE PRECISION", "FLOAT", "REAL"};
  if (has("DEC") || has("NUM") || has("MONEY")) return {"DECIMAL", "NUMERIC", "NUMBER"};
  if (has("BIT")) return {"BIT", "BOOLEAN", "SMALLINT"};
  return {};
}

// A type name that carries its declared size, as some drivers give it ("VARCHAR(40)",
// "DECIMAL(8,2)", "INT(11) UNSIGNED"): the name without the size, and the size's numbers where
// it gives them. Other names stay as they are.
std::string split_declared_size(const std::string& typeName, long& length, long& decimals, bool& sized) {
  sized = false;
  const size_t open = typeName.find('(');
  const size_t close = open == std::string::npos ? std::string::npos : typeName.find(')', open);
  if (close == std::string::npos) return typeName;
  const std::string size = typeName.substr(open + 1, close - open - 1);
  std::string name = typeName.substr(0, open) + " " + typeName.substr(close + 1);
  std::string collapsed;
  for (const char c : name)
    if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  const size_t comma = size.find(',');
  const auto number = [](const std::string& text, long& out) {
    const std::string digits = tString(tString(text.c_str()).Trim()).Str();
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return;
    out = std::stol(digits);
  };
  long first = -1;
  long second = -1;
  number(size.substr(0, comma), first);
  if (comma != std::string::npos) number(size.substr(comma + 1), second);
  if (first >= 0) {
    length = first;
    sized = true;
  }
  if (second >= 0) decimals = second;
  return collapsed;
}

// The type of a MYSQL 5 model that holds every value of a column another server's catalog gives,
// where the type of the same name does not: PostgreSQL's and SQLite's TIMESTAMP is MariaDB's
// DATETIME (MariaDB's TIMESTAMP ends in 2038), a TEXT of theirs has no length limit (MariaDB's
// ends at 64 KB), and an unconstrained numeric takes the widest DECIMAL. lost names what the
// chosen type still cannot keep; an empty name keeps the column's own.
struct tServerTypeChoice {
  std::string name;
  long length = -1;
  long decimals = -1;
  std::string lost;
};

// The digits of a second's fraction a time or timestamp column of another server holds: those
// its catalog gives (at most MariaDB's 6), and 6 for SQLite, whose texts hold any.
long fraction_digits(const tOdbcColumn& column) {
  if (column.Server == tStr("SQLITE")) return 6;
  return column.Decimals > 0 ? std::min(column.Decimals, 6L) : 0;
}

tServerTypeChoice mysql5_choice_for_server(const std::string& typeName, const tOdbcColumn& column) {
  tServerTypeChoice choice;
  const auto starts = [&](const char* head) { return typeName.rfind(head, 0) == 0; };
  const auto with_fraction = [&](const char* name) {
    choice.name = name;
    const long digits = fraction_digits(column);
    if (digits > 0) {
      choice.length = digits;
      choice.decimals = 0;
    }
  };
  if (starts("TIMESTAMP") || typeName == "DATETIME") {
    with_fraction("DATETIME");
    if (typeName == "TIMESTAMPTZ" || (typeName.find("WITH TIME ZONE") != std::string::npos &&
                                      typeName.find("WITHOUT") == std::string::npos))
      choice.lost = "the time zone of its values";
  } else if (typeName == "TIME" || typeName == "TIME WITHOUT TIME ZONE") {
    with_fraction("TIME");
  } else if (typeName == "TEXT") {
    choice.name = "LONGTEXT";
  } else if (typeName == "BYTEA" || typeName == "BLOB") {
    choice.name = "LONGBLOB";
  } else if ((typeName == "NUMERIC" || typeName == "DECIMAL") && column.Unsized) {
    choice.name = "DECIMAL";
    choice.length = 65;
    choice.decimals = 30;
    choice.lost = "digits beyond DECIMAL(65,30) of its unconstrained numbers";
  }
  return choice;
}

// Whether a column default is a call of nextval(...), which numbers the rows from a sequence.
bool is_sequence_default(const tStr& text) {
  const std::string value = upper_trimmed(text).Str();
  const std::string call = "NEXTVAL(";
  return value.compare(0, call.size(), call) == 0 && value.back() == ')';
}

}  // namespace

tTmpStr get_jet_type_name(long sqlType, long length, long decimals) {
  uint32_t id = kJetText;
  switch (sqlType) {
    case -7:
      id = kJetBit;
      break;
    case -6:
    case 5:
      id = kJetShort;
      break;
    case 4:
      id = kJetLong;
      break;
    case 2:
    case 3:
      id = decimals == 0 && length < 5 ? kJetShort : decimals == 0 && length < 10 ? kJetLong : kJetDouble;
      break;
    case 7:
      id = kJetSingle;
      break;
    case 6:
    case 8:
      id = kJetDouble;
      break;
    case 9:
    case 11:
      id = kJetDateTime;
      break;
    case 1:
    case 12:
      id = length < 256 ? kJetText : kJetLongText;
      break;
    case -1:
      id = kJetLongText;
      break;
    case -2:
    case -3:
      id = length < 256 ? kJetText : kJetLongBinary;
      break;
    case -4:
      id = kJetLongBinary;
      break;
    default:
      id = kJetText;
      break;
  }
  return tTmpStr(tResStr(id));
}

// ---- Column types

tColumnTypeMapper::tColumnTypeMapper(tDataModel* model, const tEntityImportArgs& args, const tStr& tableName)
    : model_(model), args_(args), tableName_(tableName) {
  modelDbms_ = upper_trimmed(model_->GetSetting("DBMS"));
  const tString importDbms = upper_trimmed(args_.importDbms);
  const tString sourceDbms = upper_trimmed(args_.sourceDbms);
  typeDbms_ = importDbms;
  if (!sourceDbms.IsEmpty() && sourceDbms != importDbms &&
      !model_->IsDatabaseInherited(sourceDbms, importDbms)) {
    typeDbms_ = sourceDbms;
    carryOver_ = true;
  }
  hasDomains_ = dbms_flag(model_, importDbms, "S_DOMAIN");
  hasObjectTypes_ = dbms_flag(model_, importDbms, "S_TYPE_OBJ");
  model_->GetBaseDomainsDescr();  // the program-wide base types are loaded with it
}

int32_t tColumnTypeMapper::FindBaseType(const tStr& dbms, const tString& typeName, long precision,
                                        long decimals) {
  return tBaseDomainsDescr::FindTypeBySqlNameAndSize(dbms, typeName, precision != 0, decimals != 0);
}

int32_t tColumnTypeMapper::FindByName(const char* name) {
  if (preferPlain_) {
    const int32_t plain = tBaseDomainsDescr::FindTypeBySqlNameAndSize(typeDbms_, name, false, false);
    if (plain > 0 && !tBaseDomainsDescr::IsTypeLenEditable(plain)) return plain;
  }
  return tBaseDomainsDescr::FindTypeBySqlName(typeDbms_, name);
}

int32_t tColumnTypeMapper::FindClosestType(const tString& typeName, long columnSqlType) {
  const std::string name = typeName.Str();
  // An array ("INTEGER[]", or "_INT4" as PostgreSQL names its array types) holds a list of
  // values that no single scalar type keeps, and a column declared without a type (SQLite)
  // values of any kind and size: the longest text type.
  if (name.empty() || (name.size() > 1 && (name[0] == '_' || name.compare(name.size() - 2, 2, "[]") == 0))) {
    for (const char* candidate : {"LONGTEXT", "TEXT", "CLOB", "LONG VARCHAR", "VARCHAR"}) {
      const int32_t id = FindByName(candidate);
      if (id > 0) return id;
    }
  }
  // The type's first word: "INT UNSIGNED", "TIMESTAMP WITH TIME ZONE", "NUMBER(10)".
  const size_t cut = name.find_first_of(" (");
  if (cut != std::string::npos && cut > 0) {
    const int32_t id = FindByName(name.substr(0, cut).c_str());
    if (id > 0) return id;
  }
  // A size prefix: the next larger type of the family keeps every value ("MEDIUMTEXT" as
  // "LONGTEXT"), a "TINY" one the plain type ("TINYBLOB" as "BLOB").
  for (const char* prefix : {"MEDIUM", "TINY"}) {
    const std::string start(prefix);
    if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0) continue;
    const std::string rest = name.substr(start.size());
    const std::string wider = start == "TINY" ? rest : "LONG" + rest;
    int32_t id = FindByName(wider.c_str());
    if (id <= 0) id = FindByName(rest.c_str());
    if (id > 0) return id;
  }
  // A boolean stays one even where the driver hands booleans over as characters.
  if (name.find("BOOL") != std::string::npos) {
    for (const char* candidate : {"BOOLEAN", "BIT", "TINYINT", "SMALLINT"}) {
      const int32_t id = FindByName(candidate);
      if (id > 0) return id;
    }
  }
  std::vector<const char*> candidates;
  if (args_.types != nullptr) candidates = names_of_sql_type(args_.types->GetSqlType(typeName));
  const std::vector<const char*> byWords = names_of_type_words(name);
  candidates.insert(candidates.end(), byWords.begin(), byWords.end());
  // Last the data type the driver gives the column itself, for types its type list lacks (a
  // PostgreSQL enum, interval or network address is handed over as a VARCHAR of its size).
  const std::vector<const char*> byColumn = names_of_sql_type(columnSqlType);
  candidates.insert(candidates.end(), byColumn.begin(), byColumn.end());
  for (const char* candidate : candidates) {
    const int32_t id = FindByName(candidate);
    if (id > 0) return id;
  }
  return 0;
}

bool tColumnTypeMapper::Map(tFieldDescr* field, tOdbcColumn* column) {
  if (field == nullptr || column == nullptr) return false;
  long length = column->Length;
  long decimals = column->Decimals;
  bool sized = false;
  tString typeName(
      split_declared_size(upper_trimmed(column->TypeName).Str(), length, decimals, sized).c_str());
  if (length <= 0 && (typeName == tStr("ENUM") || typeName == tStr("SET")))
    length = listed_values_length(*column, typeName == tStr("SET"));
  preferPlain_ = !column->Server.IsEmpty();
  bool chosenSize = false;  // the size comes from the choice for another server's type
  if (typeDbms_ == tStr("MYSQL 5") && preferPlain_) {
    const tServerTypeChoice choice = mysql5_choice_for_server(typeName.Str(), *column);
    if (!choice.name.empty()) {
      // A name the system has no type of is said as for every such type.
      if (FindByName(typeName.Str()) <= 0) {
        tString message;
        add_message_line(format_res_string(message, kMsgTypeNotFound, column->Name, tableName_, typeName,
                                           typeDbms_, tString(choice.name.c_str())));
      }
      typeName = choice.name.c_str();
      if (choice.length >= 0) {
        length = choice.length;
        decimals = choice.decimals;
        sized = true;
        chosenSize = true;
      }
      if (!choice.lost.empty()) ReportNotKept(column->Name, choice.lost.c_str());
    }
  }
  // The marks the MYSQL family's reader gives apart from the type's name: an UNSIGNED type is a
  // base type of its own where the system has one; ZEROFILL has no place in the model.
  if (option_value(column->Options, "UNS") == "1") {
    const tString unsignedName(tString(typeName).Concat(" UNSIGNED"));
    if (FindBaseType(typeDbms_, unsignedName, sized ? length : column->Precision, decimals) > 0)
      typeName = unsignedName;
    else
      ReportNotKept(column->Name, "UNSIGNED");
  }
  if (option_value(column->Options, "ZEROF") == "1") ReportNotKept(column->Name, "ZEROFILL");
  // A time's size in a driver's catalog is its display width; only a declared one ("TIME(3)",
  // as the MYSQL family's reader gives it) is the fraction of a second a sized time type keeps.
  const bool clock = preferPlain_ && (typeName == tStr("TIME") || typeName == tStr("DATETIME") ||
                                      typeName == tStr("TIMESTAMP"));
  // The width the server gives every column of an integer type (int(11), as it shows a plain INT)
  // is no choice of the designer: the plain type, which reads back as the same type.
  bool serverWidth = false;
  const long width = sized ? length : column->Precision;
  if (!preferPlain_ && width > 0 && decimals <= 0) {
    const int32_t plain = tBaseDomainsDescr::FindTypeBySqlNameAndSize(typeDbms_, typeName, false, false);
    const int32_t family = plain > 0 ? tBaseDomainsDescr::GetTypeGlobType(plain) : 0;
    if (plain > 0 && !tBaseDomainsDescr::IsTypeLenEditable(plain) && family >= 4 && family <= 6) {
      tRef<tDomainDescr> plainType(static_cast<tDomainDescr*>(model_->GetDomainById(plain)));
      serverWidth = plainType && plainType->GetLen() == width;
    }
  }
  if (serverWidth) sized = false;
  const long precision = sized ? length : clock || serverWidth ? 0 : column->Precision;
  bool counter = column->Counter == tKnownFlag::Yes;  // an unknown flag imports as no counter
  const tString jet = dbms_name(IDS_DBMS_JET);
  int32_t typeId = 0;
  bool exact = true;
  if (modelDbms_ == jet) {
    counter = false;
    if (typeDbms_ == jet) {
      if (typeName == upper_trimmed(tResStr(kJetCounter))) {
        typeName = upper_trimmed(tResStr(kJetLongInteger));
        counter = true;
      }
      typeId = FindBaseType(typeDbms_, typeName, precision, decimals);
    } else {
      const long sqlType = args_.types != nullptr ? args_.types->GetSqlType(typeName) : 0;
      typeName = upper_trimmed(get_jet_type_name(sqlType, length, decimals));
      typeId = tBaseDomainsDescr::FindTypeBySqlName(jet, typeName);
    }
  } else {
    // A size another server's driver gives an integer is no display width of the MYSQL family:
    // such a column takes the type without one where the system has it.
    if (preferPlain_ && !chosenSize) {
      const int32_t plain = FindByName(typeName.Str());
      if (plain > 0 && !tBaseDomainsDescr::IsTypeLenEditable(plain)) typeId = plain;
    }
    if (typeId <= 0) typeId = FindBaseType(typeDbms_, typeName, precision, decimals);
  }
  if (typeId <= 0 && args_.attach && args_.domains != nullptr) {
    const int32_t position = args_.domains->FindByName(typeName);
    if (position > 0) {
      auto* domain = static_cast<tOdbcColumn*>(args_.domains->Item(position));
      typeId = FindBaseType(typeDbms_, upper_trimmed(domain->TypeName), domain->Precision, domain->Decimals);
    }
  }
  if (typeId <= 0 && !args_.attach && hasDomains_) {
    if (tDomainsDescr* domains = model_->GetDomainsDescr()) {
      const int32_t record = domains->FindName(typeName);
      if (record > 0) {
        tRef<tDescriptor> domain(domains->GetItem(record));
        typeId = domain ? field_long(domain.Get(), "IDENTIFIER") : 0;
      }
    }
  }
  if (typeId <= 0 && hasObjectTypes_) {
    if (tDataObjectsTypeDescr* objectTypes = model_->GetDataObjectsTypeDescr()) {
      const int32_t record = objectTypes->FindName(typeName);
      if (record > 0) {
        tRef<tDataObjectTypeDescr> type(static_cast<tDataObjectTypeDescr*>(objectTypes->GetItem(record)));
        if (type) {
          field->PutFieldLong(field_long(type.Get(), "IDENTIFIER"), field->Column("I_DOMAIN"));
          field->ResetToUdt();
          const tStrStr paths(column->KeyAttributes);
          if (column->InKey && paths.Count() > 0) {
            std::string keyText;
            for (int32_t path = 1; path <= paths.Count(); ++path) {
              keyText += tString(type->ResolveAttrPath(tString(paths.Field(path)))).Str();
              keyText += "/";
            }
            field->PutField(keyText.c_str(), field->Column("PK_O_ATTR"));
          }
          return counter;
        }
      }
    }
  }
  if (typeId <= 0) {
    // Never an empty type: the base type nearest to what the catalog says, else the default one.
    typeId = FindClosestType(typeName, column->SqlType);
    // Without a size from the catalog the nearest type keeps its own length and decimals.
    if (typeId > 0 && length <= 0 && precision <= 0) exact = false;
    if (typeId <= 0) {
      typeId = tBaseDomainsDescr::GetDefaultTypeId(typeDbms_);
      exact = false;
    }
    tString message;
    add_message_line(format_res_string(message, kMsgTypeNotFound, column->Name, tableName_, typeName,
                                       typeDbms_, tString(tBaseDomainsDescr::GetTypeName(typeId))));
  }
  tRef<tDomainDescr> type(static_cast<tDomainDescr*>(model_->GetDomainById(typeId)));
  if (carryOver_ && !args_.attach && type) {
    int32_t mappedLength = -1;
    int32_t mappedDecimals = -1;
    const tString importDbms = upper_trimmed(args_.importDbms);
    int32_t mapped = 0;
    if (tBaseDomainsDescr* bases = model_->GetBaseDomainsDescr())
      mapped = bases->MapType(typeDbms_, type->GetGenType(), importDbms, mappedLength, mappedDecimals);
    if (mapped <= 0) {
      mapped = tBaseDomainsDescr::GetDefaultTypeId(importDbms);
      exact = false;
      tString message;
      add_message_line(format_res_string(message, kMsgTypeNotFound, column->Name, tableName_, typeName,
                                         importDbms, tString(tBaseDomainsDescr::GetTypeName(mapped))));
    } else {
      if (mappedLength != -1) length = mappedLength;
      if (mappedDecimals != -1) decimals = mappedDecimals;
    }
    type = tRef<tDomainDescr>(static_cast<tDomainDescr*>(model_->GetDomainById(mapped)));
  }
  if (!type) return counter;
  int32_t fieldLength = static_cast<int32_t>(length);
  int32_t fieldDecimals = static_cast<int32_t>(decimals);
  if (exact) {
    if (!type->IsLenEditable())
      fieldLength = type->GetLen();
    else if (type->GetMaxLen() > 0)
      fieldLength = std::min(fieldLength, type->GetMaxLen());
    // A sized type whose column gave no length (an ENUM or SET taken as the nearest VARCHAR) takes
    // the column's precision, else the type's own length: a length of 0 holds no value.
    if (type->IsLenEditable() && fieldLength <= 0)
      fieldLength = precision > 0 ? static_cast<int32_t>(precision) : type->GetLen();
    if (!type->IsDecEditable()) fieldDecimals = type->GetDec();
    // A boolean is one bit, whatever size the driver reports for it (PostgreSQL's driver hands
    // booleans over as characters of 5).
    if (typeName.Str() == std::string("BOOL") || typeName.Str() == std::string("BOOLEAN"))
      if (type->IsLenEditable()) fieldLength = 1;
  } else {
    fieldLength = type->GetLen();
    fieldDecimals = type->GetDec();
  }
  const int32_t identifier = type->GetIdentifier();
  const int32_t baseType = type->GetTypeId();
  field->PutField(type->GetType(), field->Column("TYPE"));
  field->PutFieldLong(fieldLength, field->Column("LEN"));
  field->PutFieldLong(fieldDecimals, field->Column("DEC"));
  field->PutFieldLong(identifier, field->Column("I_DOMAIN"));
  field->PutFieldLong(baseType != 0 ? baseType : identifier, field->Column("I_TYPE"));
  return counter;
}

void tColumnTypeMapper::ReportNotKept(const tStr& column, const tStr& what) {
  tString message;
  add_message_line(format_res_string(message, kMsgNotKept, column, tableName_, what));
}

// ---- Entities

int32_t import_entity(tDataModel* model, const tStr& tableName, tOdbcTable* table, tOdbcColList* columns,
                      const tEntityImportArgs& args) {
  if (model == nullptr) return 0;
  tEntityImportArgs own = args;
  own.importDbms = upper_trimmed(args.importDbms);
  const tString fullName(tString(tableName).Trim());
  tString entityName(strip_owner_prefix(fullName));
  if (entityName.IsEmpty()) entityName = fullName;
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  if (entities == nullptr) return 0;
  const int32_t record =
      own.attach ? entities->FindAttached(own.connection, fullName) : entities->FindName(entityName);
  tRef<tEntityDescr> entity;
  if (record <= 0) {
    entityName = entities->UniqueDbmsName(entityName, own.importDbms);
    const tString modelDbms = upper_trimmed(model->GetSetting("DBMS"));
    tString dbmsText = own.importDbms == modelDbms ? tString() : own.importDbms;
    if (own.attach) dbmsText = upper_trimmed(own.sourceDbms);
    const bool imported = own.attach || modelDbms == dbms_name(IDS_DBMS_VFP);
    entity = tRef<tEntityDescr>(new tEntityDescr(model, entityName, entityName, dbmsText, false, imported));
    if (!model->InsertObject(entity.Get())) return 0;
    put_field_text(entity.Get(), "TITLE", entityName);
    put_field_text(entity.Get(), "DBMS", dbmsText);
  } else {
    entity = tRef<tEntityDescr>(static_cast<tEntityDescr*>(entities->GetItem(record)));
    if (!entity) return 0;
    const tString current = upper_trimmed(entity->GetDbms());
    if (current != own.importDbms) {
      entity->ChangeDbms(current, own.importDbms);
      entity->Flush();
    }
  }
  put_field_text(entity.Get(), "SOURCETABL", fullName);
  return import_entity_fields(model, entity.Get(), entityName, table, columns, own);
}

namespace {

// The column at the position with its trimmed name; null when there is none or it has no name.
tOdbcColumn* named_column(tOdbcColList* columns, int32_t position, tString& name) {
  auto* column = static_cast<tOdbcColumn*>(columns->Item(position));
  if (column == nullptr) return nullptr;
  name = column->Name.Trim();
  return name.IsEmpty() ? nullptr : column;
}

}  // namespace

tImportNeeds import_entity_needs(tDataModel* model, const tStr& tableName, tOdbcColList* columns,
                                 const tEntityImportArgs& args) {
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  if (entities == nullptr) return tImportNeeds();
  // The entity is found as import_entity finds it.
  const tString fullName(tString(tableName).Trim());
  tString entityName(strip_owner_prefix(fullName));
  if (entityName.IsEmpty()) entityName = fullName;
  const int32_t record =
      args.attach ? entities->FindAttached(args.connection, fullName) : entities->FindName(entityName);
  tRef<tEntityDescr> entity(record > 0 ? static_cast<tEntityDescr*>(entities->GetItem(record)) : nullptr);
  return import_entity_needs(model, entity.Get(), columns);
}

tImportNeeds import_entity_needs(tDataModel* model, tEntityDescr* entity, tOdbcColList* columns) {
  tImportNeeds needs;
  if (model == nullptr) return needs;
  std::unordered_set<std::string> known;
  if (entity != nullptr) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity->GetId()));
    for (int32_t row = fields ? fields->First() : 0; row > 0; row = fields->Skip(row, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(row)));
      if (field) known.insert(tString(tString(field->GetName()).Upper()).Str());
    }
  } else {
    needs.entities = 1;
  }
  const int32_t count = columns != nullptr ? columns->Count() : 0;
  for (int32_t position = 1; position <= count; ++position) {
    tString name;
    if (named_column(columns, position, name) == nullptr) continue;
    if (known.insert(tString(name.Upper()).Str()).second) ++needs.fields;
  }
  return needs;
}

int32_t import_entity_fields(tDataModel* model, tEntityDescr* entity, const tStr& entityName,
                             tOdbcTable* table, tOdbcColList* columns, const tEntityImportArgs& args) {
  if (model == nullptr || entity == nullptr) return 0;
  const int32_t entityId = entity->GetId();
  const tString modelDbms = upper_trimmed(model->GetSetting("DBMS"));
  const bool vfpOrdinary = modelDbms == dbms_name(IDS_DBMS_VFP) && !args.attach;

  // The table's attributes.
  if (!tString(args.connection.Trim()).IsEmpty()) {
    put_field_text(entity, "CONNECT", args.connection);
    put_field_text(entity, "CONNECT2", args.connection);
  }
  if (!tString(args.userId.Trim()).IsEmpty()) put_field_text(entity, "UID", args.userId);
  put_field_text(entity, "ATTACHED", args.attach ? "T" : "F");
  if (args.attach) put_field_text(entity, "PRIM_INDEX", "N");
  if (table != nullptr) {
    // A system without storage objects of its own (the MYSQL family) names the table's physical
    // options in the storage text the reader gives; the entry of that text is made when missing.
    if (!dbms_flag(model, modelDbms, "S_STORAGE")) ensure_storage_entry(model, table->Storage);
    set_storage_reference(model, entity, table->Storage, "G");
    set_storage_reference(model, entity, table->TableSpace, "P");
    if (!table->Description.IsEmpty()) put_field_text(entity, "DESCRIPT", table->Description);
    // The comment a reader gives as an option is the table's description.
    const std::string comment = option_value(table->Options, "COMMENT");
    if (table->Description.IsEmpty() && !comment.empty()) put_field_text(entity, "DESCRIPT", comment.c_str());
  }
  // A column of a character set or collation other than the table's default has no place of its
  // own in the model: it is named, and takes the table's.
  const std::string tableCollation = table != nullptr ? option_value(table->Options, "COLLATION") : "";
  put_field_text(entity, "PH_NAME", entityName);
  if (table != nullptr) {
    if (!table->Owner.IsEmpty()) put_field_text(entity, "OWNER", table->Owner);
    apply_catalog_attributes(model, entity, table->Options);
  }

  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (!fields) return entityId;
  // New fields are appended as the dictionary appends every field: identifier and number handed
  // out record by record (a key column may migrate a field into this same entity while the
  // import runs), and none once the identifiers are used up (the dictionary then warns once and
  // the remaining new columns are skipped; known columns are still matched).
  bool identifiersLeft = true;
  // The entity's fields by upper-cased name, each with its record; what is left at the end are
  // the fields the database no longer has.
  std::unordered_map<std::string, int32_t> untouched;
  std::vector<int32_t> order;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (!field) continue;
    untouched.emplace(tString(tString(field->GetName()).Upper()).Str(), record);
    order.push_back(record);
  }

  tColumnTypeMapper mapper(model, args, entityName);
  const bool mysqlCatalog = is_mysql(modelDbms);
  const int32_t count = columns != nullptr ? columns->Count() : 0;
  for (int32_t position = 1; position <= count; ++position) {
    tString name;
    auto* column = named_column(columns, position, name);
    if (column == nullptr) continue;
    const std::string key = tString(name.Upper()).Str();
    tRef<tFieldDescr> field;
    bool existed = false;
    const auto found = untouched.find(key);
    if (found != untouched.end()) {
      field = tRef<tFieldDescr>(static_cast<tFieldDescr*>(fields->GetItem(found->second)));
      untouched.erase(found);
      existed = true;
    } else {
      if (!identifiersLeft) continue;
      const int32_t record = fields->Append();
      if (record <= 0) {
        identifiersLeft = false;
        continue;
      }
      field = tRef<tFieldDescr>(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!field) continue;
      fill_record_defaults(field.Get(), model, nullptr);
      field->PutField(name, field->Column("NAME"));
      field->PutField("F", field->Column("P_KEY"));
      field->PutField(name, field->Column("PH_NAME"));
    }
    if (!field) continue;
    bool counter = mapper.Map(field.Get(), column);
    const std::string collation = option_value(column->Options, "COLLATION");
    if (!tableCollation.empty() && !collation.empty() && collation != tableCollation)
      mapper.ReportNotKept(column->Name, tString("the collation ").Concat(collation.c_str()));
    const std::string onUpdate = option_value(column->Options, "ON_UPDATE");
    if (!onUpdate.empty()) mapper.ReportNotKept(column->Name, tString("ON UPDATE ").Concat(onUpdate.c_str()));
    tString defaultText = column->Default;
    // The model's own system's catalog (MariaDB) keeps some defaults in a form of its own.
    if (mysqlCatalog && column->Server.IsEmpty())
      defaultText = import_text::mysql_model_default(import_text::trimmed(defaultText)).c_str();
    // A default that draws the next value of a sequence (PostgreSQL's serial columns) makes the
    // column count; the sequence's call is no default of the model.
    if (is_sequence_default(column->Default)) {
      counter = true;
      defaultText = "";
    }
    field->PutField(column->AllowNull ? "T" : "F", field->Column("NULL"));
    if (!column->Remarks.IsEmpty()) field->PutField(column->Remarks, field->Column("COMMENTS"));
    field->PutField(counter ? "T" : "F", field->Column("COUNTER"));
    if (!vfpOrdinary) {
      if (existed && field->IsKey() != column->InKey) {
        field->Flush();
        drop_parent_relations(model, entityId);
      }
      field->PutField(column->InKey ? "T" : "F", field->Column("P_KEY"));
    }
    set_rule_and_default(model, field.Get(), column->RuleName, defaultText);
    apply_catalog_attributes(model, field.Get(), column->Options);
    if (tString(field_text(field.Get(), "TITLE")).IsEmpty()) field->PutField(name, field->Column("TITLE"));
    field->Flush();
  }

  // The fields the database no longer has, in the entity's order.
  bool parentsDropped = false;
  std::vector<int32_t> leftIds;
  for (const int32_t record : order) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (!field || untouched.count(tString(tString(field->GetName()).Upper()).Str()) == 0) continue;
    leftIds.push_back(field->GetId());
  }
  for (const int32_t fieldId : leftIds) {
    const int32_t record = fields->FindId(fieldId);
    if (record <= 0) continue;
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (!field) continue;
    if (args.attach) {
      if (field->IsKey() && !parentsDropped) {
        drop_parent_relations(model, entityId);
        parentsDropped = true;
      }
      tNumList relationIds;
      field->GetRelationIds(relationIds);
      for (int32_t index = 0; index < relationIds.Count(); ++index) {
        tRef<tDescriptor> relation(model->GetRelationById(static_cast<int32_t>(relationIds.Get(index))));
        if (relation) drop_relation_as_imported(model, relation.Get());
      }
    } else {
      bool isParent = false;
      if (field->IsKey()) {
        tRef<tRelationsDescr> parents(model->NewParentRelationsDescr(entityId));
        isParent = parents && parents->First() > 0;
      }
      if ((field->IsKey() && isParent) || field->IsMigrated()) {
        tString message;
        add_message_line(
            format_res_string(message, kMsgFieldNotDeleted, tString(field->GetName()), entityName));
        continue;
      }
    }
    field.Reset(nullptr);
    const int32_t again = fields->FindId(fieldId);
    if (again > 0) fields->DeleteAt(again);
  }

  const tString parentFields(tString(field_text(entity, "ID_PAR_FLD")).Trim());
  if (!parentFields.IsEmpty()) put_field_text(entity, "ID_PAR_FLD", fields->NamesToIdList(parentFields));
  entity->Flush();
  return entityId;
}
