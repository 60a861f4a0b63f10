// Hand-written SELECT statements parsed back into views: each statement of the table is run on
// SQLite, typed into a view and parsed; a statement the parser takes is built again from the
// view's definition and the built statement must give the same column names and rows on SQLite
// (the DB2 templates: double-quoted names, GROUP BY and ORDER BY by place, every set operation
// and join kind), and, for a statement in MySQL's syntax, the same rows on MariaDB (the MYSQL 5
// templates). A statement the parser refuses must leave the view exactly as it was, with the
// reason the table names.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/text/res_str.h"
#include "resources/res_ids.h"
#include "tests/support/mariadb_server.h"
#include "tests/views/view_model_fixture.h"
#include "tests/views/view_rows.h"
#include "views/log_view_parser.h"

namespace log_view_roundtrip_test {

namespace {

using namespace view_model;

// A statement, the refusal it meets (0: taken), and whether it is in MySQL's syntax (run on
// MariaDB too). A statement SQLite itself refuses is marked so: the parser must refuse it too.
struct tStatementCase {
  const char* sql;
  uint32_t refusal = 0;
  bool mysql = true;
  bool invalid = false;
};

constexpr bool kNotMySql = false;

const std::vector<tStatementCase>& statement_cases() {
  static const std::vector<tStatementCase> cases = {
      // Columns, names and quoting.
      {"SELECT CUST_ID, CNAME FROM CUSTOMER"},
      {"SELECT * FROM CUSTOMER"},
      {"SELECT CNAME AS NAME FROM CUSTOMER"},
      {"SELECT c.CNAME FROM CUSTOMER c"},
      {"SELECT C.cname FROM CUSTOMER c", 0, kNotMySql},  // MariaDB tells aliases apart by case
      {"SELECT c.CNAME FROM CUSTOMER AS c"},
      {"SELECT \"CNAME\" FROM \"CUSTOMER\"", 0, kNotMySql},
      {"SELECT `CNAME`, `CUST_ID` FROM `CUSTOMER`"},
      {"SELECT [CNAME] FROM [CUSTOMER]", 0, kNotMySql},
      {"SELECT \"c\".\"CNAME\" FROM CUSTOMER \"c\"", 0, kNotMySql},
      {"SELECT CUSTOMER.* FROM CUSTOMER"},
      {"SELECT c.* FROM CUSTOMER c"},
      {"SELECT ORD_ID AS \"Order No\" FROM ORDERS", 0, kNotMySql},
      {"SELECT ORD_ID AS `Order No` FROM ORDERS"},
      {"SELECT ORD_ID 'Order' FROM ORDERS"},
      {"SELECT ORD_ID Num FROM ORDERS"},
      {"select cname from customer where cust_id = 2", 0, kNotMySql},
      {"SELECT CNAME FROM CUSTOMER;"},
      // WHERE.
      {"SELECT ORD_ID, AMOUNT FROM ORDERS WHERE AMOUNT > 10"},
      {"SELECT ORD_ID FROM ORDERS WHERE ORDERS.AMOUNT > 10"},
      {"SELECT o.ORD_ID FROM ORDERS o WHERE o.AMOUNT > 10 AND o.CUST_ID = 1"},
      {"SELECT ORD_ID FROM ORDERS WHERE CUST_ID IS NULL"},
      {"SELECT ORD_ID FROM ORDERS WHERE CUST_ID IS NOT NULL"},
      {"SELECT ORD_ID FROM ORDERS WHERE AMOUNT BETWEEN 8 AND 20"},
      {"SELECT ORD_ID FROM ORDERS WHERE CUST_ID IN (1, 3)"},
      {"SELECT ORD_ID FROM ORDERS WHERE CUST_ID NOT IN (1, 3)"},
      {"SELECT CNAME FROM CUSTOMER WHERE CNAME LIKE 'A%'"},
      {"SELECT CNAME FROM CUSTOMER WHERE NOT CNAME = 'Bob'"},
      {"SELECT ORD_ID FROM ORDERS WHERE AMOUNT > 10 OR CUST_ID = 3"},
      {"SELECT ORD_ID FROM ORDERS WHERE (AMOUNT > 10 OR CUST_ID = 3) AND ORD_ID < 14"},
      {"SELECT CNAME FROM CUSTOMER WHERE UPPER(CNAME) = 'ANN'"},
      {"SELECT ORD_ID, AMOUNT * 2 AS DOUBLED FROM ORDERS WHERE AMOUNT * 2 > 20"},
      {"SELECT c.CNAME FROM CUSTOMER c WHERE c.CUST_ID <> 4"},
      // DISTINCT and ALL.
      {"SELECT DISTINCT CUST_ID FROM ORDERS"},
      {"SELECT ALL CUST_ID FROM ORDERS"},
      {"SELECT DISTINCT o.CUST_ID, o.AMOUNT > 10 AS BIG FROM ORDERS o"},
      {"SELECT DISTINCT ORDERS.CUST_ID FROM ORDERS ORDER BY ORDERS.CUST_ID"},
      // Aggregates, GROUP BY and HAVING.
      {"SELECT COUNT(*) AS N FROM ORDERS"},
      {"SELECT COUNT(*) FROM ORDERS"},
      {"SELECT CUST_ID, SUM(AMOUNT) AS TOTAL FROM ORDERS GROUP BY CUST_ID"},
      {"SELECT CUST_ID, SUM(AMOUNT) AS TOTAL FROM ORDERS GROUP BY CUST_ID HAVING SUM(AMOUNT) > 20"},
      {"SELECT o.CUST_ID, SUM(o.AMOUNT) AS TOTAL FROM ORDERS o GROUP BY o.CUST_ID HAVING SUM(o.AMOUNT) > 20"},
      {"SELECT o.CUST_ID, SUM(o.AMOUNT) FROM ORDERS o GROUP BY o.CUST_ID"},
      {"SELECT CUST_ID, COUNT(*) AS N FROM ORDERS GROUP BY 1"},
      {"SELECT CUST_ID, MAX(AMOUNT) AS TOP_AMOUNT, MIN(AMOUNT) AS LOW FROM ORDERS GROUP BY CUST_ID HAVING "
       "COUNT(*) > 1"},
      {"SELECT COUNT(*) AS N FROM ORDERS GROUP BY CUST_ID"},
      {"SELECT CUST_ID, AVG(AMOUNT) AS MEAN FROM ORDERS WHERE AMOUNT > 5 GROUP BY CUST_ID"},
      {"SELECT CUST_ID, SUM(AMOUNT) AS TOTAL FROM ORDERS GROUP BY CUST_ID HAVING TOTAL > 20"},
      {"SELECT COUNT(DISTINCT CUST_ID) AS N FROM ORDERS"},
      {"SELECT SUM(AMOUNT) / COUNT(*) AS MEAN FROM ORDERS"},
      {"SELECT CUST_ID FROM ORDERS GROUP BY CUST_ID HAVING COUNT(*) >= 2 ORDER BY CUST_ID"},
      {"SELECT CUST_ID, SUM(AMOUNT) AS TOTAL FROM ORDERS GROUP BY CUST_ID ORDER BY TOTAL DESC"},
      {"SELECT UPPER(CNAME) AS U FROM CUSTOMER GROUP BY UPPER(CNAME)", IDS_VIEW_PARSE_SORT_EXPRESSION},
      {"SELECT CUST_ID, SUM(AMOUNT) AS T FROM ORDERS GROUP BY CUST_ID HAVING SUM(AMMOUNT) > 1",
       IDS_VIEW_PARSE_NO_COLUMN, true, true},
      // Expressions without columns, functions, literals.
      {"SELECT 1 AS ONE FROM CUSTOMER"},
      {"SELECT 'x' AS X, 2 + 3 AS FIVE FROM ORDERS"},
      {"SELECT CURRENT_DATE AS TODAY FROM CUSTOMER"},
      // The clock is read again by the rebuilt statement: compared as a fact, not as a second.
      {"SELECT CURRENT_TIMESTAMP IS NOT NULL AS NOW_ FROM CUSTOMER WHERE CUST_ID = 1"},
      {"SELECT NULL AS NONE_ FROM CUSTOMER"},
      {"SELECT 1 FROM CUSTOMER"},
      {"SELECT CUST_ID * 10 AS TEN FROM CUSTOMER"},
      {"SELECT CNAME || '!' AS LOUD FROM CUSTOMER", 0, kNotMySql},
      {"SELECT CASE WHEN AMOUNT > 10 THEN 'big' ELSE 'small' END AS SIZE FROM ORDERS"},
      {"SELECT CASE CUST_ID WHEN 1 THEN 'one' END AS WHICH FROM ORDERS"},
      {"SELECT CAST(AMOUNT AS CHAR(5)) AS A FROM ORDERS"},
      {"SELECT COALESCE(CUST_ID, 0) AS C FROM ORDERS"},
      {"SELECT -AMOUNT AS NEG FROM ORDERS"},
      {"SELECT (AMOUNT) AS A FROM ORDERS"},
      {"SELECT UPPER(CNAME) AS U, LENGTH(CNAME) AS L FROM CUSTOMER"},
      {"SELECT 'it''s' AS Q FROM CUSTOMER"},
      {"SELECT CNAME FROM CUSTOMER WHERE CNAME = 'where'"},
      {"SELECT CNAME FROM CUSTOMER WHERE CNAME <> 'c.CNAME'"},
      {"SELECT c.CNAME, 'c.CNAME' AS LIT FROM CUSTOMER c"},
      {"SELECT CNAME, CUST_ID + 0 AS K FROM CUSTOMER WHERE CUST_ID <> 4 ORDER BY K DESC"},
      // Comments.
      {"SELECT CNAME -- the name\n FROM CUSTOMER"},
      {"SELECT CNAME /* where */ FROM CUSTOMER"},
      {"SELECT CNAME FROM CUSTOMER -- where CUST_ID = 1"},
      {"SELECT ORD_ID FROM ORDERS WHERE AMOUNT > 10 /* and CUST_ID = 1 */"},
      {"SELECT ORD_ID FROM ORDERS WHERE AMOUNT > 10 -- only the big\n AND CUST_ID = 2"},
      {"SELECT /* all */ * FROM CUSTOMER"},
      {"SELECT CUST_ID, /* the total */ SUM(AMOUNT) AS TOTAL FROM ORDERS GROUP BY CUST_ID -- by customer"},
      // Joins of one relationship, every kind, both directions, ON or WHERE.
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o INNER JOIN CUSTOMER c ON c.CUST_ID = o.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o LEFT JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o LEFT OUTER JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o RIGHT JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o RIGHT OUTER JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o FULL OUTER JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID", 0,
       kNotMySql},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o FULL JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID", 0, kNotMySql},
      {"SELECT c.CNAME, o.AMOUNT FROM CUSTOMER c JOIN ORDERS o ON o.CUST_ID = c.CUST_ID"},
      {"SELECT c.CNAME, o.AMOUNT FROM CUSTOMER c LEFT JOIN ORDERS o ON o.CUST_ID = c.CUST_ID"},
      {"SELECT c.CNAME, o.AMOUNT FROM CUSTOMER c RIGHT JOIN ORDERS o ON o.CUST_ID = c.CUST_ID"},
      {"SELECT c.CNAME, o.AMOUNT FROM CUSTOMER c, ORDERS o WHERE o.CUST_ID = c.CUST_ID"},
      {"SELECT c.CNAME, o.AMOUNT FROM CUSTOMER c, ORDERS o WHERE c.CUST_ID = o.CUST_ID AND o.AMOUNT > 10"},
      {"SELECT c.CNAME, o.AMOUNT FROM CUSTOMER c CROSS JOIN ORDERS o WHERE o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o JOIN CUSTOMER c ON (o.CUST_ID = c.CUST_ID)"},
      {"SELECT ORDERS.ORD_ID, CUSTOMER.CNAME FROM ORDERS JOIN CUSTOMER ON ORDERS.CUST_ID = CUSTOMER.CUST_ID"},
      {"SELECT ORD_ID, CNAME FROM ORDERS JOIN CUSTOMER ON ORDERS.CUST_ID = CUSTOMER.CUST_ID"},
      {"SELECT o.ORD_ID FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT o.ORD_ID FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID WHERE c.CNAME = 'Bob'"},
      {"SELECT o.*, c.CNAME FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT * FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT c.*, o.ORD_ID FROM CUSTOMER c LEFT JOIN ORDERS o ON o.CUST_ID = c.CUST_ID"},
      {"SELECT DISTINCT c.CNAME FROM CUSTOMER c JOIN ORDERS o ON o.CUST_ID = c.CUST_ID WHERE o.AMOUNT > 10"},
      {"SELECT c.CNAME, COUNT(o.ORD_ID) AS N FROM CUSTOMER c LEFT JOIN ORDERS o ON o.CUST_ID = c.CUST_ID "
       "GROUP BY c.CNAME HAVING COUNT(o.ORD_ID) = 0"},
      {"SELECT c.CNAME, SUM(o.AMOUNT) AS TOTAL FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID GROUP "
       "BY "
       "c.CNAME ORDER BY 2 DESC"},
      {"SELECT c.CNAME FROM CUSTOMER c, ORDERS o", IDS_VIEW_PARSE_NO_JOIN},
      {"SELECT c.CNAME FROM CUSTOMER c CROSS JOIN ORDERS o", IDS_VIEW_PARSE_NO_JOIN},
      {"SELECT c.CNAME FROM CUSTOMER c, ORDERS o WHERE o.CUST_ID = c.CUST_ID OR o.AMOUNT > 10",
       IDS_VIEW_PARSE_NO_JOIN},
      {"SELECT o.ORD_ID FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID = c.CUST_ID AND c.CNAME = 'Bob'",
       IDS_VIEW_PARSE_NOT_KEY},
      {"SELECT o.ORD_ID FROM ORDERS o JOIN CUSTOMER c ON o.ORD_ID = c.CUST_ID", IDS_VIEW_PARSE_NOT_KEY},
      {"SELECT o.ORD_ID FROM ORDERS o JOIN CUSTOMER c ON o.CUST_ID > c.CUST_ID", IDS_VIEW_PARSE_NOT_KEY},
      {"SELECT o.ORD_ID FROM ORDERS o JOIN CUSTOMER c USING (CUST_ID)", IDS_VIEW_PARSE_NOT_KEPT},
      {"SELECT o.ORD_ID FROM ORDERS o NATURAL JOIN CUSTOMER c", IDS_VIEW_PARSE_NOT_KEPT},
      // Three tables over two relationships.
      {"SELECT i.QTY, o.AMOUNT, c.CNAME FROM ITEM i JOIN ORDERS o ON i.ORD_ID = o.ORD_ID JOIN CUSTOMER c ON "
       "o.CUST_ID = c.CUST_ID"},
      {"SELECT i.QTY, o.AMOUNT, c.CNAME FROM ITEM i LEFT JOIN ORDERS o ON i.ORD_ID = o.ORD_ID LEFT JOIN "
       "CUSTOMER c ON o.CUST_ID = c.CUST_ID"},
      {"SELECT i.QTY, c.CNAME FROM ITEM i JOIN ORDERS o ON i.ORD_ID = o.ORD_ID JOIN CUSTOMER c ON o.CUST_ID "
       "= "
       "c.CUST_ID"},
      {"SELECT i.QTY, c.CNAME FROM ITEM i LEFT JOIN ORDERS o ON i.ORD_ID = o.ORD_ID LEFT JOIN CUSTOMER c ON "
       "o.CUST_ID = c.CUST_ID"},
      {"SELECT i.QTY, c.CNAME FROM ITEM i LEFT JOIN ORDERS o ON i.ORD_ID = o.ORD_ID JOIN CUSTOMER c ON "
       "o.CUST_ID "
       "= c.CUST_ID"},
      {"SELECT c.CNAME, i.QTY FROM CUSTOMER c JOIN ORDERS o ON o.CUST_ID = c.CUST_ID JOIN ITEM i ON i.ORD_ID "
       "= "
       "o.ORD_ID"},
      {"SELECT c.CNAME, SUM(i.QTY) AS Q FROM CUSTOMER c JOIN ORDERS o ON o.CUST_ID = c.CUST_ID JOIN ITEM i "
       "ON "
       "i.ORD_ID = o.ORD_ID GROUP BY c.CNAME"},
      {"SELECT c.CNAME, SUM(i.QTY) AS Q FROM CUSTOMER c LEFT JOIN ORDERS o ON o.CUST_ID = c.CUST_ID LEFT "
       "JOIN "
       "ITEM i ON i.ORD_ID = o.ORD_ID GROUP BY c.CNAME HAVING SUM(i.QTY) > 2"},
      {"SELECT i.QTY, c.CNAME FROM ITEM i, ORDERS o, CUSTOMER c WHERE i.ORD_ID = o.ORD_ID AND o.CUST_ID = "
       "c.CUST_ID"},
      {"SELECT i.ITEM_ID, i.QTY * o.AMOUNT AS VALUE_ FROM ITEM i JOIN ORDERS o ON i.ORD_ID = o.ORD_ID WHERE "
       "i.QTY > 1"},
      {"SELECT o.CUST_ID, COUNT(i.ITEM_ID) AS ITEMS FROM ORDERS o LEFT JOIN ITEM i ON i.ORD_ID = o.ORD_ID "
       "GROUP "
       "BY o.CUST_ID"},
      {"SELECT i.QTY, c.CNAME FROM ITEM i JOIN ORDERS o ON i.ORD_ID = o.ORD_ID RIGHT JOIN CUSTOMER c ON "
       "o.CUST_ID = c.CUST_ID",
       IDS_VIEW_PARSE_OUTER_ORDER},
      {"SELECT i.QTY FROM ITEM i JOIN CUSTOMER c ON i.ORD_ID = c.CUST_ID", IDS_VIEW_PARSE_NOT_KEY},
      // Self joins.
      {"SELECT e.ENAME, b.ENAME AS BOSS FROM EMPLOYEE e JOIN EMPLOYEE b ON e.BOSS_ID = b.EMP_ID"},
      {"SELECT e.ENAME, b.ENAME AS BOSS FROM EMPLOYEE e LEFT JOIN EMPLOYEE b ON e.BOSS_ID = b.EMP_ID"},
      {"SELECT e.ENAME, b.ENAME AS BOSS FROM EMPLOYEE e, EMPLOYEE b WHERE e.BOSS_ID = b.EMP_ID"},
      {"SELECT e.ENAME, b.ENAME AS BOSS FROM EMPLOYEE e JOIN EMPLOYEE b ON e.BOSS_ID = b.EMP_ID WHERE "
       "b.ENAME = "
       "'Zed'"},
      {"SELECT b.ENAME AS BOSS, COUNT(*) AS N FROM EMPLOYEE e JOIN EMPLOYEE b ON e.BOSS_ID = b.EMP_ID GROUP "
       "BY "
       "b.ENAME"},
      {"SELECT e.ENAME AS NAME, b.ENAME AS BOSS_NAME FROM EMPLOYEE e LEFT JOIN EMPLOYEE b ON e.BOSS_ID = "
       "b.EMP_ID ORDER BY e.ENAME"},
      {"SELECT e.ENAME, boss.ENAME AS B FROM EMPLOYEE e RIGHT JOIN EMPLOYEE boss ON e.BOSS_ID = boss.EMP_ID"},
      {"SELECT e.ENAME, b.ENAME AS BOSS, bb.ENAME AS TOP_BOSS FROM EMPLOYEE e JOIN EMPLOYEE b ON e.BOSS_ID = "
       "b.EMP_ID JOIN EMPLOYEE bb ON b.BOSS_ID = bb.EMP_ID",
       IDS_VIEW_PARSE_RELATION_TWICE},
      {"SELECT e.ENAME, b1.ENAME AS B1, b2.ENAME AS B2 FROM EMPLOYEE e JOIN EMPLOYEE b1 ON e.BOSS_ID = "
       "b1.EMP_ID "
       "JOIN EMPLOYEE b2 ON e.BOSS_ID = b2.EMP_ID",
       IDS_VIEW_PARSE_SAME_PATH},
      {"SELECT e.ENAME, s.ENAME AS WORKER FROM EMPLOYEE e JOIN EMPLOYEE s ON s.BOSS_ID = e.EMP_ID",
       IDS_VIEW_PARSE_NOT_KEY},
      // Sub-queries in the select list and in WHERE.
      {"SELECT CNAME, (SELECT COUNT(*) FROM ORDERS o WHERE o.CUST_ID = c.CUST_ID) AS N FROM CUSTOMER c"},
      {"SELECT CNAME FROM CUSTOMER c WHERE EXISTS (SELECT 1 FROM ORDERS o WHERE o.CUST_ID = c.CUST_ID)"},
      {"SELECT CNAME FROM CUSTOMER c WHERE NOT EXISTS (SELECT 1 FROM ORDERS o WHERE o.CUST_ID = c.CUST_ID)"},
      {"SELECT CNAME FROM CUSTOMER WHERE CUST_ID IN (SELECT CUST_ID FROM ORDERS WHERE AMOUNT > 10)"},
      {"SELECT ORD_ID FROM ORDERS WHERE AMOUNT > (SELECT AVG(AMOUNT) FROM ORDERS)"},
      {"SELECT CNAME, (SELECT MAX(AMOUNT) FROM ORDERS WHERE ORDERS.CUST_ID = CUSTOMER.CUST_ID) AS TOP_AMOUNT "
       "FROM "
       "CUSTOMER"},
      {"SELECT o.ORD_ID, o.AMOUNT - (SELECT MIN(AMOUNT) FROM ORDERS) AS ABOVE FROM ORDERS o"},
      {"SELECT e.ENAME FROM EMPLOYEE e WHERE e.BOSS_ID IN (SELECT b.EMP_ID FROM EMPLOYEE b WHERE b.BOSS_ID "
       "IS "
       "NULL)"},
      {"SELECT c.CNAME FROM CUSTOMER c WHERE NOT EXISTS (SELECT 1 FROM ORDERS c WHERE c.CUST_ID = 1)",
       IDS_VIEW_PARSE_SUBQUERY_NAME},
      {"SELECT t.CUST_ID FROM (SELECT CUST_ID FROM ORDERS) t", IDS_VIEW_PARSE_DERIVED},
      {"SELECT x.N FROM (SELECT COUNT(*) AS N FROM ORDERS) AS x", IDS_VIEW_PARSE_DERIVED},
      {"SELECT c.CNAME, o.N FROM CUSTOMER c JOIN (SELECT CUST_ID, COUNT(*) AS N FROM ORDERS GROUP BY "
       "CUST_ID) o "
       "ON o.CUST_ID = c.CUST_ID",
       IDS_VIEW_PARSE_DERIVED},
      // Set operations.
      {"SELECT CNAME FROM CUSTOMER UNION SELECT ENAME FROM EMPLOYEE"},
      {"SELECT CNAME FROM CUSTOMER UNION ALL SELECT ENAME FROM EMPLOYEE"},
      {"SELECT CUST_ID FROM CUSTOMER INTERSECT SELECT CUST_ID FROM ORDERS", 0, kNotMySql},
      {"SELECT CUST_ID FROM CUSTOMER EXCEPT SELECT CUST_ID FROM ORDERS", 0, kNotMySql},
      {"SELECT CNAME FROM CUSTOMER UNION SELECT ENAME FROM EMPLOYEE ORDER BY 1"},
      {"SELECT CNAME AS N FROM CUSTOMER UNION SELECT ENAME FROM EMPLOYEE UNION SELECT 'x' FROM ORDERS"},
      {"SELECT CUST_ID FROM CUSTOMER WHERE CUST_ID > 1 UNION SELECT CUST_ID FROM ORDERS WHERE AMOUNT > 20"},
      {"SELECT c.CNAME FROM CUSTOMER c UNION SELECT e.ENAME FROM EMPLOYEE e"},
      {"SELECT CUST_ID FROM CUSTOMER c UNION SELECT c.CUST_ID FROM ORDERS c"},
      {"SELECT CNAME FROM CUSTOMER UNION SELECT ENAME FROM EMPLOYEE ORDER BY CNAME DESC"},
      {"SELECT CUST_ID FROM ORDERS EXCEPT SELECT CUST_ID FROM CUSTOMER WHERE CNAME = 'Cy'", 0, kNotMySql},
      {"SELECT CUST_ID, COUNT(*) AS N FROM ORDERS GROUP BY CUST_ID UNION SELECT CUST_ID, 0 FROM CUSTOMER"},
      // ORDER BY.
      {"SELECT CNAME FROM CUSTOMER ORDER BY CNAME"},
      {"SELECT CNAME FROM CUSTOMER ORDER BY CNAME DESC"},
      {"SELECT CUST_ID, CNAME FROM CUSTOMER ORDER BY 2 DESC"},
      {"SELECT CNAME FROM CUSTOMER ORDER BY CUST_ID DESC"},
      {"SELECT CNAME AS N FROM CUSTOMER ORDER BY N"},
      {"SELECT CNAME AS N FROM CUSTOMER ORDER BY CNAME"},
      {"SELECT c.CNAME FROM CUSTOMER c ORDER BY c.CNAME"},
      {"SELECT CUST_ID, AMOUNT FROM ORDERS ORDER BY CUST_ID, AMOUNT DESC"},
      {"SELECT CNAME FROM CUSTOMER ORDER BY UPPER(CNAME)", IDS_VIEW_PARSE_SORT_EXPRESSION},
      {"SELECT CNAME FROM CUSTOMER ORDER BY CNAME NULLS LAST", IDS_VIEW_PARSE_NOT_KEPT, kNotMySql},
      {"SELECT CNAME FROM CUSTOMER LIMIT 2", IDS_VIEW_PARSE_NOT_KEPT},
      {"SELECT CNAME FROM CUSTOMER ORDER BY CNAME LIMIT 2 OFFSET 1", IDS_VIEW_PARSE_NOT_KEPT},
      {"SELECT TOP 2 CNAME FROM CUSTOMER", IDS_VIEW_PARSE_NOT_KEPT, kNotMySql, true},
      // Views of the model in FROM.
      {"SELECT * FROM V_BIG_ORDERS"},
      {"SELECT ORD_ID FROM V_BIG_ORDERS WHERE AMOUNT > 20"},
      {"SELECT v.ORD_ID, v.AMOUNT FROM V_BIG_ORDERS v"},
      {"SELECT c.CNAME, v.AMOUNT FROM CUSTOMER c, V_BIG_ORDERS v WHERE v.CUST_ID = c.CUST_ID"},
      {"SELECT v.ORD_ID, c.CNAME FROM V_BIG_ORDERS v, CUSTOMER c WHERE v.CUST_ID = c.CUST_ID"},
      {"SELECT c.CNAME, v.AMOUNT FROM CUSTOMER c JOIN V_BIG_ORDERS v ON v.CUST_ID = c.CUST_ID",
       IDS_VIEW_PARSE_NOT_KEPT},
      // Names the parser cannot place (SQLite refuses them too).
      {"SELECT AMMOUNT FROM ORDERS", IDS_VIEW_PARSE_NO_COLUMN, true, true},
      {"SELECT z.CNAME FROM CUSTOMER c", IDS_VIEW_PARSE_NO_QUALIFIER, true, true},
      {"SELECT CNAME FROM CUSTOMERS", IDS_VIEW_PARSE_NO_TABLE, true, true},
      {"SELECT ORD_ID FROM ORDERS WHERE AMMOUNT > 1", IDS_VIEW_PARSE_NO_COLUMN, true, true},
      {"SELECT ORD_ID FROM ORDERS ORDER BY AMMOUNT", IDS_VIEW_PARSE_NO_COLUMN, true, true},
      {"SELECT CNAME FROM CUSTOMER c, CUSTOMER c", IDS_VIEW_PARSE_TWICE, true, true},
  };
  return cases;
}

// A database's answer to a statement: its column names (upper case) and rows, each row its
// values in order ("NULL" for a null), one text.
struct tResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> columns;
  std::vector<std::string> rows;
};

