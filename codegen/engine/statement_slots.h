#pragma once
// The ODBC statements that templates opened, numbered 1 to 20 by the template ODBC commands
// (slot n is entry n - 1); a null handle is a free slot. The handles are ODBC statement handles
// (SQLHSTMT); the header stays free of the ODBC headers, whose Windows type names clash with
// the Win32 layer's.

#include <cstdint>

inline constexpr int32_t kStatementSlotCount = 20;
extern void* StatementSlots[kStatementSlotCount];

// Drops every open statement and empties the slots.
void free_statement_slots();
