// The text lines of an entity box, rebuilt from the dictionary before every layout: the name,
// the description, the key and other field lines (with their markers and styles), the index
// lines and the view lines, by the box's display displayFlags.

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "model/data_model.h"

namespace {

// Style values of non-key lines: pen index × 4096 + font index.
constexpr int32_t kLogicalOnlyStyle = 7 * 4096 + 16;
constexpr int32_t kRedundantStyle = 6 * 4096 + 15;
constexpr int32_t kOrdinaryStyle = 5 * 4096 + 14;

// Looks the column up by name on each call, so it works for any record type; the REDUNDANT,
// P_INDEX, DESCRIPT and V_NAME columns are all read through here.
tString text_of(tDescriptor& record, const char* field) {
  tString value;
  record.GetField(value, record.FindText(field));
  return value;
}

tString trimmed(const tStr& text) {
  // Trims a temporary copy, so the caller's text stays as it was.
  return tString(tString(text.Str()).Trim());
}

bool is_true(tDescriptor& record, const char* field) {
  // Only the first character counts: "T", "true" and "t" are true, while an empty value, "1" or
  // "Y" is false.
  const tString value = text_of(record, field);
  return !value.IsEmpty() && (value.Str()[0] == 'T' || value.Str()[0] == 't');
}

// The caption of an entity as its box shows it.
tString entity_caption(tEntityDescr& entity, bool physical) {
  return trimmed(physical ? entity.GetTableName() : entity.GetDbmsTitle());
}

// The field's own text: its physical line, else its title or, when that is empty, its name.
tString field_text(tFieldDescr& field, bool physical, bool domains) {
  // The domains switch matters for the physical line only; the logical text ignores it.
  if (physical) return tString(field.GetPhysicalLine(domains));
  const tString title = trimmed(field.GetTitle());
  return title.IsEmpty() ? trimmed(field.GetName()) : title;
}

// The " [Entity.Field]" suffix of a foreign-key field, "" when the ancestor or its entity is gone.
tString ancestor_suffix(tDataModel& model, tFieldDescr& field, int32_t ancestorId, bool physical) {
  // The reference keeps the record alive while the cast pointer below is in use; the cast gives
  // null both for a missing record and for one of another type.
  tRef<tDescriptor> ancestorRecord(model.GetFieldById(ancestorId));
  auto* ancestor = dynamic_cast<tFieldDescr*>(ancestorRecord.Get());
  if (ancestor == nullptr) return tString();
  tRef<tDescriptor> entityRecord(model.GetEntityById(ancestor->GetEntityId()));
  auto* entity = dynamic_cast<tEntityDescr*>(entityRecord.Get());
  if (entity == nullptr) return tString();
  tString caption = entity_caption(*entity, physical);
  // Left empty in physical mode so that the next line takes the field name; in logical mode the
  // name is only the fallback for an empty title.
  tString name = physical ? tString() : trimmed(ancestor->GetTitle());
  if (name.IsEmpty()) name = trimmed(ancestor->GetName());
  // A field migrated from an object-typed key carries the attribute path it stands for, as
  // identifiers: shown by the attributes' names.
  const tString objectAttribute = trimmed(field.GetFkObjAttr());
  // The path is added after a dot: name "Address" with path "City" becomes "Address.City".
  if (!objectAttribute.IsEmpty()) {
    tDataObjectsTypeElDescr* elements = model.GetDataObjectsTypeElDescr();
    const tString path =
        elements != nullptr ? tString(elements->GetAttrPathName(objectAttribute)) : tString();
    name = tString(name.Concat(".").Concat(path));
  }
  // The ancestor's name is added only when it differs from this field's own. A field CustomerId
  // migrated from Customer.CustomerId gives " [Customer]", while BuyerId from the same ancestor
  // gives " [Customer.CustomerId]".
  const tString own = physical ? trimmed(field.GetName()) : field_text(field, false, false);
  if (!(own == name)) caption = tString(caption.Concat(".").Concat(name));
  return tString(tString(" [").Concat(caption).Concat("]"));
}

// A relationship title up to its first carriage return, "..." marking a cut.
tString first_title_line(const tStr& title) {
  const tString text(title.Str());
  const char* start = text.Str();
  // Only a carriage return ends the line: "Places\rOrders" gives "Places...", and a title without
  // one is returned whole, without dots.
  for (const char* at = start; *at != '\0'; ++at) {
    if (*at == '\r') return tString(tString(tSubStr(start, static_cast<int32_t>(at - start))).Concat("..."));
  }
  return text;
}

}  // namespace

