// CSourceDoc: views, undo history, file input and output and the text operations.

#include "editor/source_doc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "editor/source_lex.h"
#include "editor/source_op.h"
#include "editor/source_view.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"

namespace {

// Decides the word edges of a whole-word search: "foo" is not found in "foo_bar", because '_'
// counts as part of the word. The cast matters, as isalnum is undefined for negative char values.
bool is_word_byte(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

// Folds one byte at a time under the C locale in force, so a letter encoded in several bytes is
// not folded as a unit.
char lower(char ch) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

// The whole file through read(): a file shortened meanwhile gives a short read, never a fault.
bool read_whole_file(int fd, std::string& bytes) {
  struct stat status {};
  // Line numbers and lengths are int throughout the document, so a file whose size does not fit an
  // int is refused before any memory is taken.
  if (::fstat(fd, &status) != 0 || status.st_size < 0 || status.st_size > INT_MAX) return false;
  bytes.resize(static_cast<size_t>(status.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  // Drops the zero bytes that resize() added beyond what was read. A file that grew meanwhile is
  // read only up to the size fstat gave.
  bytes.resize(done);
  return true;
}

// The file a save through path writes: the end of its chain of symbolic links (a relative link
// read from the link's own folder), or path itself when it is no link. A dangling link names the
// file to make. A chain of more than 40 links fails with ELOOP, as the system's own lookup does.
bool follow_links(const std::string& path, std::string& target) {
  std::string current = path;
  // Each pass examines one name, so 41 passes allow 40 links and the file they end at.
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat status {};
    // A name that lstat cannot examine also ends the chain and counts as success; the write that
    // follows reports any real trouble.
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = current;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return false;
    // readlink adds no terminator and cuts a long target silently, so a result that fills the
    // buffer may be incomplete and is refused.
    if (static_cast<size_t>(length) >= link.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<size_t>(length));
    // A link /a/x that holds "b/c" leads to /a/b/c; one that holds "/b/c" replaces the whole path.
    current = !link.empty() && link.front() == '/' ? link : folder_of(current) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Writes bytes over a file where it stands (its identity, and with it every other name it has,
// kept), flushed; the file keeps its mode and owner.
bool overwrite_in_place(const std::string& path, std::string_view bytes) {
  // Opened without O_TRUNC, so the old bytes stay until they are written over, and without
  // O_CREAT, so a file that has vanished is an error.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, otherwise the loop could spin without progress. A
    // short write just moves done forward, and the next pass continues at that offset.
    ok = written > 0;
    if (ok) done += static_cast<size_t>(written);
  }
  // The cut comes after the writing: when 60 bytes replace 100, the last 40 old bytes are still
  // there until ftruncate removes them.
  ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) errno = error;
  return ok;
}

// A file known by several names (hard links) is rewritten in place, since replacing it would
// leave its other names with the old text. Its old content is first copied durably to a backup
// beside it ("<name>.bak-XXXXXX"); a failed write puts the old content back from it. The backup
// goes once the file holds the new text, and is all that a crash part-way leaves behind.
bool write_linked_file(const std::string& path, std::string_view bytes) {
  // mkstemp writes the chosen name into this string, so after the call pattern is the path of the
  // backup.
  std::string pattern = path + ".bak-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::close(fd);
  const std::string& backup = pattern;
  // The file itself is still untouched here, so on failure only the unfinished backup has to go.
  if (!copy_file_durably(path, backup)) {
    const int error = errno;
    ::unlink(backup.c_str());
    errno = error;
    return false;
  }
  if (overwrite_in_place(path, bytes)) {
    ::unlink(backup.c_str());
    sync_folder(folder_of(path));
    return true;
  }
  // The restore below makes system calls of its own that may change errno; the caller is to see
  // why the write failed, not how the restore went.
  const int error = errno;
  // Putting the old bytes back needs no room the file did not have: the backup stays when even
  // that fails, so the old text is never lost.
  const int backupFd = ::open(backup.c_str(), O_RDONLY | O_CLOEXEC);
  std::string old;
  // The steps short-circuit: the file is written again only when the backup was opened and read.
  // Only a complete restore lets the backup be deleted.
  const bool restored = backupFd >= 0 && read_whole_file(backupFd, old) && overwrite_in_place(path, old);
  if (backupFd >= 0) ::close(backupFd);
  if (restored) ::unlink(backup.c_str());
  errno = error;
  return false;
}

}  // namespace

CSourceDoc::CSourceDoc() = default;

CSourceDoc::~CSourceDoc() {
  ClearUndo();
}

// One plain lexer is shared by all documents that do not override this. RelexRange gives it the
// document and line anew for each line.
CSourceLex* CSourceDoc::GetLexer() {
  static CSourceLex plainText;
  return &plainText;
}

// The state is kept as 16 bits and sign-extended on reading: -1 is stored as 0xFFFF and comes back
// as -1.
int CSourceDoc::GetLexState(int line, bool) const {
  return static_cast<int16_t>(GetLineState(line));
}

void CSourceDoc::SetLexState(int line, bool, int state) {
  SetLineState(line, static_cast<uint16_t>(state & 0xFFFF));
}

// Leaves one empty line, not zero lines; SplitLines relies on that line to receive the last piece
// of a loaded text. The history goes too, since its operations belong to the removed text.
void CSourceDoc::Clear() {
  ClearUndo();
  DeleteLines(0, GetLineCount());
  InsertLine(0);
}

// A view added twice is told twice, and RemoveView takes out one entry per call.
void CSourceDoc::AddView(CSourceView* view) {
  views_.push_back(view);
}

void CSourceDoc::RemoveView(CSourceView* view) {
  const auto found = std::find(views_.begin(), views_.end(), view);
  if (found != views_.end()) views_.erase(found);
}

// The sender is skipped, as it made the change itself; a null sender means that all views are
// told.
void CSourceDoc::UpdateViews(CSourceView* sender, int hint, CSourceHint* notice) {
  const std::vector<CSourceView*> views = views_;  // a view may leave while it is told
  for (CSourceView* view : views)
    if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end())
      view->OnUpdate(sender, hint, notice);
}

// ---------------------------------------------------------------------------------------------
// Files

bool CSourceDoc::LoadFile(const char* path) {
  // Opening, reading and the encoding check all come before Clear(), so a failure in any of them
  // leaves the current text and history as they were.
  lastError_ = 0;
  const std::string native = resolve_path(path != nullptr ? path : "");
  const int fd = native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = kErrorOpen;
    return false;
  }
  std::string bytes;
  const bool read = read_whole_file(fd, bytes);
  ::close(fd);
  if (!read) {
    lastError_ = kErrorRead;
    return false;
  }
  // The bytes FF FE at the start mark UTF-16 text, which the byte-wise splitting below would break
  // up wrongly.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    lastError_ = kErrorUtf16;
    return false;
  }
  // In a tSourceDoc each SetModified call also tells the views, so they hear of the change once
  // with the emptied document and again after the lines are in.
  Clear();
  SetModified(true);
  tFileStatus status;
  // A file whose status cannot be read is treated as writable. The flag makes Execute refuse
  // edits.
  readOnly_ = file_status(native, status) && (status.attributes & kAttrReadOnly) ? 1 : 0;
  bool result = true;
  if (!bytes.empty()) {
    try {
      int longest = 0;
      SplitLines(bytes.data(), bytes.data() + bytes.size(), &longest);
    } catch (const std::bad_alloc&) {
      // Lines split before memory ran out stay in the document, and it stays marked as modified.
      lastError_ = kErrorSplit;
      result = false;
    }
  }
  MarkSaved();
  if (result) SetModified(false);
  // With the line count as the limit, the early stop in RelexRange cannot happen, so the whole
  // text is lexed.
  RelexRange(0, GetLineCount());
  return result;
}

