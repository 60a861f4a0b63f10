// The rich edit classes "RichEdit20A" and "RichEdit" over QTextEdit. The text and its formats
// live in the Qt document; typed characters arrive as WM_CHAR and are inserted here, so a
// subclass sees and may swallow them. Character formats keep the Windows description (face name
// as given, size in twips) in their own properties beside the Qt font they map to, so that what
// EM_SETCHARFORMAT set reads back unchanged.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/win32/controls_private.h"
#include "platform/win32/gdi_private.h"
#include "platform/win32/rich_edit.h"

using namespace win32;

namespace {

// Windows-side properties of a character format and a block format.
constexpr int kFaceProperty = QTextFormat::UserProperty + 1;     // the face name as given
// Kept beside the pixel size because that is rounded: 200 twips become 13 pixels, which would read
// back as 195.
constexpr int kTwipsProperty = QTextFormat::UserProperty + 2;    // size in twips
constexpr int kCharSetProperty = QTextFormat::UserProperty + 3;  // bCharSet
constexpr int kPitchProperty = QTextFormat::UserProperty + 4;    // bPitchAndFamily
// The tab positions given to Qt are extended with repeated stops, so the caller's own list has to
// be stored separately to be read back.
constexpr int kTabsProperty = QTextFormat::UserProperty + 5;     // block: tab stops in twips

constexpr int kDefaultLimit = 32767;
constexpr int kZeroLimit = 65536;         // EM_LIMITTEXT / EM_EXLIMITTEXT with 0
constexpr double kTwipsPerPixel = 15;     // 1440 twips per inch at 96 pixels per inch
constexpr double kDefaultTabPixels = 48;  // 720 twips
constexpr double kTabReach = 8000;        // pixels up to which repeated tab stops are laid out
constexpr DWORD kFindDown = 1;            // FR_DOWN
constexpr DWORD kFindWholeWord = 2;       // FR_WHOLEWORD
constexpr DWORD kFindMatchCase = 4;       // FR_MATCHCASE

// One rich edit control. view is set once WM_CREATE is done.
struct tRichEdit : tControl {
  // Declared again with its exact type, which hides the member of the same name in tControl.
  // make_view sets it before it calls attach_view.
  QTextEdit* view = nullptr;
  int version = 2;
  // Counted in characters of text, where a paragraph break is one character in both versions.
  int limit = kDefaultLimit;
  DWORD eventMask = ENM_CHANGE | ENM_UPDATE;
  bool modified = false;
  bool settingText = false;       // WM_SETTEXT: the change is not the user's
  // Its indexes equal Qt's document positions, which is what lets selections and search results be
  // used on either without conversion. contents_change keeps it in step with the document.
  QString text;                   // the plain text as last seen ("\n" between paragraphs)
  QTextCharFormat defaultFormat;  // complete; no foreground: the window text colour
  // Valid only together with pendingAt: caret_format and replace_selection ignore the pending
  // format when the caret is elsewhere.
  bool hasPending = false;        // format for text inserted at pendingAt (an empty selection)
  int pendingAt = -1;
  QTextCharFormat pending;
  COLORREF background = 0;
  int leftMargin = 0;
  int rightMargin = 0;
};

// Also used to look the record up again after a call that may have told the parent of a change:
// the parent can destroy the control, and then this gives null while an older pointer would
// dangle.
tRichEdit* find_rich(HWND handle) {
  return static_cast<tRichEdit*>(find_control(handle));
}

// Read from the window at each use, so a style changed while the control lives, as EM_SETREADONLY
// does, takes effect at the next message.
DWORD style_of(HWND handle) {
  return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
}

QTextDocument* document_of(const tRichEdit& edit) {
  return edit.view->document();
}

// Taken from the copy of the text, so it leaves out the closing paragraph mark that Qt counts in
// the document.
int text_length(const tRichEdit& edit) {
  return static_cast<int>(edit.text.size());
}

// Outer positions are the caller's (version 1 counts a paragraph break twice), inner ones Qt's.
int to_outer(const tRichEdit& edit, int inner) {
  inner = std::clamp(inner, 0, text_length(edit));
  if (edit.version >= 2) return inner;
  // In version 1 the "c" of "ab\ncd" is at inner position 3 and outer position 4.
  return crlf_position(edit.text, inner);
}
int to_inner(const tRichEdit& edit, int outer) {
  // A negative position stands for the end of the text. This is how a selection of (0, -1) covers
  // everything.
  if (outer < 0) return text_length(edit);
  if (edit.version >= 2) return std::min(outer, text_length(edit));
  return lf_position(edit.text, outer);
}

QString outer_text(const QString& text) {
  return crlf_text(text);
}
QString inner_text(QString text) {
  // The pair has to go first: replacing single "\r" first would turn "a\r\nb" into "a\n\nb", with
  // an extra paragraph.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// start <= end whichever way the selection was made; the side the caret is on is not reported.
void selection(const tRichEdit& edit, int& start, int& end) {
  const QTextCursor cursor = edit.view->textCursor();
  start = cursor.selectionStart();
  end = cursor.selectionEnd();
}

void select(tRichEdit& edit, int start, int end) {
  const int length = text_length(edit);
  QTextCursor cursor = edit.view->textCursor();
  // The anchor goes to start and the caret to end, so start may be the larger one. Both are
  // clamped because Qt refuses positions outside the document.
  cursor.setPosition(std::clamp(start, 0, length));
  cursor.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
  edit.view->setTextCursor(cursor);
}

// The Qt family a Windows face maps to (the GDI mapping, through a font object).
QString mapped_family(const QString& face, BYTE pitchAndFamily) {
  static std::map<std::pair<QString, BYTE>, QString> cache;
  // Size and weight are not part of the key because the probe font below uses fixed ones; only the
  // face, without regard to case, and the pitch byte vary.
  const auto key = std::make_pair(face.toLower(), pitchAndFamily);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  LOGFONTA description{};
  description.lfHeight = -12;
  description.lfWeight = FW_NORMAL;
  description.lfPitchAndFamily = pitchAndFamily;
  const QByteArray bytes = face.toUtf8();
  // At most LF_FACESIZE - 1 bytes are copied, so the zeroed structure keeps a terminator after a
  // long name.
  std::memcpy(description.lfFaceName, bytes.constData(), std::min<size_t>(bytes.size(), LF_FACESIZE - 1));
  QString family = QStringLiteral("Liberation Sans");
  HFONT font = CreateFontIndirectA(&description);
  HDC dc = CreateCompatibleDC(nullptr);
  if (font != nullptr && dc != nullptr) {
    // The font must be selected for the context to resolve it, and the previous object must be put
    // back before DeleteObject, since a font still selected into a context must not be deleted. If
    // a step fails, the fallback family above stays and is cached as well.
    HGDIOBJ previous = SelectObject(dc, font);
    if (tDeviceContext* context = find_dc(dc)) family = dc_font(*context).family();
    SelectObject(dc, previous);
  }
  if (dc != nullptr) DeleteDC(dc);
  if (font != nullptr) DeleteObject(font);
  cache[key] = family;
  return family;
}

int pixels_of_twips(int twips) {
  // 200 twips / 15 = 13.3 gives 13 pixels. The minimum of 1 matters because Qt rejects a pixel
  // size of 0.
  return std::max(1, static_cast<int>(std::lround(twips / kTwipsPerPixel)));
}

// Puts the masked attributes of a CHARFORMATA into a Qt format.
void apply_char_format(QTextCharFormat& format, const CHARFORMATA& change, DWORD mask) {
  if (mask & CFM_FACE) {
    const QString face =
        QString::fromUtf8(change.szFaceName, static_cast<int>(strnlen(change.szFaceName, 31)));
    format.setProperty(kFaceProperty, face);
    format.setProperty(kPitchProperty, static_cast<int>(change.bPitchAndFamily));
    // The face as given and the Qt family it maps to are stored side by side: describe reads the
    // first, drawing uses the second.
    format.setFontFamilies(QStringList{mapped_family(face, change.bPitchAndFamily)});
  }
  if (mask & CFM_SIZE) {
    // The size is held between 1 and 1638 points, at 20 twips a point, before it is stored, so an
    // oversized request reads back as the limit.
    const int twips = std::clamp(static_cast<int>(change.yHeight), 20, 1638 * 20);
    format.setProperty(kTwipsProperty, twips);
    format.setProperty(QTextFormat::FontPixelSize, pixels_of_twips(twips));
  }
  if (mask & CFM_BOLD) format.setFontWeight((change.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (mask & CFM_ITALIC) format.setFontItalic((change.dwEffects & CFE_ITALIC) != 0);
  if (mask & CFM_UNDERLINE) format.setFontUnderline((change.dwEffects & CFE_UNDERLINE) != 0);
  if (mask & CFM_STRIKEOUT) format.setFontStrikeOut((change.dwEffects & CFE_STRIKEOUT) != 0);
  if (mask & CFM_CHARSET) format.setProperty(kCharSetProperty, static_cast<int>(change.bCharSet));
  if (mask & CFM_COLOR) {
    // An automatic colour is stored as the absence of a foreground brush; describe tests for
    // exactly that.
    if (change.dwEffects & CFE_AUTOCOLOR)
      format.clearForeground();
    else
      format.setForeground(to_qcolor(change.crTextColor));
  }
}

// A format with the default format's attributes wherever it has none of its own.
QTextCharFormat resolved(const tRichEdit& edit, const QTextCharFormat& format) {
  // Starting from the default and merging the run over it gives the run's own properties
  // precedence. describe needs this, because a property that is missing reads as 0 or as an empty
  // name.
  QTextCharFormat result = edit.defaultFormat;
  result.merge(format);
  return result;
}

// Expects a complete format, either the default one or a result of resolved. cbSize is left to the
// caller.
void describe(const QTextCharFormat& format, CHARFORMATA& out) {
  out.dwMask = CFM_ALL;
  out.dwEffects = 0;
  // apply_char_format stores just Bold or Normal, so the threshold decides only for weights
  // between them.
  if (format.fontWeight() >= QFont::DemiBold) out.dwEffects |= CFE_BOLD;
  if (format.fontItalic()) out.dwEffects |= CFE_ITALIC;
  if (format.fontUnderline()) out.dwEffects |= CFE_UNDERLINE;
  if (format.fontStrikeOut()) out.dwEffects |= CFE_STRIKEOUT;
  if (format.hasProperty(QTextFormat::ForegroundBrush)) {
    out.crTextColor = from_qrgb(format.foreground().color().rgb());
  } else {
    out.dwEffects |= CFE_AUTOCOLOR;
    // The current system colour is filled in as well, so callers that ignore the automatic flag
    // still get the colour in use.
    out.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
  }
  out.yHeight = format.intProperty(kTwipsProperty);
  out.yOffset = 0;
  out.bCharSet = static_cast<BYTE>(format.intProperty(kCharSetProperty));
  out.bPitchAndFamily = static_cast<BYTE>(format.intProperty(kPitchProperty));
  std::memset(out.szFaceName, 0, sizeof out.szFaceName);
  copy_text(format.stringProperty(kFaceProperty).toStdString(), out.szFaceName, sizeof out.szFaceName);
}

// Clears in `into` the mask bits of attributes that differ between the two descriptions.
void keep_common(CHARFORMATA& into, const CHARFORMATA& other) {
  // The effect and mask bits of these four attributes have the same values, so a bit set in the
  // exclusive or names the mask bit to clear. One bold and one plain run clear CFM_BOLD.
  const DWORD effects = into.dwEffects ^ other.dwEffects;
  for (DWORD bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT})
    if (effects & bit) into.dwMask &= ~bit;
  // Two runs can have the same colour value with one automatic and the other explicit; that counts
  // as a difference too.
  if ((effects & CFE_AUTOCOLOR) || into.crTextColor != other.crTextColor) into.dwMask &= ~CFM_COLOR;
  if (into.yHeight != other.yHeight) into.dwMask &= ~CFM_SIZE;
  if (into.bCharSet != other.bCharSet) into.dwMask &= ~CFM_CHARSET;
  if (std::strncmp(into.szFaceName, other.szFaceName, sizeof into.szFaceName) != 0) into.dwMask &= ~CFM_FACE;
}

// The pieces of text in [start, end) with their formats.
struct tPiece {
  int start;
  int end;
  QTextCharFormat format;
};
// Positions are absolute in the document. Paragraph breaks belong to no fragment and are left out:
// the range 1 to 4 of "ab\ncd" gives [1, 2) and [3, 4).
std::vector<tPiece> pieces(const tRichEdit& edit, int start, int end) {
  std::vector<tPiece> result;
  for (QTextBlock block = document_of(edit)->findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // A fragment may begin before the range or run past its end, so it is cut to the range; one
      // that lies wholly outside gives from >= to and is dropped.
      const int from = std::max(start, fragment.position());
      const int to = std::min(end, fragment.position() + fragment.length());
      if (from < to) result.push_back({from, to, fragment.charFormat()});
    }
  }
  return result;
}

// The format of text inserted at the caret: the pending one, else that of the character before.
QTextCharFormat caret_format(const tRichEdit& edit, int position) {
  // The position is compared as well, so a format chosen at one place does not leak to text typed
  // at another.
  if (edit.hasPending && edit.pendingAt == position) return edit.pending;
  QTextCursor cursor(document_of(edit));
  cursor.setPosition(position);
  return cursor.charFormat();
}

// The document's default font and the text colour follow the default format.
void apply_default(tRichEdit& edit) {
  // Text without properties of its own is drawn with the document font, so changing that font
  // restyles such text without touching its runs.
  QFont font(edit.defaultFormat.fontFamilies().toStringList().value(0));
  font.setPixelSize(edit.defaultFormat.intProperty(QTextFormat::FontPixelSize));
  font.setBold(edit.defaultFormat.fontWeight() >= QFont::DemiBold);
  font.setItalic(edit.defaultFormat.fontItalic());
  font.setUnderline(edit.defaultFormat.fontUnderline());
  font.setStrikeOut(edit.defaultFormat.fontStrikeOut());
  // Runs inherit this setting and the kerning one from the document font, as apply_char_format
  // sets neither.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  document_of(edit)->setDefaultFont(font);
  QPalette palette = edit.view->palette();
  const QColor colour = edit.defaultFormat.hasProperty(QTextFormat::ForegroundBrush)
                            ? edit.defaultFormat.foreground().color()
                            : to_qcolor(GetSysColor(COLOR_WINDOWTEXT));
  // Runs without a foreground brush are drawn in the palette's text colour, which is how the
  // automatic colour shows.
  palette.setColor(QPalette::Text, colour);
  edit.view->setPalette(palette);
}

// The default format from a font object (WM_SETFONT, and the system font at creation).
void default_from_font(tRichEdit& edit, HFONT font) {
  LOGFONTA description{};
  // A null font, or a handle GetObjectA cannot describe, falls back to the stock system font, so
  // the description is filled either way.
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0)
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof description, &description);
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  // CFM_COLOR is left out on purpose: a default colour set through SCF_DEFAULT outlives a later
  // WM_SETFONT.
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
  // lfHeight is in pixels and negative for a character height, so the sign is dropped: -13 gives
  // 195 twips. A height of 0 asks for a default size and becomes 200 twips, 10 points, below.
  format.yHeight = static_cast<LONG>(std::lround(std::abs(description.lfHeight) * kTwipsPerPixel));
  if (format.yHeight == 0) format.yHeight = 200;
  format.dwEffects = (description.lfWeight >= 600 ? CFE_BOLD : 0) | (description.lfItalic ? CFE_ITALIC : 0) |
                     (description.lfUnderline ? CFE_UNDERLINE : 0) |
                     (description.lfStrikeOut ? CFE_STRIKEOUT : 0);
  format.bCharSet = description.lfCharSet;
  format.bPitchAndFamily = description.lfPitchAndFamily;
  std::memcpy(format.szFaceName, description.lfFaceName,
              std::min<size_t>(LF_FACESIZE, sizeof format.szFaceName));
  // Ends the name by force, since the copy above may have filled the field to its last byte.
  format.szFaceName[sizeof format.szFaceName - 1] = '\0';
  apply_char_format(edit.defaultFormat, format, format.dwMask);
  apply_default(edit);
}

