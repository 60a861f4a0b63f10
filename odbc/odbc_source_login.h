#pragma once
// What a data source's own entry (the user's odbc.ini, else the system's) says about its login:
// drivers connect with the user and password written there when the connect string names none,
// so a source whose entry holds both needs nobody to type them.

#include <string>

// True when the source's entry holds a user and a password under the keys the drivers read;
// `user` receives the user. The password is looked at, never handed out or kept.
bool source_supplies_login(const std::string& source, std::string& user);