// Finds the entity record through owner, agent and model, then refills each list whose display
// flag is set. The steps follow the dictionary's own row order, so the lines appear in that order
// too.
void tErdEntity::BuildTextLines() {
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  // A key of -1 stands for no entity, and any missing link in the chain above leads to the same
  // null record.
  tRef<tDescriptor> record(model != nullptr && key_ != -1 ? model->GetEntityById(GetKey().GetNumber())
                                                          : nullptr);
  auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
  // Without an entity the flags become 0, which switches off every section below. That is why
  // those sections use entity and model without testing them; a new section must also depend on a
  // flag.
  const uint32_t displayFlags = entity != nullptr ? GetFlags() : 0;
  const bool physical = (displayFlags & kPhysical) != 0;
  const bool ancestors = (displayFlags & kAncestors) != 0;

  // Cleared whatever the flags say, so a list that is switched off ends up empty. The name and
  // description are not cleared and keep their last text when their flag is off.
  keyLines_.clear();
  nonKeyLines_.clear();
  nonKeyStyles_.clear();
  indexLines_.clear();
  viewLines_.clear();
  primaryIndexLine_ = tString();

  if ((displayFlags & kShowName) != 0) name_ = entity_caption(*entity, physical);
  // Carriage returns become spaces, so the description reaches the layout without those line
  // breaks.
  if ((displayFlags & kShowDescription) != 0)
    description_ = tString(trimmed(text_of(*entity, "DESCRIPT")).Replaced('\r', ' '));

  if ((displayFlags & (kShowKeys | kShowAllFields)) != 0) {
    const bool domains = diagram != nullptr && diagram->GetDisplayDomains();
    tRef<tEntityFieldsDescr> fields(entity->NewFieldsDescr());
    // Rows are positive; zero or a negative value ends the walk, and a missing field list starts
    // at -1, so the loop body never runs.
    for (int32_t row = fields ? fields->First() : -1; row > 0; row = fields->Skip(row, 1)) {
      tRef<tDescriptor> item(fields->GetItem(row));
      auto* field = dynamic_cast<tFieldDescr*>(item.Get());
      if (field == nullptr) continue;
      const bool key = field->IsKey();
      const int32_t ancestorId = field->GetAncestorId();
      // With kShowKeys alone, key fields and fields that have an ancestor pass, and plain fields
      // are dropped; kShowAllFields lets everything through.
      if (!key && ancestorId == 0 && (displayFlags & kShowAllFields) == 0) continue;
      tString text = field_text(*field, physical, domains);
      if (ancestors && ancestorId != 0)
        text = tString(text.Concat(ancestor_suffix(*model, *field, ancestorId, physical)));
      // Key lines carry neither marker nor style, so they must leave the loop before the two
      // non-key lists are touched.
      if (key) {
        keyLines_.push_back(text);
        continue;
      }
      // The first character is a marker, not part of the name: a nullable "City" is stored as
      // "~City", a mandatory one as ";City".
      nonKeyLines_.push_back(tString(tString(field->IsNull() ? "~" : ";").Concat(text)));
      // One style is pushed for each non-key line, so both lists share the same index. The
      // logical-only test comes first: a field that is not physical gets that style even when it
      // is also redundant.
      nonKeyStyles_.push_back(!field->IsPhysical()           ? kLogicalOnlyStyle
                              : is_true(*field, "REDUNDANT") ? kRedundantStyle
                                                             : kOrdinaryStyle);
    }
  }

  if ((displayFlags & kShowIndexes) != 0) {
    tRef<tEntityIndexesDescr> indexes(entity->NewIndexesDescr());
    for (int32_t row = indexes ? indexes->First() : -1; row > 0; row = indexes->Skip(row, 1)) {
      tRef<tDescriptor> item(indexes->GetItem(row));
      auto* index = dynamic_cast<tIndexDescr*>(item.Get());
      if (index == nullptr) continue;
      const bool primary = is_true(*index, "P_INDEX");
      tString text;
      if (physical) {
        text = trimmed(index->GetQualifiedName(entity->IsDbfFamily()));
      } else {
        tString relationTitle;
        int32_t parentId = 0;
        const int32_t relationId = index->GetRelationId();
        // A relation id of 0 means the index belongs to no relationship; the title then stays
        // empty and parentId stays 0.
        tRef<tDescriptor> relationRecord(relationId != 0 ? model->GetRelationById(relationId) : nullptr);
        if (auto* relation = dynamic_cast<tRelationDescr*>(relationRecord.Get())) {
          relationTitle = first_title_line(trimmed(relation->GetTitle()));
          parentId = relation->GetParentId();
        }
        // For a relationship titled "Places", a primary index reads "PI,FI (Places)" and another
        // one "Foreign (Places)". Without a title they read "Primary" and "Foreign"; an index that
        // is neither shows its qualified name.
        if (primary)
          text = relationTitle.IsEmpty() ? tString("Primary")
                                         : tString(format_string("PI,FI (%s)", relationTitle.Str()));
        else if (relationId != 0)
          text = relationTitle.IsEmpty() ? tString("Foreign")
                                         : tString(format_string("Foreign (%s)", relationTitle.Str()));
        else
          text = trimmed(index->GetQualifiedName(entity->IsDbfFamily()));
        // parentId is set only when the relationship was found, so this adds the parent entity's
        // title to relationship indexes alone, for example "Foreign (Places) [Customer]".
        if (ancestors && parentId != 0) {
          tRef<tDescriptor> parentRecord(model->GetEntityById(parentId));
          if (auto* parent = dynamic_cast<tEntityDescr*>(parentRecord.Get()))
            text = tString(text.Concat(" [").Concat(trimmed(parent->GetTitle())).Concat("]"));
        }
      }
      // The primary index is kept out of the list, in a single slot; if several rows are marked
      // primary, the last one stays.
      if (primary)
        primaryIndexLine_ = text;
      else
        indexLines_.push_back(text);
    }
  }

  if ((displayFlags & kShowViews) != 0) {
    tRef<tEntityLogViewsDescr> views(entity->NewViewsDescr());
    for (int32_t row = views ? views->First() : -1; row > 0; row = views->Skip(row, 1)) {
      tRef<tDescriptor> item(views->GetItem(row));
      if (item) viewLines_.push_back(trimmed(text_of(*item, "V_NAME")));
    }
  }
}
