#pragma once
// The report database: the file the report export (dictjet) fills in the model folder from the
// model's dictionary, copied there afresh from the program folder's empty template before each
// report run. An SQLite 3 database.

inline constexpr const char* kReportDatabaseName = "dalvo_jet.db";