class tSqlite {
 public:
  tSqlite() { sqlite3_open(":memory:", &db_); }
  ~tSqlite() { sqlite3_close(db_); }
  tSqlite(const tSqlite&) = delete;
  tSqlite& operator=(const tSqlite&) = delete;

  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  tResult Query(const std::string& sql) {
    tResult result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      result.error = sqlite3_errmsg(db_);
      return result;
    }
    const int count = sqlite3_column_count(statement);
    for (int c = 0; c < count; ++c)
      result.columns.push_back(tString(sqlite3_column_name(statement, c)).Upper().Str());
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < count; ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row += (c > 0 ? "|" : "") +
               (text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : "NULL");
      }
      result.rows.push_back(row);
    }
    result.ok = step == SQLITE_DONE;
    if (!result.ok) result.error = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    std::sort(result.rows.begin(), result.rows.end());
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// What a view's record and fields hold, to see that a refused parse changed nothing.
std::string view_state(tDataModel* model, int32_t viewId) {
  std::string state;
  tRef<tDescriptor> view(model->GetLogViewById(viewId));
  for (const char* field :
       {"I_ENTITY", "SQL", "WHERE", "HAVING", "UNION", "DUPLICATES", "ALL_FIELDS", "JOINS_TYPE", "AUTO_SQL"})
    state += std::string(field) + "=" + field_text(view.Get(), field).Str() + "\n";
  tRef<tVFieldsDescr> fields(model->NewViewFieldsDescr(viewId, nullptr));
  for (int32_t r = fields ? fields->First() : -1; r > 0; r = fields->Skip(r, 1)) {
    tRef<tDescriptor> row(fields->GetItem(r));
    state += std::to_string(r) + ":";
    for (const char* field : {"IDENTIFIER", "NAME", "I_FIELD", "I_VFIELD", "I_ENTITY", "I_PATH", "EXPR",
                              "NUMBER", "GROUP", "ORDER", "S_OPTION", "WHERE", "HAVING"})
      state += std::string(" ") + field_text(row.Get(), field).Str();
    state += "\n";
  }
  return state;
}

