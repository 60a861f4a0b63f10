/*
 * Fills a relationship item from its record: the initializers read the identifiers once, and the
 * constructor body leaves the three texts to Refresh.
 */
#include "model/path_rel_item.h"

#include "model/trig_template.h"

tRelItem::tRelItem(tDescriptor* relation)
    : identifier(field_long(relation, "IDENTIFIER")),
      parentId(field_long(relation, "I_PARENT")),
      childId(field_long(relation, "I_CHILD")) {
  Refresh(relation);
}

void tRelItem::Refresh(tDescriptor* relation) {
  title = field_text(relation, "TITLE");
  phrase = field_text(relation, "PHRASE");
  childPhrase = field_text(relation, "C_PHRASE");
}