// Works in three ways: the default format, a pending format when there is no text to change, or
// the runs of a range. Targets without SCF_ALL, other than the default, go to the selection.
void set_char_format(tRichEdit& edit, WPARAM target, const CHARFORMATA& change) {
  const DWORD mask = change.dwMask;
  if (target == SCF_DEFAULT) {
    apply_char_format(edit.defaultFormat, change, mask);
    apply_default(edit);
    return;
  }
  int start = 0;
  int end = text_length(edit);
  if (!(target & SCF_ALL)) selection(edit, start, end);
  // Also reached by SCF_ALL on an empty text, whose format then waits at position 0.
  if (start == end) {
    // Builds on a format already pending at this place, so making the caret bold and then italic
    // in two calls gives both.
    edit.pending = caret_format(edit, start);
    apply_char_format(edit.pending, change, mask);
    edit.hasPending = true;
    edit.pendingAt = start;
    return;
  }
  QTextCursor cursor(document_of(edit));
  // The edit block joins the changes of the runs into a single undo step.
  cursor.beginEditBlock();
  // The pieces are collected before the first change, because setting formats can split or join
  // Qt's fragments. Their positions stay valid, as no text moves.
  for (tPiece& piece : pieces(edit, start, end)) {
    apply_char_format(piece.format, change, mask);
    cursor.setPosition(piece.start);
    cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
    // The format is replaced and not merged: a merge could not take a foreground away, which the
    // automatic colour needs.
    cursor.setCharFormat(piece.format);
  }
  cursor.endEditBlock();
}

