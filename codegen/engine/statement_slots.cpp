#include "codegen/engine/statement_slots.h"

#include <sql.h>
#include <sqlext.h>

void* StatementSlots[kStatementSlotCount] = {};

void free_statement_slots() {
  for (void*& slot : StatementSlots) {
    if (slot == nullptr) continue;
    SQLFreeStmt(static_cast<SQLHSTMT>(slot), SQL_DROP);
    slot = nullptr;
  }
}