class LogViewRoundTripTest : public tViewModelTest {
 protected:
  void SetUp() override {
    tViewModelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(programFolder.Use(temp.Path()), "");
    for (const char* statement : view_rows::kTables) ASSERT_TRUE(sqlite.Exec(statement)) << statement;
    for (const char* statement : view_rows::kMoreRows) ASSERT_TRUE(sqlite.Exec(statement)) << statement;
    // A view of the model, and the same view in the database, for the statements that read it.
    bigOrders = AddView({{"V_NAME", "V_BIG_ORDERS"},
                         {"I_ENTITY", id(kOrders)},
                         {"AUTO_SQL", "T"},
                         {"WHERE", "ORDERS.AMOUNT > 10"}});
    AddColumn(bigOrders,
              {{"I_FIELD", id(kOrdId)}, {"I_ENTITY", id(kOrders)}, {"NAME", "ORD_ID"}, {"NUMBER", "1"}});
    AddColumn(bigOrders,
              {{"I_FIELD", id(kOrdCust)}, {"I_ENTITY", id(kOrders)}, {"NAME", "CUST_ID"}, {"NUMBER", "2"}});
    AddColumn(bigOrders,
              {{"I_FIELD", id(kAmount)}, {"I_ENTITY", id(kOrders)}, {"NAME", "AMOUNT"}, {"NUMBER", "3"}});
    viewStatement = Statement(bigOrders);
    ASSERT_TRUE(sqlite.Exec("CREATE VIEW V_BIG_ORDERS AS " + viewStatement)) << viewStatement;
  }

