#pragma once
// A model to document: a MYSQL 5 model of 30 entities made the way the program makes them (the
// diagram's entity tool, the field list's append with a base type or a domain applied, key
// changes, the relationship tool with its key migration, the index sheet, the browsers' appends of
// constraints, triggers, views, procedures, domains, rules, defaults, table spaces, storage and
// connections), and the program's report definitions with their section map as installed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codegen/template_fixture.h"

namespace model_report_pdf {

// One entity of the fixture model and the names of the fields it was given (its key first).
struct tFixtureEntity {
  int32_t id;
  std::string name;
  std::vector<std::string> fields;
};

// The fixture view's statement.
inline const std::string kViewSql =
    "SELECT CUSTOMER_NAME, ORDERS_DATE FROM CUSTOMER JOIN ORDERS ON ORDERS_CUSTOMER_REF = CUSTOMER_ID";

class tModelReportModelTest : public template_test::tTemplateTest {
 protected:
  static constexpr int32_t kFirstEntity = 101;

  // The installed report definitions (Model_Mdb.rpt, its subreports, _CRYSTL.stp).
  static std::string ReportsFolder() { return std::string(test_tables_folder()) + "/reports"; }

  // The thirty entities, their fields of several types (integer key, text, money of the domain,
  // date, memo; the children also get the parent's key migrated), relationships of a chain of
  // parents and children, an index, an alternate key, a constraint, a trigger and the model-wide
  // objects: a domain, a rule, a default, a view, a procedure, a table space, a storage entry and a
  // connection.
  void MakeDocumentedModel() {
    static const char* const kNames[] = {
        "CUSTOMER", "ORDERS",   "ORDER_LINE", "PRODUCT",   "CATEGORY", "SUPPLIER",  "WAREHOUSE", "STOCK",
        "SHIPMENT", "CARRIER",  "INVOICE",    "PAYMENT",   "CURRENCY", "COUNTRY",   "REGION",    "ADDRESS",
        "CONTACT",  "EMPLOYEE", "DEPARTMENT", "PROJECT",   "TASK",     "TIMESHEET", "CONTRACT",  "PRICE_LIST",
        "DISCOUNT", "TAX_RATE", "RETURNS",    "COMPLAINT", "SURVEY",   "AUDIT_LOG"};
    static_assert(std::size(kNames) == 30);

    // The model's settings, as its settings sheet gives them.
    const std::pair<const char*, const char*> settings[] = {{"M_TITLE", "Orders and stock"},
                                                            {"COMPANY", "Example Trading"},
                                                            {"DESIGNER", "Data Team"},
                                                            {"VERSION", "1.2"}};
    for (const auto& [field, value] : settings) model->PutSetting(field, value);

    domainMoney = AddObject(model->GetDomainsDescr(), {{"D_NAME", "D_MONEY"},
                                                       {"CATEGORY", "U"},
                                                       {"I_TYPE", "92210"},
                                                       {"TYPE", "N"},  // the letter, as applied
                                                       {"LEN", "12"},
                                                       {"DEC", "2"},
                                                       {"NULL", "T"},
                                                       {"RULE_EXP", "VALUE >= 0"}});
    ASSERT_GT(domainMoney, 0);

    int32_t fieldId = 1001;
    for (int32_t i = 0; i < 30; ++i) {
      tFixtureEntity entity{kFirstEntity + i, kNames[i], {}};
      AddEntity(entity.id, entity.name);
      const std::string& n = entity.name;
      const std::vector<template_test::tFieldRow> rows = {
          {fieldId, "", "INT", 0, 0, true, false, false, "", 92208},
          {fieldId + 1, "", "VARCHAR(*)", 40, 0, false, false, false, "", 92201},
          {fieldId + 2, "", "D_MONEY", 0, 0, false, true, false, "0", domainMoney},
          {fieldId + 3, "", "DATE", 0, 0, false, true, false, "", 92213},
          {fieldId + 4, "", "TEXT", 0, 0, false, true, false, "", 92203},
      };
      const std::string names[] = {n + "_ID", n + "_NAME", n + "_AMOUNT", n + "_DATE", n + "_NOTES"};
      for (size_t f = 0; f < rows.size(); ++f) {
        template_test::tFieldRow row = rows[f];
        row.name = names[f].c_str();
        AddField(entity.id, static_cast<int32_t>(f) + 1, row);
        entity.fields.push_back(names[f]);
      }
      // A child of the chain gets a field that takes its parent's key.
      if (i > 0 && i < 10) {
        const std::string reference = n + "_" + entities.back().name + "_REF";
        AddField(entity.id, 6, {fieldId + 5, reference.c_str(), "INT", 0, 0, false, true, false, "", 92208});
        entity.fields.push_back(reference);
      }
      fieldId += 10;
      entities.push_back(entity);
      if (HasFatalFailure()) return;
    }
    // The chain: each of the first ten entities is the parent of the next.
    for (int32_t i = 1; i < 10; ++i) {
      const int32_t parentKey = 1001 + (i - 1) * 10;
      const int32_t childReference = 1001 + i * 10 + 5;
      AddRelation(301 + i, kFirstEntity + i - 1, kFirstEntity + i, '1', {{childReference, parentKey}},
                  RuleValues("FK_" + entities[static_cast<size_t>(i)].name + "_" +
                                 entities[static_cast<size_t>(i - 1)].name,
                             "RRRR"));
    }
    AddIndex(kFirstEntity, 601, 0, "IX_CUSTOMER_NAME", "R", false, {{1002, false}});
    AddObject(tRef<tTableDescr>(model->NewEntityAlternatesDescr(kFirstEntity)).Get(),
              {{"NAME", "AK_CUSTOMER_NAME"}, {"COL_LIST", "1002|1004|"}});
    AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(kFirstEntity + 1)).Get(),
              {{"NAME", "CK_ORDERS_AMOUNT"}, {"CODE", "ORDERS_AMOUNT >= 0"}});
    AddTrigger(0, kFirstEntity + 1,
               {{"NAME", "TR_ORDERS_STAMP"},
                {"EVENT", "BI"},
                {"ACTION", "C"},
                {"CODE", "SET NEW.ORDERS_DATE = CURRENT_DATE;"}});
    AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_CUSTOMER_ORDERS"},
                                          {"TITLE", "Customers with their orders"},
                                          {"AUTO_SQL", "F"},
                                          {"SQL", kViewSql}});
    AddObject(model->GetProceduresDescr(),
              {{"NAME", "P_COUNT_ORDERS"},
               {"TYPE", "PROCEDURE"},
               {"ACTION", "C"},
               {"CODE", "CREATE PROCEDURE P_COUNT_ORDERS()\nBEGIN\n  SELECT COUNT(*) FROM ORDERS;\nEND"}});
    AddObject(model->GetRulesDescr(), {{"NAME", "R_NOT_NEGATIVE"}, {"TYPE", "C"}, {"CODE", "@VALUE >= 0"}});
    AddObject(model->GetDefaultsDescr(), {{"NAME", "DF_ZERO"}, {"TYPE", "D"}, {"CODE", "0"}});
    AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_MAIN"}, {"TYPE", "P"}, {"PH_NAME", "ts_main"}});
    AddObject(model->GetStoragesDescr(), {{"NAME", "ST_LARGE"}, {"TYPE", "G"}});
    AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "CN_REMOTE"}, {"DATA_SOURC", "remote_dsn"}});
  }

  std::vector<tFixtureEntity> entities;
  int32_t domainMoney = 0;
};

}  // namespace model_report_pdf
