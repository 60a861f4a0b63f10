// tOdbcObj: catalog batches, the owner-wide reads that answer the readers of one table's
// columns, keys and indexes.

#include "odbc/odbc_catalog_batch.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "model/table_name.h"
#include "odbc/odbc_row.h"

namespace {

// The columns each kind's reader takes from a row (1-based), where the owner-wide rows must
// agree with the driver's own.
const std::vector<int>& compared_columns(int kind) {
  static const std::vector<int> columns[] = {
      {3, 4, 6, 7, 8, 9, 11, 12, 13},      // columns
      {4, 5, 6},                           // primary key
      {4, 6, 7, 8, 9, 10, 13},             // indexes
      {2, 3, 4, 6, 7, 8, 9, 10, 11, 12},   // foreign keys held
      {2, 3, 4, 6, 7, 8, 9, 10, 11, 12}};  // foreign keys referring to the table
  return columns[kind];
}

bool same_rows(const tOdbcKeptRows& one, const tOdbcKeptRows& other, int kind) {
  if (one.size() != other.size()) return false;
  for (std::size_t row = 0; row < one.size(); ++row) {
    for (const int column : compared_columns(kind)) {
      const auto value = [column](const tOdbcKeptRow& kept) {
        const std::size_t at = static_cast<std::size_t>(column) - 1;
        return at < kept.columns.size() ? kept.columns[at] : std::optional<std::string>();
      };
      if (value(one[row]) != value(other[row])) return false;
    }
  }
  return true;
}

std::string info_text(SQLHDBC connection, SQLUSMALLINT item) {
  char answer[256] = {};
  SQLSMALLINT length = 0;
  if (!odbc_succeeded(SQLGetInfo(connection, item, answer, sizeof answer, &length))) return {};
  return answer;
}

// The rows of the PostgreSQL driver's SQLPrimaryKeys for every table of the owner: the columns
// of the table's primary index in index order, else (the driver's second look) those of the
// index named like the table with "_pkey".
constexpr const char* kPostgresPrimaryKeys =
    "SELECT NULL::name, n.nspname, tc.relname, ta.attname,"
    " (row_number() OVER (PARTITION BY tc.oid ORDER BY ia.attnum))::int2, ic.relname"
    " FROM pg_catalog.pg_class tc"
    " JOIN pg_catalog.pg_namespace n ON n.oid = tc.relnamespace"
    " JOIN pg_catalog.pg_index i ON i.indrelid = tc.oid AND i.indisprimary"
    " JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
    " JOIN pg_catalog.pg_attribute ia ON ia.attrelid = i.indexrelid AND NOT ia.attisdropped"
    " JOIN pg_catalog.pg_attribute ta ON ta.attrelid = i.indrelid AND ta.attnum = i.indkey[ia.attnum - 1]"
    "  AND NOT ta.attisdropped"
    " WHERE n.nspname = CAST(? AS name)"
    " UNION ALL "
    "SELECT NULL::name, n.nspname, tc.relname, ta.attname,"
    " (row_number() OVER (PARTITION BY tc.oid ORDER BY ia.attnum))::int2, ic.relname"
    " FROM pg_catalog.pg_class tc"
    " JOIN pg_catalog.pg_namespace n ON n.oid = tc.relnamespace"
    " JOIN pg_catalog.pg_class ic ON ic.relnamespace = n.oid AND ic.relname = CAST(tc.relname || '_pkey' AS "
    "name)"
    " JOIN pg_catalog.pg_index i ON i.indexrelid = ic.oid"
    " JOIN pg_catalog.pg_attribute ia ON ia.attrelid = i.indexrelid AND NOT ia.attisdropped"
    " JOIN pg_catalog.pg_attribute ta ON ta.attrelid = i.indrelid AND ta.attnum = i.indkey[ia.attnum - 1]"
    "  AND NOT ta.attisdropped"
    " WHERE n.nspname = CAST(? AS name)"
    "  AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_index p WHERE p.indrelid = tc.oid AND p.indisprimary)"
    " ORDER BY 3, 5";

// The rows of the PostgreSQL driver's SQLStatistics (all indexes) for every table of the
// owner: per table the primary index first, then the indexes that are not unique, then the
// unique ones, each by name; a row per index column, an expression as the server writes it.
constexpr const char* kPostgresIndexes =
    "SELECT NULL::name, n.nspname, d.relname, (CASE WHEN i.indisunique THEN 0 ELSE 1 END)::int2,"
    " n.nspname, c.relname,"
    " (CASE WHEN i.indisclustered THEN 1 WHEN a.amname LIKE 'hash%' THEN 2 ELSE 3 END)::int2,"
    " (k.n + 1)::int2,"
    " CASE WHEN i.indkey[k.n] = 0 THEN pg_catalog.pg_get_indexdef(c.oid, k.n + 1, true)"
    "  WHEN i.indkey[k.n] = -2 THEN 'oid' ELSE COALESCE(att.attname::text, 'UNKNOWN') END,"
    " CASE WHEN k.n <= array_upper(i.indoption, 1) AND (i.indoption[k.n] & 1) <> 0 THEN 'D' ELSE 'A' END,"
    " NULL::int4, NULL::int4, NULL::varchar"
    " FROM pg_catalog.pg_index i"
    " JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid"
    " JOIN pg_catalog.pg_class d ON d.oid = i.indrelid"
    " JOIN pg_catalog.pg_namespace n ON n.oid = d.relnamespace"
    " JOIN pg_catalog.pg_am a ON a.oid = c.relam"
    " CROSS JOIN LATERAL generate_series(0, array_upper(i.indkey, 1)) AS k(n)"
    " LEFT JOIN pg_catalog.pg_attribute att ON att.attrelid = d.oid AND att.attnum = i.indkey[k.n]"
    "  AND att.attnum > 0 AND NOT att.attisdropped"
    " WHERE n.nspname = CAST(? AS name)"
    " ORDER BY d.relname, i.indisprimary DESC, i.indisunique, c.relname, k.n";

// The rows of the PostgreSQL driver's SQLForeignKeys for every key held by a table of the
// owner or referring to one, in the order of the keys' creation and of their columns.
constexpr const char* kPostgresForeignKeys =
    "SELECT NULL::name, n2.nspname, c2.relname, a2.attname, NULL::name, n1.nspname, c1.relname, a1.attname,"
    " ref.i::int2,"
    " (CASE ref.confupdtype WHEN 'c' THEN 0 WHEN 'n' THEN 2 WHEN 'd' THEN 4 WHEN 'r' THEN 1 ELSE 3 "
    "END)::int2,"
    " (CASE ref.confdeltype WHEN 'c' THEN 0 WHEN 'n' THEN 2 WHEN 'd' THEN 4 WHEN 'r' THEN 1 ELSE 3 "
    "END)::int2,"
    " ref.conname, cn.conname,"
    " (CASE WHEN ref.condeferrable THEN CASE WHEN ref.condeferred THEN 5 ELSE 6 END ELSE 7 END)::int2"
    " FROM (SELECT k.oid, k.conrelid, k.conkey, k.confrelid, k.confkey,"
    "  generate_series(array_lower(k.conkey, 1), array_upper(k.conkey, 1)) AS i,"
    "  k.confupdtype, k.confdeltype, k.conname, k.condeferrable, k.condeferred"
    "  FROM pg_catalog.pg_constraint k WHERE k.contype = 'f') ref"
    " JOIN pg_catalog.pg_class c1 ON c1.oid = ref.conrelid"
    " JOIN pg_catalog.pg_namespace n1 ON n1.oid = c1.relnamespace"
    " JOIN pg_catalog.pg_attribute a1 ON a1.attrelid = c1.oid AND a1.attnum = ref.conkey[ref.i]"
    " JOIN pg_catalog.pg_class c2 ON c2.oid = ref.confrelid"
    " JOIN pg_catalog.pg_namespace n2 ON n2.oid = c2.relnamespace"
    " JOIN pg_catalog.pg_attribute a2 ON a2.attrelid = c2.oid AND a2.attnum = ref.confkey[ref.i]"
    " LEFT JOIN pg_catalog.pg_constraint cn ON cn.conrelid = ref.confrelid AND cn.contype = 'p'"
    " WHERE n1.nspname = CAST(? AS name) OR n2.nspname = CAST(? AS name)"
    " ORDER BY ref.oid, ref.i";

}  // namespace

