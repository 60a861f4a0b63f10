#include "codegen/engine/statement_slots.h"

#include <sql.h>
#include <sqlext.h>

void* StatementSlots[kStatementSlotCount] = {};
void* StatementSlotConnections[kStatementSlotCount] = {};

namespace {

void free_slot(int32_t index) {
  if (StatementSlots[index] != nullptr) SQLFreeStmt(static_cast<SQLHSTMT>(StatementSlots[index]), SQL_DROP);
  StatementSlots[index] = nullptr;
  StatementSlotConnections[index] = nullptr;
}

}  // namespace

void free_statement_slots() {
  for (int32_t index = 0; index < kStatementSlotCount; ++index) free_slot(index);
}

void free_statement_slots_of(void* connection) {
  if (connection == nullptr) return;
  for (int32_t index = 0; index < kStatementSlotCount; ++index) {
    if (StatementSlotConnections[index] == connection) free_slot(index);
  }
}
