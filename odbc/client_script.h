#pragma once
// A generated script made to run as it stands in its system's own client. The generator ends
// every statement with a line of only the block separator, where the program's script runner
// splits; a statement whose body holds that separator itself (a trigger, a procedure, an
// EXECUTE BLOCK) would be cut by isql-fb or the mysql client, which end a statement at the first
// terminator. Such a statement is wrapped in the client's terminator directives (isql's
// SET TERM, the mysql client's DELIMITER), which the program's runner reads as well. Headless.

#include <string>

#include "foundation/string.h"

// The directives a system's client needs around a statement with a body.
enum class tClientBlocks { kNone, kSetTerm, kDelimiter };

tClientBlocks client_blocks_of(const tStr& dbms);
// The script with every statement that holds the separator inside it (outside literals and
// comments) wrapped in the directives; the text as it is for kNone or a separator other than ";".
std::string script_for_client(const std::string& text, const std::string& separator, tClientBlocks blocks);
// The file rewritten so (durably); true when it needed nothing or was rewritten.
bool write_script_for_client(const std::string& file, const tStr& dbms, const tStr& separator);