tOdbcCatalogBatch::tOdbcCatalogBatch(tOdbcObj* odbc, const tStr& name, const tStringList& tables)
    : odbc_(odbc) {
  if (odbc_) odbc_->BeginCatalogBatch(name, tables);
}

tOdbcCatalogBatch::~tOdbcCatalogBatch() {
  if (odbc_) odbc_->EndCatalogBatch();
}

int32_t tOdbcCatalogBatch::OwnerWideAnswers() const {
  return odbc_ && odbc_->catalogBatch_ ? odbc_->catalogBatch_->wideAnswers : 0;
}

void tOdbcObj::BeginCatalogBatch(const tStr& name, const tStringList& tables) {
  catalogBatch_.reset();
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return;
  catalogBatch_ = std::make_unique<tCatalogBatch>();
  catalogBatch_->connection = name.Str();
  catalogBatch_->handle = connection;
  catalogBatch_->chosenTables = tables.Count();
  const bool owners = HasOwners(name);
  auto& names = const_cast<tStringList&>(tables);
  for (int32_t position = 1; position <= names.Count(); ++position)
    ++catalogBatch_->owners[split_table_name(*names.At(position), owners).owner].chosen;
}

void tOdbcObj::EndCatalogBatch() {
  catalogBatch_.reset();
}

