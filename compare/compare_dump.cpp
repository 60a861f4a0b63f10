#include "compare/compare_dump.h"

namespace {

void append_quoted(tString& out, const tStr& text) {
  out += "\"";
  for (const char* at = text.Str(); *at; ++at) {
    switch (*at) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += tSubStr(at, 1);
    }
  }
  out += "\"";
}

void append_number(tString& out, int32_t value) {
  out += tString(static_cast<long>(value));
}

void append_identifier(tString& out, int32_t identifier, const tCompareDumpOptions& options) {
  if (options.identifierPresence)
    out += identifier != 0 ? "+" : "0";
  else
    append_number(out, identifier);
}

void append_object(tString& out, tModelCompareObject* object, const tCompareDumpOptions& options,
                   int32_t depth) {
  tString indent;
  indent.Fill(depth * 2, ' ');
  out += indent;
  out += object->kind;
  out += " ";
  append_quoted(out, object->name);
  out += ": ";
  const tTmpStr status = compare_status_text(object->status);
  if (status.IsEmpty()) {
    out += "status ";
    append_number(out, object->status);
  } else {
    out += status;
  }
  out += ", ";
  const tTmpStr action = compare_action_text(object->status, object->action);
  if (action.IsEmpty()) {
    out += "action ";
    append_number(out, object->action);
  } else {
    out += action;
  }
  out += ", ids ";
  append_identifier(out, object->currentId, options);
  out += "/";
  append_identifier(out, object->comparedId, options);
  out += "\n";

  tCollIterOf<tModelCompareProperty> properties(object->properties);
  while (tModelCompareProperty* property = properties.Next()) {
    out += indent;
    out += "  . ";
    out += property->name;
    out += " ";
    append_quoted(out, property->current);
    out += " | ";
    append_quoted(out, property->compared);
    if (property->action == kCompareApplyToCurrent) {
      out += ", apply";
    } else if (property->action == kCompareIgnore) {
      out += ", ignore";
    } else {
      out += ", action ";
      append_number(out, property->action);
    }
    out += "\n";
  }

  for (int32_t list = 1; list <= object->MemberListCount(); ++list) {
    tCollIterOf<tModelCompareObject> members(object->MemberList(list));
    while (tModelCompareObject* member = members.Next()) append_object(out, member, options, depth + 1);
  }
}

}  // namespace

tTmpStr compare_dump(pModelCompareObject_tCollect* results, const tCompareDumpOptions& options) {
  tString out;
  if (!results) return tTmpStr(out);
  tCollIterOf<tModelCompareObject> walk(results);
  while (tModelCompareObject* object = walk.Next()) append_object(out, object, options, 0);
  return tTmpStr(out);
}

tTmpStr compare_dump_object(tModelCompareObject* object, const tCompareDumpOptions& options, int32_t depth) {
  tString out;
  if (object) append_object(out, object, options, depth < 0 ? 0 : depth);
  return tTmpStr(out);
}