DWORD get_char_format(const tRichEdit& edit, WPARAM target, CHARFORMATA& out) {
  // Whatever is not exactly SCF_SELECTION is answered with the default format.
  if (target != SCF_SELECTION) {
    describe(edit.defaultFormat, out);
    return out.dwMask;
  }
  int start = 0;
  int end = 0;
  selection(edit, start, end);
  if (start == end) {
    // An empty selection reports what typed text would get, including a format that is still
    // pending.
    describe(resolved(edit, caret_format(edit, start)), out);
    return out.dwMask;
  }
  bool first = true;
  for (const tPiece& piece : pieces(edit, start, end)) {
    CHARFORMATA one{};
    describe(resolved(edit, piece.format), one);
    if (first) {
      // Copies what follows cbSize, so the caller's size field survives. The first piece supplies
      // the values; later ones can only clear mask bits, which leaves set the attributes shared by
      // the whole selection.
      std::memcpy(reinterpret_cast<char*>(&out) + sizeof out.cbSize,
                  reinterpret_cast<const char*>(&one) + sizeof one.cbSize, sizeof out - sizeof out.cbSize);
      first = false;
    } else {
      keep_common(out, one);
    }
  }
  return out.dwMask;
}

// Tab stops in pixels for stops given in twips: one stop repeats, several are followed by the
// default distance.
QList<QTextOption::Tab> tab_positions(const std::vector<LONG>& twips) {
  QList<QTextOption::Tab> tabs;
  // Without a list Qt uses the tab stop distance that make_view set on the document.
  if (twips.empty()) return tabs;
  double last = 0;
  for (LONG stop : twips) {
    // Stops must rise, so one that does not lie beyond its predecessor is moved one pixel past it:
    // 1440 and 1440 twips give 96 and 97 pixels.
    last = std::max(last + 1, stop / kTwipsPerPixel);
    tabs.append(QTextOption::Tab(last, QTextOption::LeftTab));
  }
  // A single stop of 720 twips gives 48, 96, 144 and so on. Stops of 720 and 2160 give 48 and 144,
  // then 192, 240 at the default distance. The minimum step of 1 keeps the loop below moving
  // forwards.
  const double step = twips.size() == 1 ? std::max(1.0, twips[0] / kTwipsPerPixel) : kDefaultTabPixels;
  // The count is bounded as well as the distance, because a step of one pixel would otherwise
  // produce thousands of stops.
  while (last + step < kTabReach && tabs.size() < 1024) {
    last += step;
    tabs.append(QTextOption::Tab(last, QTextOption::LeftTab));
  }
  return tabs;
}