bool tOdbcObj::IsPostgresDriver(const tStr& name, const std::string& owner) {
  tCatalogBatch& batch = *catalogBatch_;
  if (batch.postgres == 0) {
    SQLHDBC connection = GetConnection(name);
    const std::string driver = upper_text(info_text(connection, SQL_DRIVER_NAME));
    const std::string server = info_text(connection, SQL_DBMS_NAME);
    // The queries read the catalog of servers from version 12 on (no table oids).
    const int version = std::atoi(info_text(connection, SQL_DBMS_VER).c_str());
    batch.postgres = driver.rfind("PSQLODBC", 0) == 0 && server == "PostgreSQL" && version >= 12 ? 1 : 2;
    batch.user = upper_text(info_text(connection, SQL_USER_NAME));
  }
  // The driver reads the key of an owner named like the user from "public" when the owner has
  // none: such an owner is read table by table.
  return batch.postgres == 1 && upper_text(owner) != batch.user;
}

bool tOdbcObj::ReadOwnerColumns(const tStr& name, const std::string& owner) {
  tCatalogBatch& batch = *catalogBatch_;
  tCatalogBatch::tKind& kind = batch.owners[owner].kinds[static_cast<int>(tTableRows::kColumns)];
  if (kind.tried) return kind.whole;
  kind.tried = true;
  const bool owners = HasOwners(name);
  // An owner of a driver with owners is read whole only when it is named.
  if (owner == "%" && owners) return false;
  std::string schema = owner == "%" ? owner : SearchPattern(name, owner);
  std::string all = "%";
  SQLHSTMT handle = RunCatalogCall(name, [&](SQLHSTMT call) {
    return SQLColumns(call, nullptr, 0, schema == "%" ? nullptr : reinterpret_cast<SQLCHAR*>(schema.data()),
                      schema == "%" ? 0 : SQL_NTS, reinterpret_cast<SQLCHAR*>(all.data()), SQL_NTS, nullptr,
                      0);
  });
  if (handle == nullptr) {
    LastError = "";
    return false;
  }
  tOdbcRows rows;
  rows.Reset(handle);
  while (rows.Next()) {
    tOdbcKeptRow kept = rows.Row().Keep();
    if (kept.columns.size() < 4 || !kept.columns[2]) continue;
    if (owner != "%" && kept.columns[1].value_or("") != owner) continue;
    kind.rows[*kept.columns[2]].push_back(std::move(kept));
  }
  kind.whole = true;
  // The driver's own rows and these come from the same call.
  kind.checked = true;
  return true;
}

