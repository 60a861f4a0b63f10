#pragma once
// Helpers of the editor tests: a document's lines, a document set to lines.

#include <string>
#include <vector>

#include "editor/source_doc.h"

namespace editor_test {

inline std::vector<std::string> lines_of(const CSourceDoc& doc) {
  std::vector<std::string> lines;
  for (int line = 0; line < doc.GetLineCount(); ++line)
    lines.emplace_back(doc.GetLine(line), static_cast<size_t>(doc.GetLineLength(line)));
  return lines;
}

// The lines as the document's whole text, its history empty and unmodified.
inline void set_lines(CSourceDoc& doc, const std::vector<std::string>& lines) {
  doc.Clear();
  std::string text;
  for (size_t index = 0; index < lines.size(); ++index) text += (index ? "\r\n" : "") + lines[index];
  doc.AppendText(text.c_str());
  doc.SetModified(false);
}

}  // namespace editor_test
