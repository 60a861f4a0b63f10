/*
 * Joins the non-empty uname fields with single spaces; when all four are empty the text is
 * "Linux", as when the call fails.
 */
#include "foundation/win_ver.h"

#include <sys/utsname.h>

#include <string>

tWinVer::tWinVer() = default;

tTmpStr tWinVer::GetEditionText() const {
  utsname names{};
  if (uname(&names) != 0) return tTmpStr("Linux");
  std::string text;
  for (const char* part : {names.sysname, names.release, names.version, names.machine}) {
    if (*part == '\0') continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return tTmpStr(text.empty() ? "Linux" : text.c_str());
}