bool tOdbcObj::ReadOwnerRows(const tStr& name, const std::string& owner, tTableRows kindId) {
  tCatalogBatch& batch = *catalogBatch_;
  tCatalogBatch::tOwner& entry = batch.owners[owner];
  const int index = static_cast<int>(kindId);
  tCatalogBatch::tKind& kind = entry.kinds[index];
  if (kind.tried) return kind.whole;
  kind.tried = true;
  const bool keys = kindId == tTableRows::kKeysHeld || kindId == tTableRows::kKeysReferring;
  const bool postgres = owner != "%" && IsPostgresDriver(name, owner);
  if (keys && !postgres) return ReadOwnerForeignKeys(name, owner);
  if (!postgres) return false;
  const char* query = kindId == tTableRows::kPrimaryKey ? kPostgresPrimaryKeys
                      : kindId == tTableRows::kIndexes  ? kPostgresIndexes
                                                        : kPostgresForeignKeys;
  const std::vector<std::string> values = kindId == tTableRows::kIndexes
                                              ? std::vector<std::string>{owner}
                                              : std::vector<std::string>{owner, owner};
  SQLHSTMT handle = RunBoundQuery(name, query, values);
  if (handle == nullptr) {
    LastError = "";
    return false;
  }
  tCatalogBatch::tKind& held = entry.kinds[static_cast<int>(tTableRows::kKeysHeld)];
  tCatalogBatch::tKind& referring = entry.kinds[static_cast<int>(tTableRows::kKeysReferring)];
  tOdbcRows rows;
  rows.Reset(handle);
  while (rows.Next()) {
    tOdbcKeptRow kept = rows.Row().Keep();
    if (kept.columns.size() < (keys ? 7u : 3u)) continue;
    if (!keys) {
      if (kept.columns[2]) kind.rows[*kept.columns[2]].push_back(std::move(kept));
      continue;
    }
    // A key between two tables of the owner is held by the one and refers to the other.
    if (kept.columns[5].value_or("") == owner && kept.columns[6]) held.rows[*kept.columns[6]].push_back(kept);
    if (kept.columns[1].value_or("") == owner && kept.columns[2])
      referring.rows[*kept.columns[2]].push_back(std::move(kept));
  }
  if (keys) {
    held.tried = referring.tried = true;
    held.whole = referring.whole = true;
  } else {
    kind.whole = true;
  }
  return true;
}