void set_para_format(tRichEdit& edit, const PARAFORMAT& format) {
  // Holds just the masked properties; merging it below leaves a paragraph's other properties
  // alone.
  QTextBlockFormat change;
  if (format.dwMask & PFM_TABSTOPS) {
    // The caller's count is held to the size of the fixed rgxTabs array before it is used as a
    // length.
    const int count = std::clamp(static_cast<int>(format.cTabCount), 0, MAX_TAB_STOPS);
    std::vector<LONG> twips(format.rgxTabs, format.rgxTabs + count);
    QVariantList stored;
    for (LONG stop : twips) stored.append(static_cast<int>(stop));
    change.setProperty(kTabsProperty, stored);
    change.setTabPositions(tab_positions(twips));
  }
  if (format.dwMask & PFM_ALIGNMENT) {
    const Qt::Alignment align = format.wAlignment == PFA_RIGHT    ? Qt::AlignRight
                                : format.wAlignment == PFA_CENTER ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
    change.setAlignment(align);
  }
  int start = 0;
  int end = 0;
  selection(edit, start, end);
  QTextCursor cursor(document_of(edit));
  cursor.beginEditBlock();
  for (QTextBlock block = document_of(edit)->findBlock(start); block.isValid(); block = block.next()) {
    cursor.setPosition(block.position());
    cursor.mergeBlockFormat(change);
    // The length of a block includes its break. With "ab\ncd" a selection of 0 to 2 stops after
    // the first paragraph (3 > 2), while 0 to 3 touches the start of the second and changes it
    // too. An empty selection changes the paragraph it stands in.
    if (block.position() + block.length() > end) break;
  }
  cursor.endEditBlock();
}

void get_para_format(const tRichEdit& edit, PARAFORMAT& out) {
  int start = 0;
  int end = 0;
  selection(edit, start, end);
  // The paragraph where the selection starts speaks for all of it; later paragraphs are not
  // compared.
  const QTextBlockFormat format = document_of(edit)->findBlock(start).blockFormat();
  out.dwMask = PFM_ALIGNMENT | PFM_TABSTOPS;
  const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
  out.wAlignment = (align & Qt::AlignRight) ? PFA_RIGHT : (align & Qt::AlignHCenter) ? PFA_CENTER : PFA_LEFT;
  // Reads the caller's twips, not Qt's positions, which hold the repeated stops as well.
  const QVariantList stored = format.property(kTabsProperty).toList();
  out.cTabCount = static_cast<SHORT>(std::min<qsizetype>(stored.size(), MAX_TAB_STOPS));
  for (int index = 0; index < out.cTabCount; ++index) out.rgxTabs[index] = stored[index].toInt();
}

// Replaces the selection, cut to the length limit (EN_MAXTEXT when cut). Text inserted at the
// caret takes the pending format when there is one.
void replace_selection(tRichEdit& edit, QString text, bool undoable = true) {
  const HWND handle = edit.handle;  // the parent may destroy the control while it is told of the change
  const DWORD style = style_of(handle);
  // Breaks are reduced to one character before the limit is applied, so "\r\n" costs one and not
  // two.
  text = inner_text(text);
  if (!(style & ES_MULTILINE)) text.replace(u'\n', u' ');
  int start = 0;
  int end = 0;
  selection(edit, start, end);
  // What the selection gives up is available again: with limit 10, length 8 and 3 characters
  // selected, 5 are kept and 5 may be inserted.
  const int kept = text_length(edit) - (end - start);
  // The limit may be lower than the text already there, since setting it cuts nothing; room is
  // then 0 and not negative.
  const int room = std::max(0, edit.limit - kept);
  bool cut = false;
  if (text.size() > room) {
    text.truncate(room);
    cut = true;
  }
  // With nothing to insert and nothing selected the document is left alone, so no change is
  // reported and the pending format stays.
  if (!text.isEmpty() || start != end) {
    QTextCursor cursor = edit.view->textCursor();
    if (start == end && edit.hasPending && edit.pendingAt == start)
      cursor.insertText(text, edit.pending);
    else
      cursor.insertText(text);
    // Inserting runs contents_change, which notifies the parent, so edit may be gone by now and is
    // not used again.
    tRichEdit* still = find_rich(handle);
    if (still == nullptr) return;
    // The pending format is used up; the next character typed takes its format from the one just
    // inserted.
    still->hasPending = false;
    // The cursor is a copy of the view's, so the caret has to be moved behind the new text
    // explicitly.
    still->view->setTextCursor(cursor);
    // Qt cannot forget a single step, so an insertion that may not be undone clears the whole
    // history.
    if (!undoable) document_of(*still)->clearUndoRedoStacks();
  }
  // Sent after the change notifications, and looked up once more because the control may have been
  // destroyed during them.
  if (tRichEdit* still = find_rich(handle); still && cut) notify_parent(*still, EN_MAXTEXT);
}

