/*
 * Keeps the installed importer in one function-local static pointer, null until the first install,
 * and never owns it.
 */
#include "agents/model_importer.h"

#include <utility>

namespace {

tModelImporter*& installed_importer() {
  static tModelImporter* importer = nullptr;
  return importer;
}

}  // namespace

tModelImporter* model_importer() {
  return installed_importer();
}

tModelImporter* set_model_importer(tModelImporter* importer) {
  return std::exchange(installed_importer(), importer);
}