// Expects the single empty line Clear() leaves. A line is inserted only for a piece that ends in a
// break; the last piece fills the line pushed down. "a\nb" inserts a line for "a" and puts "b" in
// the old one; "a\n" gives "a" and an empty line.
bool CSourceDoc::SplitLines(const char* data, const char* end, int* maxLength) {
  int line = 0;
  int longest = 0;
  while (data < end) {
    const char* stop = data;
    while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
    const int length = static_cast<int>(stop - data);
    longest = std::max(longest, length);
    if (stop < end) {
      InsertLine(line);
      // "\r\n" is one break of two bytes; a lone '\r' or '\n' is one break too, so files with
      // mixed endings load.
      stop += (*stop == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1;
    }
    SetLineText(line, data, length);
    ++line;
    data = stop;
  }
  if (maxLength != nullptr) *maxLength = longest;
  return true;
}

// The text must not lie in the line's own buffer, as memcpy forbids overlap; PutChar and
// DeleteText pass a std::string copy for that reason. A zero length only empties the line.
void CSourceDoc::SetLineText(int line, const char* text, int length) {
  if (length > 0) std::memcpy(GetLineBuffer(line, length), text, static_cast<size_t>(length));
  SetLineLength(line, length);
}

// Breaks go between lines, with none after the last, so a final break survives only as an empty
// last line. Whatever endings a file was loaded with, it is written with "\r\n".
std::string CSourceDoc::JoinLines() const {
  std::string bytes;
  const int count = GetLineCount();
  size_t size = 0;
  for (int line = 0; line < count; ++line) size += static_cast<size_t>(GetLineLength(line)) + 2;
  bytes.reserve(size);
  for (int line = 0; line < count; ++line) {
    if (line > 0) bytes += "\r\n";
    bytes.append(GetLine(line), static_cast<size_t>(GetLineLength(line)));
  }
  return bytes;
}

bool CSourceDoc::SaveFile(const char* path) {
  // The old file is replaced only once the new content is on disk beside it, so a failed write
  // (a full disk, a killed program) leaves it whole. A symbolic link stays a link: the file it
  // names is the one written; a file with several names is written in place (after a backup),
  // so that every name shows the new text.
  const std::string native = resolve_path(path != nullptr ? path : "");
  std::string target;
  if (native.empty() || !follow_links(native, target)) return false;
  std::string bytes;
  try {
    bytes = JoinLines();
  } catch (const std::bad_alloc&) {
    return false;
  }
  struct stat status {};
  // A file that does not exist yet fails the stat and takes the ordinary path, which creates it.
  const bool linked = ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 1;
  if (!(linked ? write_linked_file(target, bytes) : write_file_durably(target, bytes))) return false;
  // Reached only after a successful write; a failed save keeps the modified flag and the save
  // point.
  MarkSaved();
  SetModified(false);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Text operations

bool CSourceDoc::CanPutChar(int column, int line, bool overwrite) const {
  if (line >= GetLineCount() || column >= maxLineLength_) return false;
  // Inserting lengthens the line by one, so it needs room; overwriting is already bounded by the
  // column test, even past the line's end.
  return overwrite || GetLineLength(line) < maxLineLength_;
}

// Returns the byte that was overwritten, or 0 when none was. The column may lie past the end of
// the line; the gap is then filled with spaces.
char CSourceDoc::PutChar(int column, int line, char ch, bool overwrite) {
  if (column < 0 || line < 0) return 0;
  if (ch == '\n') {
    if (overwrite) {
      // Overwriting with a line break changes nothing in the text; the byte under the position is
      // just reported.
      const char* text = GetLine(line);
      return text != nullptr && column < GetLineLength(line) ? text[column] : 0;
    }
    if (line >= GetLineCount()) InsertLine(line);
    const int length = GetLineLength(line);
    // Splitting "hello" at column 2 leaves "he" and puts "llo" on a new line below. At column 0 an
    // empty line inserted above gives the same result without copying text.
    if (column > 0) {
      InsertLine(line + 1);
      if (column < length) {
        const std::string tail(GetLine(line) + column, static_cast<size_t>(length - column));
        SetLineText(line + 1, tail.data(), static_cast<int>(tail.size()));
        SetLineLength(line, column);
      }
    } else {
      InsertLine(line);
    }
    return 0;
  }
  if (line >= GetLineCount()) InsertLine(line);
  const int length = GetLineLength(line);
  if (column < length) {
    char* text = GetLineBuffer(line, overwrite ? length : length + 1);
    char replaced = 0;
    if (overwrite) {
      replaced = text[column];
      text[column] = ch;
    } else {
      // Source and target overlap, which memmove allows. Putting 'X' at column 1 of "abc" shifts
      // "bc" by one and gives "aXbc".
      std::memmove(text + column + 1, text + column, static_cast<size_t>(length - column));
      text[column] = ch;
    }
    SetLineLength(line, overwrite ? length : length + 1);
    return replaced;
  }
  char* text = GetLineBuffer(line, column + 1);
  // For "ab" and column 5, three spaces fill columns 2 to 4 and the new length is 6.
  std::memset(text + length, ' ', static_cast<size_t>(column - length));
  text[column] = ch;
  SetLineLength(line, column + 1);
  return 0;
}

bool CSourceDoc::CanInsertText(int column, int line, const char* text) const {
  // Every line the insert leaves must be within the maximum length.
  if (column >= maxLineLength_ || text == nullptr) return column < maxLineLength_;
  // The text before the position counts towards the first piece, the text after it towards the
  // last. Inserting "xx\nyy" at column 3 of a six-byte line leaves two lines of 3+2 and 2+3 bytes,
  // and each is compared with the maximum.
  const int length = LineLengthOrZero(line);
  const int head = column;
  const int tail = std::max(0, length - column);
  int segment = 0;
  bool first = true;
  for (const char* cursor = text;; ++cursor) {
    if (*cursor == '\r' || *cursor == '\n' || *cursor == '\0') {
      if (*cursor == '\0') return (first ? head : 0) + segment + tail <= maxLineLength_;
      if ((first ? head : 0) + segment > maxLineLength_) return false;
      if (*cursor == '\r' && cursor[1] == '\n') ++cursor;
      first = false;
      segment = 0;
    } else {
      ++segment;
    }
  }
}

// Cuts off the text after the position, appends the pieces line by line, then puts the cut text
// back behind the last one. Inserting "X\nY" at column 2 of "hello" gives "heX" and "Yllo". The
// result is the position just after the inserted text, here column 1 of the second line.
CSourcePos CSourceDoc::InsertText(CSourcePos at, const char* text) {
  if (at.line < 0) at.line = 0;
  if (at.column < 0) at.column = 0;
  if (at.line >= GetLineCount()) InsertLine(at.line);
  const int length = GetLineLength(at.line);
  std::string tail;
  if (at.column < length) {
    tail.assign(GetLine(at.line) + at.column, static_cast<size_t>(length - at.column));
    SetLineLength(at.line, at.column);
  } else if (at.column > length) {
    char* buffer = GetLineBuffer(at.line, at.column);
    std::memset(buffer + length, ' ', static_cast<size_t>(at.column - length));
    SetLineLength(at.line, at.column);
  }
  int line = at.line;
  const char* cursor = text != nullptr ? text : "";
  for (;;) {
    const char* stop = cursor;
    while (*stop != '\0' && *stop != '\r' && *stop != '\n') ++stop;
    if (stop > cursor) {
      const int current = GetLineLength(line);
      const int added = static_cast<int>(stop - cursor);
      std::memcpy(GetLineBuffer(line, current + added) + current, cursor, static_cast<size_t>(added));
      SetLineLength(line, current + added);
    }
    if (*stop == '\0') break;
    stop += (*stop == '\r' && stop[1] == '\n') ? 2 : 1;
    InsertLine(line + 1);
    ++line;
    cursor = stop;
  }
  // Must be taken before the tail is put back, or it would name the end of the line instead of the
  // end of the insertion.
  const CSourcePos end{GetLineLength(line), line};
  if (!tail.empty()) {
    const int current = GetLineLength(line);
    std::memcpy(GetLineBuffer(line, current + static_cast<int>(tail.size())) + current, tail.data(),
                tail.size());
    SetLineLength(line, current + static_cast<int>(tail.size()));
  }
  return end;
}

bool CSourceDoc::CanDeleteText(CSourcePos start, CSourcePos end) const {
  start = ClampPos(start);
  end = ClampPos(end);
  const int startLength = LineLengthOrZero(start.line);
  const int endLength = LineLengthOrZero(end.line);
  // The length of the line that remains after the delete. With a maximum of 10 and two lines of 8,
  // deleting from column 6 to column 1 of the next would leave 6+7=13, so it is refused.
  const int joined = std::min(start.column, startLength) + std::max(endLength - end.column, 0);
  // A loaded line may be longer than the maximum: a delete may shorten it, never lengthen it.
  return joined <= std::max({maxLineLength_, startLength, endLength});
}

// Takes the positions in either order and clamps them to the text. In a document without lines
// both become {0, 0}, so the function returns before touching a line.
void CSourceDoc::DeleteText(CSourcePos start, CSourcePos end) {
  start = ClampPos(start);
  end = ClampPos(end);
  if (end < start) std::swap(start, end);
  if (start == end) return;
  const std::string head(GetLine(start.line), static_cast<size_t>(start.column));
  const std::string rest(GetLine(end.line) + end.column,
                         static_cast<size_t>(GetLineLength(end.line) - end.column));
  const std::string joined = head + rest;
  // The joined text goes into the end line and the lines above it are removed. Deleting from
  // column 2 of "abcd" to column 1 of "wxyz" two lines below makes that line "abxyz", then drops
  // two lines.
  SetLineText(end.line, joined.data(), static_cast<int>(joined.size()));
  if (end.line > start.line) DeleteLines(start.line, end.line - start.line);
}

std::string CSourceDoc::GetText(CSourcePos start, CSourcePos end) const {
  std::string text;
  if (start == end) return text;
  const int count = GetLineCount();
  for (int line = std::max(0, start.line); line <= end.line && line < count; ++line) {
    const int length = GetLineLength(line);
    const int from = std::clamp(line == start.line ? start.column : 0, 0, length);
    const int to = std::clamp(line == end.line ? end.column : length, 0, length);
    if (to > from) text.append(GetLine(line) + from, static_cast<size_t>(to - from));
    // An end column beyond the last line's length asks for its break as well: for "abc", an end
    // column of 3 gives "abc" and 4 gives "abc\r\n".
    if (!(line == end.line && end.column <= length)) text += "\r\n";
  }
  return text;
}

bool CSourceDoc::GetText(CSourcePos start, CSourcePos end, char* out, unsigned* size, bool) const {
  // Always bounded by the caller's size, whatever the size check says.
  const std::string text = GetText(start, end);
  // The size includes the terminating zero, so "ab" needs 3. A caller first passes a null buffer
  // to learn the size, then calls again with a buffer of at least that size.
  const unsigned needed = static_cast<unsigned>(text.size()) + 1;
  if (out == nullptr) {
    if (size != nullptr) *size = needed;
    return size != nullptr;
  }
  if (size == nullptr || *size < needed) return false;
  std::memcpy(out, text.c_str(), needed);
  return true;
}

CSourcePos CSourceDoc::ClampPos(CSourcePos pos) const {
  const int count = GetLineCount();
  if (count == 0) return {0, 0};
  if (pos.line < 0) pos.line = 0;
  if (pos.line >= count) return {GetLineLength(count - 1), count - 1};
  pos.column = std::clamp(pos.column, 0, GetLineLength(pos.line));
  return pos;
}

// Works directly on the lines, not through Execute: the read-only flag is not consulted and no
// undo step is recorded. The views are told by the notice.
void CSourceDoc::AppendText(const char* text) {
  if (GetLineCount() == 0) InsertLine(0);
  const int count = GetLineCount();
  const int last = count - 1;
  InsertText({GetLineLength(last), last}, text);
  const int newCount = GetLineCount();
  RelexRange(last, newCount);
  CSourceHint notice;
  notice.firstLine = last;
  // Without a break in the text only the old last line changed. Otherwise lines were added, and
  // the notice also carries the new count and reaches to the end.
  if (newCount == count) {
    notice.flags = CSourceHint::kLines;
    notice.lastLine = newCount + 1;
  } else {
    notice.flags = CSourceHint::kLineCount | CSourceHint::kLines | CSourceHint::kToEnd;
    notice.lastLine = newCount;
  }
  Notify(notice);
}

// A match lies within one line, and the search stops at the first or last line without wrapping
// round. The given column is itself a candidate in both directions: searching "abcabc" backward
// for "abc" from column 3 finds the match at 3, not at 0.
bool CSourceDoc::FindText(const CSourceFind& request, CSourcePos* found) const {
  const int count = GetLineCount();
  if (count == 0 || request.text == nullptr || request.length <= 0) return false;
  const int size = request.length;
  auto same = [&](char a, char b) { return request.matchCase ? a == b : lower(a) == lower(b); };
  auto matches = [&](const char* text, int length, int at) {
    for (int index = 0; index < size; ++index)
      if (!same(text[at + index], request.text[index])) return false;
    if (request.wholeWord) {
      if (at > 0 && is_word_byte(text[at - 1])) return false;
      if (at + size < length && is_word_byte(text[at + size])) return false;
    }
    return true;
  };
  const int first = std::clamp(request.line, 0, count - 1);
  for (int line = first; line >= 0 && line < count; line += request.backward ? -1 : 1) {
    const char* text = GetLine(line);
    const int length = GetLineLength(line);
    const int start = line == first ? std::clamp(request.column, 0, length) : (request.backward ? length : 0);
    if (request.backward) {
      // A match cannot begin later than length - size; for a line shorter than the text this is
      // negative and the loop does not run.
      for (int at = std::min(start, length - size); at >= 0; --at)
        if (matches(text, length, at)) {
          *found = {at, line};
          return true;
        }
    } else {
      for (int at = start; at + size <= length; ++at)
        if (matches(text, length, at)) {
          *found = {at, line};
          return true;
        }
    }
  }
  return false;
}

bool CSourceDoc::IsLineMarked(int line) const {
  // The mark is the top bit of the 16-bit line state, so a marked line reads as negative through
  // GetLexState.
  return line >= 0 && line < GetLineCount() && (GetLineState(line) & 0x8000) != 0;
}

CSourcePos CSourceDoc::AdjustForInsert(CSourcePos pos, CSourcePos start, CSourcePos end) {
  if (pos < start) return pos;
  if (pos.line == start.line) pos.column += end.column - start.column;
  pos.line += end.line - start.line;
  return pos;
}

CSourcePos CSourceDoc::AdjustForDelete(CSourcePos pos, CSourcePos start, CSourcePos end) {
  if (pos < start) return pos;
  if (pos < end) return start;
  if (pos.line == end.line) pos.column = start.column + (pos.column - end.column);
  pos.line -= end.line - start.line;
  return pos;
}

// Lexes at least up to and including line to, then goes on while EndLine returns true, since a
// block comment opened here can alter lines far below. Returns the line where it stopped, or the
// line count when it ran to the end.
int CSourceDoc::RelexRange(int from, int to) {
  CSourceLex* lexer = GetLexer();
  if (lexer == nullptr) return from;
  const int count = GetLineCount();
  for (int line = std::max(0, from); line < count; ++line) {
    lexer->BeginLineMode(this, line, CSourceLex::kModeStateOnly);
    // The tokens themselves are not wanted; the line has to be read to its end so that EndLine can
    // settle its state.
    while (lexer->NextToken(nullptr, nullptr) != CSourceLex::kEnd) {
    }
    if (!lexer->EndLine() && line >= to) return line;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// History

bool CSourceDoc::Execute(CSourceOp* op) {
  lastError_ = 0;
  if (readOnly_) {
    lastError_ = kErrorReadOnly;
    delete op;
    return false;
  }
  const bool result = op->Apply(this);
  if (result && undoEnabled_)
    RecordOp(op);
  else
    delete op;
  // Comes after the recording, so views told of the change already find the operation in the
  // history.
  SetModified(true);
  return result;
}

// current_ is the index of the last applied operation, -1 for none, and savePoint_ is compared
// with it to tell whether the text matches the file.
void CSourceDoc::RecordOp(CSourceOp* op) {
  // With a save at 4 and undo back to 2, a new operation discards the saved state along with the
  // operations that led to it.
  if (savePoint_ > current_) savePoint_ = kUnmatched;
  ops_.resize(static_cast<size_t>(current_ + 1));
  ops_.emplace_back(op);
  current_ = static_cast<int>(ops_.size()) - 1;
  while (static_cast<int>(ops_.size()) > undoLimit_) {
    // Dropping the oldest operation shifts the rest down, so both indexes move with them: current_
    // from 100 to 99, a save point from 40 to 39.
    ops_.erase(ops_.begin());
    --current_;
    // A save point at or before the dropped operation can never be reached again: the text
    // differs from the file wherever undo stops.
    if (savePoint_ == -1 || savePoint_ == 0)
      savePoint_ = kUnmatched;
    else if (savePoint_ > 0)
      --savePoint_;
  }
}

void CSourceDoc::Undo() {
  if (current_ < 0) return;
  ops_[static_cast<size_t>(current_)]->Revert(this);
  --current_;
  // Undoing back to the save point clears the modified flag; undoing beyond it sets the flag
  // again.
  SetModified(current_ != savePoint_);
}

void CSourceDoc::Redo() {
  if (!CanRedo()) return;
  // Advanced before Apply, since current_ must name the operation being applied; Undo steps back
  // only after its Revert.
  ++current_;
  ops_[static_cast<size_t>(current_)]->Apply(this);
  SetModified(current_ != savePoint_);
}

void CSourceDoc::ClearUndo() {
  ops_.clear();
  current_ = -1;
  // Equal to current_, so the text at the moment of clearing counts as the saved one.
  savePoint_ = -1;
}

// Tells the views on every call, even when the flag keeps its value, because they use it as the
// sign that the text changed. The flag is set first so that a handler reads the new value, and the
// list is copied because a handler may add or remove views.
void tSourceDoc::SetModified(bool modified) {
  CSourceDocTempl<tSourceLine>::SetModified(modified);
  const std::vector<CSourceView*> views = GetViews();
  for (CSourceView* view : views) view->HostTextChanged();
}
