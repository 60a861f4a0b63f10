#pragma once
// The ODBC statements that templates opened, numbered 1 to 20 by the template ODBC commands
// (slot n is entry n - 1); a null handle is a free slot. Each taken slot remembers the connection
// its statement runs on, so the statements of a connection can be dropped when it closes. The
// handles are ODBC handles (SQLHSTMT, SQLHDBC); the header stays free of the ODBC headers, whose
// Windows type names clash with the Win32 layer's.

#include <cstdint>

inline constexpr int32_t kStatementSlotCount = 20;
extern void* StatementSlots[kStatementSlotCount];
extern void* StatementSlotConnections[kStatementSlotCount];

// Drops every open statement and empties the slots.
void free_statement_slots();
// Drops the statements that run on the connection and empties their slots.
void free_statement_slots_of(void* connection);