bool tOdbcObj::ReadOwnerForeignKeys(const tStr& name, const std::string& owner) {
  tCatalogBatch::tOwner& entry = catalogBatch_->owners[owner];
  tCatalogBatch::tKind& held = entry.kinds[static_cast<int>(tTableRows::kKeysHeld)];
  tCatalogBatch::tKind& referring = entry.kinds[static_cast<int>(tTableRows::kKeysReferring)];
  held.tried = referring.tried = true;
  // An owner of a driver with owners is read whole only when it is named.
  if (owner == "%" && HasOwners(name)) return false;
  // The keys held by every table of the owner (the table name "%" as a pattern), with the owner
  // on both sides as the readers of one table give it.
  std::string schema = owner;
  std::string all = "%";
  SQLCHAR* schemaText = owner == "%" ? nullptr : reinterpret_cast<SQLCHAR*>(schema.data());
  const SQLSMALLINT schemaLength = owner == "%" ? 0 : SQL_NTS;
  SQLHSTMT handle = RunCatalogCall(name, [&](SQLHSTMT call) {
    return SQLForeignKeys(call, nullptr, 0, schemaText, schemaLength, nullptr, 0, nullptr, 0, schemaText,
                          schemaLength, reinterpret_cast<SQLCHAR*>(all.data()), SQL_NTS);
  });
  if (handle == nullptr) {
    LastError = "";
    return false;
  }
  tOdbcRows rows;
  rows.Reset(handle);
  bool any = false;
  while (rows.Next()) {
    tOdbcKeptRow kept = rows.Row().Keep();
    if (kept.columns.size() < 9) continue;
    any = true;
    if (kept.columns[6] && (owner == "%" || kept.columns[5].value_or("") == owner))
      held.rows[*kept.columns[6]].push_back(kept);
    if (kept.columns[2] && (owner == "%" || kept.columns[1].value_or("") == owner))
      referring.rows[*kept.columns[2]].push_back(std::move(kept));
  }
  // A driver that takes "%" as a table's name answers nothing: the owner may have keys all the
  // same.
  if (!any) {
    held.rows.clear();
    referring.rows.clear();
    return false;
  }
  // In the order of the driver's answer for one table: the keys a table holds by the table
  // they refer to, those that refer to it by the table holding them, each by position.
  const auto order = [](tCatalogBatch::tKind& kind, std::size_t table) {
    for (auto& tableRows : kind.rows)
      std::stable_sort(tableRows.second.begin(), tableRows.second.end(),
                       [table](const tOdbcKeptRow& one, const tOdbcKeptRow& other) {
                         const auto key = [table](const tOdbcKeptRow& row) {
                           return std::make_tuple(row.columns[table - 2], row.columns[table - 1],
                                                  row.columns[table],
                                                  std::atol(row.columns[8].value_or("0").c_str()));
                         };
                         return key(one) < key(other);
                       });
  };
  order(held, 2);
  order(referring, 6);
  held.whole = referring.whole = true;
  return true;
}

const tOdbcKeptRows* tOdbcObj::BatchRows(const tStr& name, tTableRows kindId, const tOwnerAndTable& parts,
                                         const std::function<SQLRETURN(SQLHSTMT)>& catalogCall,
                                         bool& failed) {
  failed = false;
  if (!catalogBatch_ || GetConnection(name) != catalogBatch_->handle ||
      !(tString(name) == tStr(catalogBatch_->connection.c_str())))
    return nullptr;
  tCatalogBatch::tOwner& owner = catalogBatch_->owners[parts.owner];
  const int index = static_cast<int>(kindId);
  tCatalogBatch::tKind& kind = owner.kinds[index];
  if (const auto found = kind.single.find(parts.table); found != kind.single.end()) return &found->second;
  // The table's own answer, read once.
  const auto read_single = [&]() -> const tOdbcKeptRows* {
    SQLHSTMT handle = RunCatalogCall(name, catalogCall);
    if (handle == nullptr) {
      failed = true;
      return nullptr;
    }
    tOdbcRows rows;
    rows.Reset(handle);
    tOdbcKeptRows& kept = kind.single[parts.table];
    kept = rows.KeepAll();
    return &kept;
  };
  if (owner.chosen < tCatalogBatch::kWholeOwnerFrom) return read_single();
  const bool whole = kindId == tTableRows::kColumns ? ReadOwnerColumns(name, parts.owner)
                                                    : ReadOwnerRows(name, parts.owner, kindId);
  // Only tables that the owner-wide column read names (on the PostgreSQL driver a table without
  // columns has no indexes either).
  const tCatalogBatch::tKind& columns = owner.kinds[static_cast<int>(tTableRows::kColumns)];
  if (!whole || !kind.whole || !ReadOwnerColumns(name, parts.owner) || columns.rows.count(parts.table) == 0)
    return read_single();
  const tOdbcKeptRows& wide = kind.rows[parts.table];
  if (kind.checked) {
    ++catalogBatch_->wideAnswers;
    return &wide;
  }
  // Compared with the driver's own answer until it has matched on a table with rows.
  const tOdbcKeptRows* own = read_single();
  if (own == nullptr) return nullptr;
  if (!same_rows(wide, *own, index)) {
    // Given up: every table of the kind is read by itself from now on.
    kind.whole = false;
    kind.rows.clear();
    return own;
  }
  kind.single.erase(parts.table);
  kind.checked = !wide.empty() || ++kind.checks >= tCatalogBatch::kChecks;
  return &wide;
}