// The plain text of [from, from + count) of the document, "\n" between paragraphs.
QString plain_range(QTextDocument* document, int from, int count) {
  QTextCursor cursor(document);
  cursor.setPosition(from);
  cursor.setPosition(from + count, QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  // Qt hands out paragraph and line breaks as U+2029 and U+2028. Each is swapped for one
  // character, so string indexes still match document positions.
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

// The document changed: the copy of its text follows, and a change of the text (not of formats
// alone) is reported. Only the changed range is read, so appending stays linear.
void contents_change(HWND handle, int position, int removed, int added) {
  tRichEdit* edit = find_rich(handle);
  if (edit == nullptr || edit->view == nullptr) return;
  QTextDocument* document = document_of(*edit);
  const int length = document->characterCount() - 1;  // without the closing paragraph mark
  const int before = text_length(*edit);
  // The closing paragraph mark can be part of the reported range: keep to the texts.
  position = std::clamp(position, 0, before);
  removed = std::clamp(removed, 0, before - position);
  // The number added is worked out from the two lengths and not taken from Qt's report. With 5
  // characters before, 5 removed at position 0 and 7 in the document now, it is 7 - (5 - 5) = 7.
  added = length - (before - removed);
  // The reported range does not fit the two lengths: 10 characters before, 2 removed and 5 left
  // would mean -3 added. The whole text is read instead.
  if (added < 0 || position + added > length) {
    QString now = plain_range(document, 0, length);
    if (now == edit->text) return;
    edit->text = std::move(now);
  } else {
    QString part = plain_range(document, position, added);
    // A change of formats alone is reported by Qt as the same characters removed and added; it
    // must neither mark the text modified nor notify the parent.
    if (removed == added && QStringView(edit->text).mid(position, removed) == part) return;
    edit->text.replace(position, removed, part);
  }
  if (edit->creating) return;
  if (!edit->settingText) edit->modified = true;
  // Copied because the record may be gone after the first notification, while the mask is still
  // needed for the second.
  const DWORD mask = edit->eventMask;
  if (mask & ENM_UPDATE) notify_parent(*edit, EN_UPDATE);
  if (tRichEdit* still = find_rich(handle); still && (mask & ENM_CHANGE)) notify_parent(*still, EN_CHANGE);
}

// Gives the inner position of the match or -1, and the length of the searched text in length.
// Callers convert both with to_outer.
int find_text(const tRichEdit& edit, DWORD flags, const CHARRANGE& range, LPCSTR what, int& length) {
  const QString needle = inner_text(from_utf8(what));
  length = static_cast<int>(needle.size());
  if (needle.isEmpty()) return -1;
  const Qt::CaseSensitivity sensitivity = (flags & kFindMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString& hay = edit.text;
  const int size = text_length(edit);
  auto word_character = [&hay](int index) {
    return index >= 0 && index < hay.size() && (hay[index].isLetterOrNumber() || hay[index] == u'_');
  };
  auto acceptable = [&](int index) {
    // Looks at the neighbours of the match alone: "cat" is refused in "concat" because an "n"
    // stands before it. The ends of the text count as word boundaries.
    return !(flags & kFindWholeWord) || (!word_character(index - 1) && !word_character(index + length));
  };
  const int from = range.cpMin < 0 ? 0 : to_inner(edit, range.cpMin);
  const bool down = (flags & kFindDown) || edit.version < 2;
  if (down) {
    int to = range.cpMax < 0 ? size : to_inner(edit, range.cpMax);
    if (to < from) to = size;  // version 1 searches forwards whatever the range
    for (int index = static_cast<int>(hay.indexOf(needle, from, sensitivity));
         index >= 0 && index + length <= to;
         index = static_cast<int>(hay.indexOf(needle, index + 1, sensitivity)))
      if (acceptable(index)) return index;
    return -1;
  }
  // Searching backwards, cpMin is where the search starts and cpMax the lower bound, so a range of
  // 10 to 0 covers matches that start at 10 or before.
  const int low = range.cpMax < 0 ? 0 : to_inner(edit, range.cpMax);
  for (int index = static_cast<int>(hay.lastIndexOf(needle, std::min(from, size), sensitivity)); index >= low;
       index = index > 0 ? static_cast<int>(hay.lastIndexOf(needle, index - 1, sensitivity)) : -1)
    if (acceptable(index)) return index;
  return -1;
}

// Visible lines: lines as laid out, counted from the top of the document.
void ensure_layout(const tRichEdit& edit) {
  // Qt lays a long document out in steps; asking for its size makes it finish. Without this,
  // blocks further down could have no lines or positions yet.
  document_of(edit)->documentLayout()->documentSize();
}
// The line at the top of the view: the first whose bottom lies below the scroll position.
int first_visible_line(const tRichEdit& edit) {
  ensure_layout(edit);
  QTextDocument* document = document_of(edit);
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  // Half a pixel of tolerance for fractional line heights: at scroll position 20 a line whose
  // bottom is at 20.3 counts as scrolled out.
  const double top = edit.view->verticalScrollBar()->value() + 0.5;
  int lines = 0;
  for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
    const QRectF box = layout->blockBoundingRect(block);
    const int count = block.layout()->lineCount();
    if (box.bottom() > top) {
      for (int index = 0; index < count; ++index) {
        const QTextLine line = block.layout()->lineAt(index);
        if (box.top() + line.y() + line.height() > top) return lines + index;
      }
      return lines;
    }
    // A block without laid-out lines counts as one. scroll_to_line counts the same way, and the
    // two must agree for relative scrolling to work.
    lines += std::max(1, count);
  }
  return std::max(0, lines - 1);
}
// Scrolls so that the visible line is at the top, as far as the scroll range allows.
void scroll_to_line(tRichEdit& edit, int target) {
  ensure_layout(edit);
  QTextDocument* document = document_of(edit);
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  int remaining = std::max(0, target);
  double top = 0;
  for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
    const int count = std::max(1, block.layout()->lineCount());
    const QRectF box = layout->blockBoundingRect(block);
    top = box.top();
    if (remaining < count) {
      if (remaining > 0 && block.layout()->lineCount() > remaining)
        top += block.layout()->lineAt(remaining).y();
      break;
    }
    remaining -= count;
    // Stays in force when the target lies past the last line: the bar then gets the end of the
    // text and limits it to its own maximum.
    top = box.bottom();
  }
  // Rounded up so that the line before is fully out of view: 40.4 becomes 41. The small
  // subtraction keeps a rounding error such as 40.005 at 40.
  edit.view->verticalScrollBar()->setValue(static_cast<int>(std::ceil(top - 0.01)));
}

int average_width(const tRichEdit& edit) {
  return std::max(1, QFontMetrics(document_of(edit)->defaultFont()).averageCharWidth());
}

// A scroll code on one bar (the horizontal codes have the numbers of the vertical ones): a line
// is a laid-out line down the text and an average character across it.
void scroll_by_code(tRichEdit& edit, bool vertical, WORD code) {
  QScrollBar* bar = vertical ? edit.view->verticalScrollBar() : edit.view->horizontalScrollBar();
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: {
      const int step = code == SB_LINEUP ? -1 : 1;
      if (vertical)
        scroll_to_line(edit, first_visible_line(edit) + step);
      else
        bar->setValue(bar->value() + step * average_width(edit));
      break;
    }
    case SB_PAGEUP:
      bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case SB_PAGEDOWN:
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case SB_TOP:
      bar->setValue(bar->minimum());
      break;
    case SB_BOTTOM:
      bar->setValue(bar->maximum());
      break;
    // Other codes, such as those for dragging the thumb, change nothing here.
    default:
      break;
  }
}

void apply_margins(tRichEdit& edit) {
  // The margins belong to the document's root frame, so text is wrapped within them and they
  // scroll with it.
  QTextFrame* root = document_of(edit)->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  format.setLeftMargin(edit.leftMargin);
  format.setRightMargin(edit.rightMargin);
  root->setFrameFormat(format);
}

// Where the viewport sits in the client area.
QPoint viewport_offset(const tRichEdit& edit) {
  auto window = find_window(edit.handle);
  if (window == nullptr || window->widget == nullptr) return {};
  // The viewport's origin in the window's widget, less the origin of the client area, gives its
  // place in client coordinates. Without a widget the offset is zero.
  return edit.view->viewport()->mapTo(window->widget, QPoint(0, 0)) - window->ClientOrigin();
}

// The view acts on a mouse press that reached the procedure.
void mouse_to_view(tRichEdit& edit, UINT message, WPARAM keys, LPARAM position) {
  const bool twice =
      message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
  const Qt::MouseButton button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) ? Qt::LeftButton
                                 : (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK)
                                     ? Qt::RightButton
                                     : Qt::MiddleButton;
  if (button == Qt::RightButton) return;  // no menu of its own
  // From client to viewport coordinates: with an offset of (2, 2) a press at (10, 5) reaches the
  // view at (8, 3).
  const QPoint local = QPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)) - viewport_offset(edit);
  Qt::KeyboardModifiers modifiers;
  if (keys & MK_SHIFT) modifiers |= Qt::ShiftModifier;
  if (keys & MK_CONTROL) modifiers |= Qt::ControlModifier;
  QWidget* viewport = edit.view->viewport();
  QMouseEvent event(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, QPointF(local),
                    QPointF(viewport->mapToGlobal(local)), button, button, modifiers);
  const HWND handle = edit.handle;
  // The old value is restored afterwards, not plain false, so a press handled inside another one
  // leaves the outer state intact.
  const bool routing = edit.routingMouse;
  edit.routingMouse = true;  // the view's mouse router lets it pass
  QCoreApplication::sendEvent(viewport, &event);
  // The press is delivered before sendEvent returns, and handling it may end the control, hence
  // the new lookup.
  if (tRichEdit* still = find_rich(handle)) still->routingMouse = routing;
}

