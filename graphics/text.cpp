#include "graphics/text.h"

#include <algorithm>

#include "graphics/label.h"
#include "graphics/rect_ops.h"
#include "gui/font.h"
#include "gui/transformer.h"
#include "platform/text/utf8.h"

namespace {

bool is_word_separator(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::string_view without_carriage_return(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Characters, not bytes; a byte that is not valid UTF-8 counts as one.
int64_t count_characters(std::string_view text) {
  int64_t count = 0;
  for (size_t position = 0; position < text.size(); ++count) {
    char32_t codePoint = 0;
    const size_t length = utf8_decode(text, position, codePoint);
    position += length != 0 ? length : 1;
  }
  return count;
}

tArea extent_of(tFont& font, std::string_view text) {
  return font.GetTextExtent(tString(text.data(), static_cast<int32_t>(text.size())));
}

// The text's own font, or a stock system font held for the layout.
class tLayoutFont {
 public:
  explicit tLayoutFont(tFont* font) : font_(font != nullptr ? font : new tFont(false)) {}
  tFont& operator*() const { return *font_.Get(); }
  tFont* operator->() const { return font_.Get(); }

 private:
  tRef<tFont> font_;
};

}  // namespace

tText::tText(const tStr& text, tLocation point, const tGState& state, const tArea* area, int32_t lineSpacing,
             bool wrap)
    : tPicture(state) {
  Init(text, point, area, lineSpacing, wrap);
}

tText::tText(const tStr& text, tLocation point, const tArea* area, int32_t lineSpacing, bool wrap) {
  Init(text, point, area, lineSpacing, wrap);
}

void tText::Init(const tStr& text, tLocation point, const tArea* area, int32_t lineSpacing, bool wrap) {
  text_ = text;
  point_ = point;
  lineSpacing_ = lineSpacing;
  wrap_ = wrap;
  flags = kTextTag;
  if (area != nullptr) {
    area_ = std::make_unique<tRect>(tRect{0, 0, area->width, area->height});
    LayoutInArea();
  } else {
    area_ = std::make_unique<tRect>(GetNaturalArea());
    LayoutLines();
    point_ = {0, 0};  // the lines stay where they were laid; a later MoveTo counts from the origin
  }
}

void tText::MoveTo(tLocation point) {
  const int32_t dx = point.x - point_.x;
  const int32_t dy = point.y - point_.y;
  if (tTransformer* offset = state_.GetTransformer()) {
    offset->dx += dx;
    offset->dy += dy;
  } else {
    state_.SetTransformer(new tTransformer(dx, dy));
  }
  point_ = point;
}

void tText::Align(uint32_t alignment) {
  const tRect bounds = GetBox();
  const tLocation d = tLabel::AlignmentOffset(alignment, {bounds.width, bounds.height});
  if (d.x == 0 && d.y == 0) return;
  if (tTransformer* offset = state_.GetTransformer()) {
    offset->dx = point_.x + d.x;
    offset->dy = point_.y + d.y;
  } else {
    state_.SetTransformer(new tTransformer(d.x, d.y));
  }
}

void tText::AddLine(const tStr& text, tLocation point, uint32_t alignment, int32_t widthLimit) {
  const tGState lineState(state_.GetPen(), state_.GetBrush(), state_.GetFont(), nullptr);
  Add(new tLabel(text, point, lineState, alignment, false, widthLimit));
}

tArea tText::GetMaxCharSize() {
  tLayoutFont font(state_.GetFont());
  return font->GetMaxCharSize();
}

tRect tText::GetNaturalArea() {
  const tArea character = GetMaxCharSize();
  const int64_t lineHeight = int64_t{character.height} + lineSpacing_;
  const std::string_view text(text_.Str(), static_cast<size_t>(text_.Length()));
  int64_t lines = 0;
  int64_t longest = 0;
  if (!text.empty()) {
    // Every line after the first counts the line break that starts it.
    size_t start = 0;
    for (;;) {
      ++lines;
      const size_t end = text.find('\n', start + (lines > 1 ? 1 : 0));
      const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
      longest = std::max(longest, count_characters(line));
      if (end == std::string_view::npos) break;
      start = end;
    }
  }
  return {point_.x, point_.y, clamp_to_int32(longest * character.width), clamp_to_int32(lines * lineHeight)};
}

void tText::LayoutLines() {
  int32_t y = point_.y;
  const int32_t lineHeight = GetMaxCharSize().height + lineSpacing_;
  RemoveAll();
  std::string_view text(text_.Str(), static_cast<size_t>(text_.Length()));
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) {
      const std::string_view shown = without_carriage_return(line);
      AddLine(tString(shown.data(), static_cast<int32_t>(shown.size())), {point_.x, y}, tLabel::kLeft, 0);
    }
    y += lineHeight;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void tText::LayoutInArea() {
  int32_t y = point_.y;
  RemoveAll();
  tLayoutFont font(state_.GetFont());
  // A font without height and no spacing would give lines of height 0: they count as 1.
  const int32_t lineHeight = std::max(1, font->GetCharSize().height + lineSpacing_);
  const int32_t areaWidth = area_->width;
  const int32_t areaHeight = area_->height;
  const int32_t limit = (areaHeight != 0 || !wrap_) ? areaHeight / lineHeight : kMaxWrappedLines;

  std::string_view text(text_.Str(), static_cast<size_t>(text_.Length()));
  int32_t added = 0;
  while (added < limit) {
    // The next non-empty run between line breaks.
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    if (text.empty()) break;
    const size_t end = text.find('\n');
    const std::string_view line = without_carriage_return(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    if (line.empty()) continue;

    size_t position = 0;
    bool stop = false;
    while (position < line.size() && added < limit) {
      const std::string_view rest = line.substr(position);
      if (extent_of(*font, rest).width < areaWidth) {
        AddLine(tString(rest.data(), static_cast<int32_t>(rest.size())), {point_.x, y}, tLabel::kLeft, 0);
        position = line.size();
      } else if (wrap_) {
        const std::string_view chunk = TakeFittingWords(line, position, *font);
        if (chunk.empty() && areaHeight == 0) {
          stop = true;
          break;
        }
        AddLine(tString(chunk.data(), static_cast<int32_t>(chunk.size())), {point_.x, y}, tLabel::kLeft,
                areaWidth);
      } else {
        AddLine(tString(rest.data(), static_cast<int32_t>(rest.size())), {point_.x, y}, tLabel::kLeft,
                areaWidth);
        position = line.size();
      }
      ++added;
      y += lineHeight;
    }
    if (stop) break;
  }
}

std::string_view tText::TakeFittingWords(std::string_view line, size_t& position, tFont& font) {
  const int32_t areaWidth = area_->width;
  const std::string_view rest = line.substr(std::min(position, line.size()));
  // Candidates end after the first word, the second, ...: the last one narrower than the area wins.
  size_t fitting = 0;  // length of the chunk that fits, 0: none yet
  size_t nextWord = 0;
  size_t scan = 0;
  bool firstWord = true;
  size_t firstWordEnd = 0;
  while (scan < rest.size()) {
    size_t wordStart = scan;
    while (wordStart < rest.size() && is_word_separator(rest[wordStart])) ++wordStart;
    if (wordStart == rest.size()) break;  // only blanks are left
    size_t wordEnd = wordStart;
    while (wordEnd < rest.size() && !is_word_separator(rest[wordEnd])) ++wordEnd;
    if (firstWord) firstWordEnd = wordEnd;
    if (extent_of(font, rest.substr(0, wordEnd)).width >= areaWidth) {
      nextWord = wordStart;
      break;
    }
    fitting = wordEnd;
    nextWord = wordEnd;
    firstWord = false;
    scan = wordEnd;
  }
  if (fitting != 0) {
    position += nextWord;
    return rest.substr(0, fitting);
  }
  // Not even the first word fits: it is cut from the end, a whole character at a time.
  size_t length = firstWordEnd;
  while (length > 0) {
    length = utf8_cut(rest, length - 1);
    if (length == 0 || extent_of(font, rest.substr(0, length)).width < areaWidth) break;
  }
  position += length;
  return rest.substr(0, length);
}
