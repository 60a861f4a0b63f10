// The data-source entry's login, read through the installer's profile calls, which look in the
// user's odbc.ini and then the system's as the driver manager does.

#include "odbc/odbc_source_login.h"

#include <string.h>

#include <initializer_list>

#include "odbc/odbc_api.h"
// The installer's header after the program's ODBC types.
#include <odbcinst.h>

namespace {

constexpr int kValueSize = 1024;

// The first non-empty value of the keys in the source's entry; the buffer leaves no copy behind.
std::string entry_value(const std::string& source, std::initializer_list<const char*> keys) {
  char buffer[kValueSize];
  std::string value;
  for (const char* key : keys) {
    buffer[0] = '\0';
    const int length = SQLGetPrivateProfileString(source.c_str(), key, "", buffer, kValueSize, "odbc.ini");
    if (length > 0) value.assign(buffer, static_cast<size_t>(length));
    explicit_bzero(buffer, sizeof buffer);
    if (!value.empty()) break;
  }
  return value;
}

}  // namespace

bool source_supplies_login(const std::string& source, std::string& user) {
  user.clear();
  if (source.empty()) return false;
  UWORD mode = ODBC_BOTH_DSN;
  const bool knownMode = SQLGetConfigMode(&mode) != 0;
  SQLSetConfigMode(ODBC_BOTH_DSN);
  std::string found = entry_value(source, {"UID", "User", "Username"});
  std::string password = entry_value(source, {"PWD", "Password"});
  const bool supplied = !found.empty() && !password.empty();
  explicit_bzero(password.data(), password.size());
  if (knownMode) SQLSetConfigMode(mode);
  if (supplied) user = found;
  return supplied;
}