  void SetStyle(int32_t viewId, const char* style) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    ASSERT_TRUE(put_field_text(row.Get(), "VIEW_STYLE", style));
    row->Flush();
  }

  tParserProgramFolder programFolder;
  tSqlite sqlite;
  int32_t bigOrders = 0;
  std::string viewStatement;
};

TEST_F(LogViewRoundTripTest, StatementsParsedBackGiveTheSameRowsOrAreRefusedUntouched) {
  tLogViewParser parser(model.Get());
  mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
  const bool withMariaDb = server.Available();
  if (!withMariaDb && !server.IsMissingPackage()) ADD_FAILURE() << server.SkipReason();
  std::string output;
  if (withMariaDb) {
    ASSERT_TRUE(server.CreateDatabase("dv_parsed", output)) << output;
    std::string tables;
    for (const char* statement : view_rows::kTables) tables += std::string(statement) + ";\n";
    for (const char* statement : view_rows::kMoreRows) tables += std::string(statement) + ";\n";
    tables += "CREATE VIEW V_BIG_ORDERS AS SELECT ORD_ID, CUST_ID, AMOUNT FROM ORDERS WHERE AMOUNT > 10;\n";
    ASSERT_TRUE(server.Query("dv_parsed", tables, output)) << output;
  }
  int accepted = 0;
  int refused = 0;
  int onMariaDb = 0;
  std::map<uint32_t, int> refusals;
  int number = 0;
  for (const tStatementCase& one : statement_cases()) {
    ++number;
    SCOPED_TRACE(one.sql);
    const tResult original = sqlite.Query(one.sql);
    EXPECT_EQ(original.ok, !one.invalid) << original.error;
    const int32_t viewId = AddView({{"V_NAME", "V_PARSED_" + std::to_string(number)},
                                    {"I_ENTITY", id(kCustomer)},
                                    {"AUTO_SQL", "F"},
                                    {"SQL", one.sql},
                                    {"WHERE", "stale"},
                                    {"VIEW_STYLE", "DB2"}});
    const std::string before = view_state(model.Get(), viewId);
    const int32_t pathsBefore = manager->KnownPaths().Count();
    const bool parsed = parser.Parse(viewId, one.sql);
    if (!parsed) {
      ++refused;
      ++refusals[one.refusal];
      EXPECT_NE(one.refusal, 0u) << "refused: " << parser.ErrorText().Str();
      EXPECT_EQ(view_state(model.Get(), viewId), before) << "a refused parse changed the view";
      EXPECT_EQ(manager->KnownPaths().Count(), pathsBefore);
      tString reason;
      format_res_string(reason, one.refusal, tString("@@"));
      const std::string text = reason.Str();
      const std::string head = text.substr(0, text.find("@@"));
      const std::string tail = text.substr(text.find("@@") + 2);
      EXPECT_NE(std::string(parser.ErrorText().Str()).find(head.size() > tail.size() ? head : tail),
                std::string::npos)
          << parser.ErrorText().Str();
      EXPECT_EQ(std::string(parser.ErrorText().Str()).rfind("Line ", 0), 0u) << parser.ErrorText().Str();
      continue;
    }
    EXPECT_EQ(one.refusal, 0u) << "taken, though it should be refused";
    ++accepted;
    const std::string built = Statement(viewId);
    const tResult again = sqlite.Query(built);
    if (!again.ok) {
      ADD_FAILURE() << built << "\n" << again.error;
      continue;
    }
    EXPECT_EQ(again.columns, original.columns) << built;
    EXPECT_EQ(again.rows, original.rows) << built;
    if (!one.mysql || !withMariaDb) continue;
    SetStyle(viewId, "MYSQL 5");
    const std::string mysql = Statement(viewId);
    std::string first;
    std::string second;
    if (!server.Query("dv_parsed", one.sql, first)) {
      ADD_FAILURE() << "MariaDB: " << first;
      continue;
    }
    if (!server.Query("dv_parsed", mysql, second)) {
      ADD_FAILURE() << mysql << "\n" << second;
      continue;
    }
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (auto [text, rows] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
      size_t start = 0;
      while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        rows->push_back(text->substr(start, end - start));
        start = end + 1;
      }
      std::sort(rows->begin(), rows->end());
    }
    EXPECT_EQ(b, a) << mysql;
    ++onMariaDb;
  }
  std::string kinds;
  for (const auto& [id, count] : refusals) kinds += " " + std::to_string(id) + "x" + std::to_string(count);
  std::cout << "[ statements ] " << statement_cases().size() << " parsed: " << accepted
            << " taken and the same, " << refused << " refused (" << kinds << " ), " << onMariaDb
            << " also run on MariaDB\n";
  EXPECT_GE(statement_cases().size(), 150u);
}

}  // namespace

}  // namespace log_view_roundtrip_test
