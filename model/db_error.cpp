/*
 * Clears the engine context's error, if there is one, and the last error regardless.
 */
#include "model/db_error.h"

#include "foundation/class_x.h"
#include "foundation/code_base.h"
#include "platform/xbase/context.h"

void clear_db_error() {
  if (tXbContext* context = tCodeBase::Instance()->Context()) context->ClearError();
  last_error().Take();
}
