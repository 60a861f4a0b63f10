/*
 * Keeps one process-wide host pointer without owning it; the setter hands back the previous one.
 */
#include "codegen/engine/template_host.h"

namespace {

tTemplateHost* installedHost = nullptr;

}  // namespace

tTemplateHost* template_host() {
  return installedHost;
}

tTemplateHost* set_template_host(tTemplateHost* host) {
  tTemplateHost* previous = installedHost;
  installedHost = host;
  return previous;
}
