#pragma once
// The tables of the shared view model (view_model_fixture.h) and their rows, as plain SQL that
// SQLite, MariaDB and Firebird all read, for the tests that run views on a database: customers
// with and without orders, an order without a customer, items with and without an order, and
// employees under a chain of bosses.

namespace view_rows {

inline const char* const kTables[] = {
    "CREATE TABLE CUSTOMER (CUST_ID INTEGER NOT NULL PRIMARY KEY, CNAME VARCHAR(30))",
    "CREATE TABLE ORDERS (ORD_ID INTEGER NOT NULL PRIMARY KEY, CUST_ID INTEGER, AMOUNT INTEGER)",
    "CREATE TABLE ITEM (ITEM_ID INTEGER NOT NULL PRIMARY KEY, ORD_ID INTEGER, QTY INTEGER)",
    "CREATE TABLE EMPLOYEE (EMP_ID INTEGER NOT NULL PRIMARY KEY, BOSS_ID INTEGER, ENAME VARCHAR(30))",
    "INSERT INTO CUSTOMER VALUES (1, 'Ann')",
    "INSERT INTO CUSTOMER VALUES (2, 'Bob')",
    "INSERT INTO CUSTOMER VALUES (3, 'Cy')",
    "INSERT INTO ORDERS VALUES (10, 1, 5)",
    "INSERT INTO ORDERS VALUES (11, 1, 20)",
    "INSERT INTO ORDERS VALUES (12, 2, 15)",
    "INSERT INTO ORDERS VALUES (13, 2, 30)",
    "INSERT INTO ORDERS VALUES (14, 3, 8)",
    "INSERT INTO ITEM VALUES (100, 10, 1)",
    "INSERT INTO ITEM VALUES (101, 11, 2)",
    "INSERT INTO ITEM VALUES (102, NULL, 3)",
    "INSERT INTO EMPLOYEE VALUES (1, NULL, 'Zed')",
    "INSERT INTO EMPLOYEE VALUES (2, 1, 'Yan')",
    "INSERT INTO EMPLOYEE VALUES (3, 2, 'Xi')",
};

// More rows for the statements parsed back: a customer without orders, an order without a
// customer, an order with two items, a second employee under the top boss.
inline const char* const kMoreRows[] = {
    "INSERT INTO CUSTOMER VALUES (4, 'Dee')",   "INSERT INTO ORDERS VALUES (15, NULL, 12)",
    "INSERT INTO ITEM VALUES (103, 13, 4)",     "INSERT INTO ITEM VALUES (104, 13, 1)",
    "INSERT INTO EMPLOYEE VALUES (4, 1, 'Wu')",
};

}  // namespace view_rows