void make_view(tRichEdit& edit, const QString& text) {
  const DWORD style = style_of(edit.handle);
  const HWND handle = edit.handle;
  auto* view = new QTextEdit;
  view->setAcceptRichText(false);
  view->setFrameShape(QFrame::NoFrame);
  view->setUndoRedoEnabled(true);
  view->setReadOnly((style & ES_READONLY) != 0);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                ((style & ES_READONLY) ? Qt::NoTextInteraction : Qt::TextEditable));
  // Lines wrap only in a multi-line control without ES_AUTOHSCROLL.
  view->setLineWrapMode((style & ES_AUTOHSCROLL) || !(style & ES_MULTILINE) ? QTextEdit::NoWrap
                                                                            : QTextEdit::WidgetWidth);
  view->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  QTextDocument* document = view->document();
  document->setDocumentMargin(0);
  QTextOption option = document->defaultTextOption();
  option.setTabStopDistance(kDefaultTabPixels);
  document->setDefaultTextOption(option);
  edit.view = view;
  attach_view(edit, view);
  if (edit.view == nullptr) return;
  route_mouse(edit, view->viewport());
  edit.background = GetSysColor(COLOR_WINDOW);
  // Needs edit.view, as it sets the document font and the palette. It also gives defaultFormat the
  // face, size and character set that describe reads.
  default_from_font(edit, nullptr);
  apply_margins(edit);
  document->setPlainText(inner_text(text));
  // The initial text is not a step the user can undo.
  document->clearUndoRedoStacks();
  view->moveCursor(QTextCursor::Start);
  // Read back from the document and not taken from the argument, so the copy has exactly the
  // characters that Qt's positions count.
  edit.text = plain_range(document, 0, document->characterCount() - 1);
  // Connected last, so filling in the initial text is not reported as a change. The handler holds
  // the window handle, not the record, and finds nothing once the record is gone.
  QObject::connect(
      document, &QTextDocument::contentsChange, view,
      [handle](int position, int removed, int added) { contents_change(handle, position, removed, added); });
}

bool can_undo(const tRichEdit& edit) {
  return document_of(edit)->isUndoAvailable();
}
bool can_redo(const tRichEdit& edit) {
  // Version 1 has no redo, whatever the document could offer.
  return edit.version >= 2 && document_of(edit)->isRedoAvailable();
}

void type_character(tRichEdit& edit, char32_t character) {
  const DWORD style = style_of(edit.handle);
  const bool readOnly = (style & ES_READONLY) != 0;
  // Shortcuts come before the read-only test, so edit_shortcut also sees characters typed into a
  // read-only control.
  if (edit_shortcut(edit.handle, character, true) || readOnly) return;
  if (character == 0x08) {
    int start = 0;
    int end = 0;
    selection(edit, start, end);
    // Backspace selects the character before the caret and deletes it as a selection, so undo and
    // notifications work as for other edits. At position 0 nothing is selected and nothing
    // happens.
    if (start == end && start > 0) select(edit, start - 1, start);
    replace_selection(edit, QString());
    return;
  }
  // A single-line control takes neither Enter nor Tab.
  if ((character == 0x0D || character == 0x09) && !(style & ES_MULTILINE)) return;
  if (character == 0x0D) {
    replace_selection(edit, QStringLiteral("\n"));
    return;
  }
  if (character < 0x20 && character != 0x09) return;
  replace_selection(edit, QString::fromUcs4(&character, 1));
}

