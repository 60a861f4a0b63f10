#pragma once
// The user's ODBC data sources through unixODBC's installer library (odbcinst): the installed
// drivers, the data sources of the user's odbc.ini ($ODBCINI, else ~/.odbc.ini) with their
// attributes, and writing and removing one. Every call works on the user's sources, never the
// system's.

#include <string>
#include <utility>
#include <vector>

struct tDataSource {
  std::string name;
  std::string driver;
  std::vector<std::pair<std::string, std::string>> attributes;  // key, value; Driver not among them
};

class tOdbcInstaller {
 public:
  std::vector<std::string> Drivers();
  std::vector<tDataSource> DataSources();
  // Writes a data source (replacing one of that name). False with the reason in Error(): a name or
  // attribute the odbc.ini format cannot hold, a password (never stored: it is asked at connect
  // time), or the installer's own refusal.
  bool Write(const tDataSource& source);
  bool Remove(const std::string& name);
  const std::string& Error() const { return error_; }

  // True when the text may be a data source's name: not empty, none of the characters ODBC
  // reserves ("[]{}(),;?*=!@\"), no control character, no blank at either end.
  static bool IsValidName(const std::string& name);

 private:
  bool Fail(const std::string& what);
  std::string error_;
};
