// Stand-ins, weak, for the entity insert and delete, which the entity insert code defines; they
// keep the library linkable until that definition is in, which then takes precedence. This file
// sorts after that code in the library, so the real definitions are found first.

#include "dictionary/core/entity_descr.h"

__attribute__((weak)) bool tEntityDescr::Insert() {
  return false;
}
__attribute__((weak)) bool tEntityDescr::Delete() {
  return false;
}
