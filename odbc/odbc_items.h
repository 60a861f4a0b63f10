#pragma once
// The items a catalog read gives (tables, columns and domains, keys, indexes, foreign keys,
// code objects, triggers, checks, object types and their elements, the driver's data types)
// and the lists that hold them with their finders.
//
// Owner: the reader makes a list and hands it to its caller, who owns it; a list holds one
// reference on each item and releasing the list releases them. Every text starts empty and
// every number or flag 0.
// Option text: pairs of dictionary attribute name and value, each followed by character 22.

#include <cstdint>
#include <string>

#include "foundation/collect.h"
#include "foundation/string.h"

// A fact the catalog may not tell: a reader that cannot know it says Unknown, and whoever
// compares the fact with a model leaves it alone then.
enum class tKnownFlag : int8_t { Unknown = 0, No = 1, Yes = 2 };
inline tKnownFlag known_flag(bool value) {
  return value ? tKnownFlag::Yes : tKnownFlag::No;
}

class tOdbcItem : public tClassX {
 public:
  tString Name;   // owner, ".", name when the generic table reader was given an owner
  tString Owner;  // schema; empty when the catalog gives none
  tString Options;
};

class tOdbcTable : public tOdbcItem {
 public:
  tString TableSpace;
  tString Storage;
  tString Description;  // the catalog's remarks
};

// A column, also a domain.
class tOdbcColumn : public tOdbcItem {
 public:
  tString TypeName;  // upper-cased
  long Length = 0;
  long Decimals = 0;
  bool AllowNull = false;
  bool InKey = false;
  tKnownFlag Counter = tKnownFlag::Unknown;  // an identity (auto-increment) column
  tString Default;                           // a bound default object's name comes with a leading "^"
  tString RuleName;
  tString Remarks;
  long Precision = 0;
  tString KeyAttributes;  // paths inside an object-typed column that are in the key, each + "|"
  long SqlType = 0;       // the ODBC data type the driver's catalog gives the column; 0 unknown
  // The server whose catalog the driver's functions read (upper case, "POSTGRESQL"); empty from a
  // reader of the model's own system.
  tString Server;
  bool Unsized = false;  // a number declared without a precision (the driver gives a size of its own)
};

class tOdbcPK : public tOdbcItem {
 public:
  tStringList Columns;             // in key order
  tTmpStr GetColumnsText() const;  // joined with ","
};

class tOdbcIndex : public tOdbcItem {
 public:
  static constexpr long kPrimaryKeyIndex = 2;
  static constexpr long kUniqueConstraint = 4;
  static constexpr long kThirdMark = 8;
  // A plain unique index the comparison took for the alternate key of its name (a system whose
  // UNIQUE constraints refuse nullable columns keeps such a key so): dropped as an index.
  static constexpr long kKeyAsUniqueIndex = 16;

  tString KeyText;      // columns joined with " , "; " [DESC]" after a descending one, "(n)" a prefix
  tStringList Columns;  // the key's column names in key order, each whole
  tString Condition;
  tString TableSpace;
  tString Storage;
  bool Unique = false;
  bool Clustered = false;
  long Flags = 0;
};

// A foreign key; Name is the constraint's name. Rules: C cascade, R restrict, N set null,
// D set default, I no action, blank when unknown.
class tOdbcRelation : public tOdbcItem {
 public:
  tString ParentTable;
  tString ChildTable;
  char DeleteRule = ' ';
  char UpdateRule = ' ';
  tStringList ParentColumns;
  tStringList ChildColumns;             // entry n matches entry n of ParentColumns
  tTmpStr GetChildColumnsText() const;  // joined with ","
};

class tOdbcCodeObject : public tOdbcItem {
 public:
  tString Text;  // the source, CR LF line ends where the reader converts them
};

class tOdbcTrigger : public tOdbcCodeObject {
 public:
  tString Event;
};

class tOdbcConstraint : public tOdbcCodeObject {
 public:
  tString Column;  // empty for a table check
};

class tOdbcObjectType : public tOdbcItem {
 public:
  tString Body;
  char Kind = ' ';
  tString ElementType;
  long Length = 0;
  long Decimals = 0;
  long Precision = 0;
  long ArraySize = 0;
};

class tOdbcObjectTypeElement : public tOdbcItem {
 public:
  char Kind = ' ';  // "A" an attribute, else the method kind letter
  tString TypeName;
  long Length = 0;
  long Decimals = 0;
  long Precision = 0;
  bool IsRef = false;
  bool IsMember = false;
  tString Spec;
};

class tOdbcType : public tClassX {
 public:
  tString Name;  // upper-cased
  long SqlType = 0;
};

class tOdbcItemList : public tCollect {
 public:
  tOdbcItem* Item(int32_t position) { return static_cast<tOdbcItem*>(At(position)); }
  // The first item whose trimmed, upper-cased Name equals the trimmed, upper-cased name; 0 when none.
  virtual int32_t FindByName(const tStr& name);
};

class tOdbcTableList : public tOdbcItemList {
 public:
  // As FindByName; with `namesCarryOwner` clear each Name first loses its owner prefix.
  virtual int32_t FindTable(const tStr& name, bool namesCarryOwner);
};

class tOdbcColList : public tOdbcItemList {};

class tOdbcIndexList : public tOdbcItemList {
 public:
  // The first index of that name whose unique-constraint mark equals the flag.
  virtual int32_t FindIndex(const tStr& name, bool uniqueConstraint);
  // Read from a server that keeps a unique constraint as a unique index and lists the two alike,
  // and makes an index of its own for a foreign key that has none (the MYSQL family).
  bool uniqueKeysAlike = false;
};

class tOdbcRelList : public tOdbcItemList {};
class tOdbcCodeObjectList : public tOdbcItemList {};
class tOdbcTriggerList : public tOdbcCodeObjectList {};
class tOdbcConstraintList : public tOdbcCodeObjectList {};
class tOdbcObjectTypeList : public tOdbcItemList {};
class tOdbcObjectTypeElementList : public tOdbcItemList {};

class tOdbcTypeList : public tCollect {
 public:
  tOdbcType* Type(int32_t position) { return static_cast<tOdbcType*>(At(position)); }
  // The SqlType of the first type named as the trimmed, upper-cased name; 0 when none.
  long GetSqlType(const tStr& typeName);
};

// Appends one option pair (name, char 22, value, char 22) to an option text; a char 22 inside
// the name or the value is dropped.
void append_option_pair(tString& options, const tStr& name, const tStr& value);

// The value of the first pair of that name in an option text (names compared as written); empty
// when the text has none.
std::string option_value(const tStr& options, const char* name);