LRESULT rich_edit_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, int version) {
  tRichEdit* edit = find_rich(handle);
  // The record is made with the first message this procedure needs it for; its version decides
  // from then on how positions are counted.
  if (message == WM_NCCREATE) {
    auto record = std::make_unique<tRichEdit>();
    record->version = version;
    add_control(handle, std::move(record));
    return DefWindowProcA(handle, message, wParam, lParam);
  }
  // Between WM_NCCREATE and WM_CREATE there is a record but no view. Sending those messages to the
  // default lets the cases below use edit->view untested.
  if (edit == nullptr || (edit->view == nullptr && message != WM_CREATE))
    return control_default(handle, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      make_view(*edit, from_utf8(create ? create->lpszName : nullptr));
      if (tRichEdit* still = find_rich(handle)) still->creating = false;
      return 0;
    }
    case WM_SETTEXT: {
      // Keeps contents_change from marking the text modified; the parent is still notified.
      edit->settingText = true;
      edit->hasPending = false;
      QTextCursor cursor(document_of(*edit));
      cursor.select(QTextCursor::Document);
      // The empty format gives the new text no attributes of its own, so it follows the default
      // format and not the text it replaces.
      cursor.insertText(inner_text(from_utf8(reinterpret_cast<LPCSTR>(lParam))), QTextCharFormat());
      if (tRichEdit* still = find_rich(handle)) {
        // A text set by the program cannot be undone, counts as unmodified and leaves the caret at
        // the start.
        document_of(*still)->clearUndoRedoStacks();
        still->settingText = false;
        still->modified = false;
        select(*still, 0, 0);
      }
      return TRUE;
    }
    case WM_GETTEXT:
      return copy_text(outer_text(edit->text).toStdString(), reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
      // Counted in UTF-8 bytes after the breaks are expanded, to match what WM_GETTEXT copies: an
      // "é" counts as two.
      return static_cast<LRESULT>(outer_text(edit->text).toUtf8().size());
    case WM_CHAR:
      type_character(*edit, static_cast<char32_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        if (style_of(handle) & ES_READONLY) return 0;
        int start = 0;
        int end = 0;
        selection(*edit, start, end);
        // At the end of the text select clamps start + 1, the selection stays empty and nothing is
        // deleted.
        if (start == end) select(*edit, start, start + 1);
        replace_selection(*edit, QString());
        return 0;
      }
      // Keys that produce a character are dropped here because they arrive again as WM_CHAR;
      // forwarding them would type them twice.
      if (!types_character(wParam)) forward_key(*edit, wParam);
      return 0;
    case WM_KEYUP:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      mouse_to_view(*edit, message, wParam, lParam);
      return 0;
    case EM_GETSEL: {
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      const int outerStart = to_outer(*edit, start);
      const int outerEnd = to_outer(*edit, end);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(outerStart);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(outerEnd);
      // The result has 16 bits for each end, so larger positions are capped at 65535; the full
      // values go through the pointers.
      return MAKELONG(static_cast<WORD>(std::min(outerStart, 0xFFFF)),
                      static_cast<WORD>(std::min(outerEnd, 0xFFFF)));
    }
    case EM_EXGETSEL: {
      auto range = reinterpret_cast<CHARRANGE*>(lParam);
      if (range == nullptr) return 0;
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      range->cpMin = to_outer(*edit, start);
      range->cpMax = to_outer(*edit, end);
      return 0;
    }
    case EM_SETSEL:
    case EM_EXSETSEL: {
      // (0, -1) selects everything; a start of -1 removes the selection.
      LONG start = static_cast<LONG>(static_cast<intptr_t>(wParam));
      LONG end = static_cast<LONG>(lParam);
      if (message == EM_EXSETSEL) {
        auto range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (range == nullptr) return 0;
        start = range->cpMin;
        end = range->cpMax;
      }
      if (start == -1) {
        int from = 0;
        // Only the end of the old selection is used: the caret is left there with nothing
        // selected.
        int to = 0;
        selection(*edit, from, to);
        select(*edit, to, to);
      } else {
        select(*edit, to_inner(*edit, start), to_inner(*edit, end));
      }
      int from = 0;
      int to = 0;
      selection(*edit, from, to);
      // The format for text typed at the caret lasts while the caret stays where it was set.
      if (from != to || from != edit->pendingAt) edit->hasPending = false;
      return to_outer(*edit, to);
    }
    case EM_REPLACESEL:
      replace_selection(*edit, from_utf8(reinterpret_cast<LPCSTR>(lParam)), wParam != 0);
      return 0;
    case EM_LIMITTEXT:
      // Just later insertions through replace_selection are held to the limit; text already
      // present is not cut.
      edit->limit = wParam == 0 ? kZeroLimit : static_cast<int>(std::min<WPARAM>(wParam, INT_MAX));
      return 0;
    case EM_EXLIMITTEXT:
      edit->limit = lParam <= 0 ? kZeroLimit : static_cast<int>(std::min<LPARAM>(lParam, INT_MAX));
      return 0;
    case EM_GETLIMITTEXT:
      return edit->limit;
    case EM_GETLINECOUNT:
      // A line in this and the following line messages is a paragraph. EM_GETFIRSTVISIBLELINE and
      // the scroll messages count laid-out lines, so the numbers differ once a paragraph wraps.
      return document_of(*edit)->blockCount();
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
      const auto index =
          static_cast<intptr_t>(message == EM_LINEFROMCHAR ? static_cast<intptr_t>(wParam) : lParam);
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      // A negative index asks for the line in which the selection starts.
      const int inner = index < 0 ? start : to_inner(*edit, static_cast<int>(index));
      return document_of(*edit)->findBlock(inner).blockNumber();
    }
    case EM_LINEINDEX: {
      auto line = static_cast<int>(static_cast<intptr_t>(wParam));
      if (line < 0) {
        int start = 0;
        int end = 0;
        selection(*edit, start, end);
        line = document_of(*edit)->findBlock(start).blockNumber();
      }
      const QTextBlock block = document_of(*edit)->findBlockByNumber(line);
      return block.isValid() ? to_outer(*edit, block.position()) : -1;
    }
    case EM_LINELENGTH: {
      const auto index = static_cast<intptr_t>(wParam);
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      // wParam is a character position, not a line number; the length returned is that of the
      // paragraph around it, without its break.
      const int inner = index < 0 ? start : to_inner(*edit, static_cast<int>(index));
      return static_cast<LRESULT>(document_of(*edit)->findBlock(inner).text().size());
    }
    case EM_GETLINE: {
      const QTextBlock block = document_of(*edit)->findBlockByNumber(static_cast<int>(wParam));
      return block.isValid() ? copy_edit_line(block.text(), lParam) : 0;
    }
    case EM_GETTEXTRANGE: {
      auto range = reinterpret_cast<TEXTRANGEA*>(lParam);
      if (range == nullptr || range->lpstrText == nullptr) return 0;
      const int start = to_inner(*edit, std::max<LONG>(0, range->chrg.cpMin));
      const int end = to_inner(*edit, range->chrg.cpMax);
      const LONG outerEnd = range->chrg.cpMax < 0 ? to_outer(*edit, text_length(*edit)) : range->chrg.cpMax;
      // Worked out in the caller's positions, since the buffer was sized from them: a range of 2
      // to 7 leaves room for 5 characters, and the terminator makes 6.
      const LONG room = outerEnd - std::max<LONG>(0, range->chrg.cpMin);
      if (end <= start || room <= 0) {
        range->lpstrText[0] = '\0';
        return 0;
      }
      QString part = edit->text.mid(start, end - start);
      // The break is written as wide as the version counts it, one character or two, so text and
      // positions agree.
      part.replace(u'\n', edit->version >= 2 ? QStringLiteral("\r") : QStringLiteral("\r\n"));
      return copy_text(part.toStdString(), range->lpstrText, static_cast<size_t>(room) + 1);
    }
    case EM_GETTEXTEX: {
      auto request = reinterpret_cast<const GETTEXTEX*>(wParam);
      auto buffer = reinterpret_cast<LPSTR>(lParam);
      if (request == nullptr || buffer == nullptr || request->cb == 0) return 0;
      int start = 0;
      int end = text_length(*edit);
      if (request->flags & GT_SELECTION) selection(*edit, start, end);
      QString part = edit->text.mid(start, end - start);
      const bool crlf = (request->flags & GT_USECRLF) || edit->version < 2;
      part.replace(u'\n', crlf ? QStringLiteral("\r\n") : QStringLiteral("\r"));
      return copy_text(part.toStdString(), buffer, request->cb);
    }
    case EM_GETTEXTLENGTHEX: {
      auto request = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
      const DWORD flags = request != nullptr ? request->flags : GTL_DEFAULT;
      // The same choice of break as in EM_GETTEXTEX, so a buffer sized with this message fits the
      // text fetched with the same setting.
      const bool crlf = (flags & GTL_USECRLF) || edit->version < 2;
      QString all = edit->text;
      if (crlf) all.replace(u'\n', QStringLiteral("\r\n"));
      return (flags & GTL_NUMBYTES) ? static_cast<LRESULT>(all.toUtf8().size())
                                    : static_cast<LRESULT>(all.size());
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
      // FINDTEXTEXA starts with the members of FINDTEXTA, so one pointer serves both messages. The
      // result range exists only in the longer one and is written for that message alone.
      auto find = reinterpret_cast<FINDTEXTA*>(lParam);
      if (find == nullptr || find->lpstrText == nullptr) return -1;
      int length = 0;
      const int found = find_text(*edit, static_cast<DWORD>(wParam), find->chrg, find->lpstrText, length);
      if (message == EM_FINDTEXTEX) {
        auto ex = reinterpret_cast<FINDTEXTEXA*>(lParam);
        ex->chrgText.cpMin = found < 0 ? -1 : to_outer(*edit, found);
        ex->chrgText.cpMax = found < 0 ? -1 : to_outer(*edit, found + length);
      }
      return found < 0 ? -1 : to_outer(*edit, found);
    }
    case EM_SETCHARFORMAT: {
      auto format = reinterpret_cast<const CHARFORMATA*>(lParam);
      // Longer structures are accepted, but just the part they share with CHARFORMATA is read.
      if (format == nullptr || format->cbSize < sizeof(CHARFORMATA)) return FALSE;
      set_char_format(*edit, wParam, *format);
      return TRUE;
    }
    case EM_GETCHARFORMAT: {
      auto format = reinterpret_cast<CHARFORMATA*>(lParam);
      if (format == nullptr || format->cbSize < sizeof(CHARFORMATA)) return 0;
      return get_char_format(*edit, wParam, *format);
    }
    case EM_SETPARAFORMAT: {
      auto format = reinterpret_cast<const PARAFORMAT*>(lParam);
      if (format == nullptr || format->cbSize < sizeof(PARAFORMAT)) return FALSE;
      set_para_format(*edit, *format);
      return TRUE;
    }
    case EM_GETPARAFORMAT: {
      auto format = reinterpret_cast<PARAFORMAT*>(lParam);
      if (format == nullptr || format->cbSize < sizeof(PARAFORMAT)) return 0;
      get_para_format(*edit, *format);
      return format->dwMask;
    }
    case EM_SETEVENTMASK: {
      const DWORD previous = edit->eventMask;
      edit->eventMask = static_cast<DWORD>(lParam);
      return previous;
    }
    case EM_GETEVENTMASK:
      return edit->eventMask;
    case EM_SETBKGNDCOLOR: {
      const COLORREF previous = edit->background;
      // A nonzero wParam asks for the system window colour, and lParam is then ignored.
      edit->background = wParam != 0 ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(lParam);
      QPalette palette = edit->view->palette();
      palette.setColor(QPalette::Base, to_qcolor(edit->background));
      edit->view->setPalette(palette);
      return previous;
    }
    case EM_CANPASTE:
      return QApplication::clipboard()->text().isEmpty() ? FALSE : TRUE;
    case EM_HIDESELECTION:
      return 0;
    case EM_SETREADONLY: {
      DWORD style = style_of(handle);
      style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      // Style and view have to change together: the procedure tests the style for characters and
      // the Delete key, while the view obeys its own flag.
      SetWindowLongPtrA(handle, GWL_STYLE, static_cast<LONG_PTR>(style));
      edit->view->setReadOnly(wParam != 0);
      return TRUE;
    }
    case EM_CANUNDO:
      return can_undo(*edit) ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
      if (!can_undo(*edit)) return FALSE;
      // Undoing can move the text under the caret, so a format waiting at the old position is
      // dropped.
      edit->hasPending = false;
      edit->view->undo();
      return TRUE;
    case EM_CANREDO:
      return can_redo(*edit) ? TRUE : FALSE;
    case EM_REDO:
      if (!can_redo(*edit)) return FALSE;
      edit->hasPending = false;
      edit->view->redo();
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      document_of(*edit)->clearUndoRedoStacks();
      return 0;
    case EM_GETMODIFY:
      return edit->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      edit->modified = wParam != 0;
      return 0;
    case EM_SCROLLCARET:
      edit->view->ensureCursorVisible();
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      return first_visible_line(*edit);
    case EM_LINESCROLL: {
      const auto columns = static_cast<int>(static_cast<intptr_t>(wParam));
      const auto lines = static_cast<int>(lParam);
      if (lines != 0) scroll_to_line(*edit, first_visible_line(*edit) + lines);
      if (columns != 0) {
        QScrollBar* bar = edit->view->horizontalScrollBar();
        bar->setValue(bar->value() + columns * average_width(*edit));
      }
      return TRUE;
    }
    case EM_SCROLL: {
      const int before = first_visible_line(*edit);
      scroll_by_code(*edit, true, LOWORD(wParam));
      // The low word holds the lines actually scrolled, as a signed 16-bit number: one line up
      // gives 0xFFFF. It is 0 when the view was already at its end.
      return MAKELONG(static_cast<WORD>(first_visible_line(*edit) - before), TRUE);
    }
    case WM_VSCROLL:
      scroll_by_code(*edit, true, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      scroll_by_code(*edit, false, LOWORD(wParam));
      return 0;
    case EM_SETMARGINS: {
      const WORD left = LOWORD(static_cast<uintptr_t>(lParam));
      const WORD right = HIWORD(static_cast<uintptr_t>(lParam));
      // A side whose flag is missing keeps its margin. EC_USEFONTINFO becomes one pixel.
      if (wParam & EC_LEFTMARGIN) edit->leftMargin = left == EC_USEFONTINFO ? 1 : left;
      if (wParam & EC_RIGHTMARGIN) edit->rightMargin = right == EC_USEFONTINFO ? 1 : right;
      apply_margins(*edit);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELONG(static_cast<WORD>(edit->leftMargin), static_cast<WORD>(edit->rightMargin));
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: {
      int start = 0;
      int end = 0;
      selection(*edit, start, end);
      edit_clipboard(handle, message, edit->text.mid(start, end - start),
                     [edit](const QString& text) { replace_selection(*edit, text); });
      return 0;
    }
    case WM_SETFONT:
      control_default(handle, message, wParam, lParam);
      // control_default runs first and may have let the control go, so the record is looked up
      // again. The colour of the default format is kept.
      if (tRichEdit* still = find_rich(handle)) default_from_font(*still, reinterpret_cast<HFONT>(wParam));
      return 0;
    case WM_SETFOCUS:
      control_default(handle, message, wParam, lParam);
      if (tRichEdit* still = find_rich(handle)) notify_parent(*still, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notify_parent(*edit, EN_KILLFOCUS);
      return 0;
    default:
      return control_default(handle, message, wParam, lParam);
  }
}

// A window procedure has no parameter for the version, so each class gets its own entry point that
// adds it.
LRESULT rich_edit20_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return rich_edit_procedure(handle, message, wParam, lParam, 2);
}
LRESULT rich_edit10_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return rich_edit_procedure(handle, message, wParam, lParam, 1);
}

}  // namespace

void register_rich_edit_class(int version) {
  WNDCLASSA windowClass{};
  // CS_DBLCLKS makes the window receive the double-click messages that mouse_to_view passes on;
  // without it a second click would arrive as another press.
  windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
  windowClass.lpfnWndProc = version >= 2 ? rich_edit20_procedure : rich_edit10_procedure;
  // A class brush may be given as a system colour index plus one, which keeps index 0 distinct
  // from no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = version >= 2 ? RICHEDIT_CLASSA : RICHEDIT_CLASS10A;
  RegisterClassA(&windowClass);  // 0 when it is there already
}
