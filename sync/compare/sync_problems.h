#pragma once
// tSyncProblems: what went wrong in a synchronisation pass without being a difference: templates
// (COMPARE, COMPARE_TEMPLATE, DOMAIN_ATTR, the normalising ones) that failed while values were
// compared. The comparison keeps the values as they were before such a template, so a template
// error never turns into a difference nor into DDL; the user learns of it here instead, once per
// template and kind, in the messages window after the pass, never in a box per object.
//
// Owner: the pass makes one on its stack for the model it compares; while it lives it is the
// model's log (Of). Logs of one model nest: the innermost one collects. Single-threaded, like
// the template engine.

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/string.h"

class tDataModel;

class tSyncProblems {
 public:
  explicit tSyncProblems(tDataModel* model);
  ~tSyncProblems();
  tSyncProblems(const tSyncProblems&) = delete;
  tSyncProblems& operator=(const tSyncProblems&) = delete;

  // The log that collects for the model now; null when none lives.
  static tSyncProblems* Of(tDataModel* model);

  // A template (object keyword, type, property) failed while objects of the kind were compared,
  // with the engine's message and error line. The first failure of a template and kind gives a
  // line; later ones are counted only.
  void TemplateFailed(const tStr& object, const tStr& type, const tStr& property, const tStr& kind,
                      const tStr& message, int32_t line);

  bool IsEmpty() const { return lines_.empty(); }
  const std::vector<tString>& Lines() const { return lines_; }
  int32_t FailureCount() const { return failures_; }  // every failure, repeated ones included

  // Writes the collected lines to the messages window and forgets them; true when there were
  // any, so that the caller shows the window.
  bool WriteToMessages();

 private:
  tDataModel* model_;
  std::set<std::tuple<std::string, std::string, std::string, std::string>> seen_;
  std::vector<tString> lines_;
  int32_t failures_ = 0;
};

// Notes a failing template in the model's log; with no log living, the line goes straight to the
// messages window. The message and line are the template engine's.
void note_template_failure(tDataModel* model, const tStr& object, const tStr& type, const tStr& property,
                           const tStr& kind);
