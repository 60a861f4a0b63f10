// The clipboard over QClipboard: the blocks handed over are kept as given and published to the
// desktop as one QMimeData; data another program put there is read into blocks on demand.

#include "platform/win32/clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QUrl>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// The clipboard as this program sees it. Owned by the layer for the run. `held` is what the
// desktop clipboard shows while `ours` is set; `given` holds blocks made for GetClipboardData from
// the desktop's data and is dropped whenever that data changes.
struct tClipboardState {
  bool open = false;
  HWND owner = nullptr;
  std::map<UINT, HGLOBAL> held;   // blocks handed over by SetClipboardData, by format
  std::map<UINT, HGLOBAL> given;  // blocks made by GetClipboardData, by format
  bool ours = false;              // the desktop clipboard holds what `held` holds
  bool publishing = false;        // our own change is under way
  bool changedOutside = false;    // another program changed the clipboard since we looked
  bool watching = false;
  std::vector<QString> names;       // registered names (case-folded), by number - first
  std::map<QString, UINT> numbers;  // registered numbers by case-folded name
};

tClipboardState& state() {
  static tClipboardState instance;
  return instance;
}

void free_blocks(std::map<UINT, HGLOBAL>& blocks) {
  for (auto& entry : blocks) GlobalFree(entry.second);
  blocks.clear();
}

QClipboard* desktop_clipboard() {
  win32_ensure_application();
  auto& clip = state();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clip.watching && clipboard) {
    clip.watching = true;
    QObject::connect(clipboard, &QClipboard::dataChanged, [] {
      if (!state().publishing) state().changedOutside = true;
    });
  }
  return clipboard;
}

// Drops what a change by another program has made stale.
void settle() {
  auto& clip = state();
  desktop_clipboard();
  if (!clip.changedOutside) return;
  clip.changedOutside = false;
  clip.ours = false;
  free_blocks(clip.held);
  free_blocks(clip.given);
}

bool is_registered(UINT format) {
  return format >= CF_FIRST_REGISTERED && format - CF_FIRST_REGISTERED < state().names.size();
}

// The type a registered format travels under: its folded name, percent-encoded.
QString mime_type_of(UINT format) {
  const QString& name = state().names[format - CF_FIRST_REGISTERED];
  return QStringLiteral("application/x-dalvo-clipboard-") +
         QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QByteArray block_bytes(HGLOBAL block) {
  SIZE_T size = GlobalSize(block);
  auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return {};
  QByteArray copy(bytes, static_cast<qsizetype>(size));
  GlobalUnlock(block);
  return copy;
}

// CF_TEXT bytes end at the first NUL (or the block's end).
QString block_text(HGLOBAL block) {
  QByteArray bytes = block_bytes(block);
  qsizetype end = bytes.indexOf('\0');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

HGLOBAL make_block(const void* bytes, SIZE_T size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* target = GlobalLock(block);
  if (size > 0) std::memcpy(target, bytes, size);
  GlobalUnlock(block);
  return block;
}

void publish() {
  auto& clip = state();
  auto* mime = new QMimeData;
  for (const auto& [format, block] : clip.held) {
    if (format == CF_TEXT) {
      mime->setText(block_text(block));
    } else {
      mime->setData(mime_type_of(format), block_bytes(block));
    }
  }
  clip.publishing = true;
  desktop_clipboard()->setMimeData(mime);  // the clipboard owns mime now
  clip.publishing = false;
  free_blocks(clip.given);
  clip.ours = true;
}

// The block for a format built from the desktop's data; null when it does not hold the format.
HGLOBAL block_from_desktop(UINT format) {
  const QMimeData* mime = desktop_clipboard()->mimeData();
  if (!mime) return nullptr;
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    if (!mime->hasText()) return nullptr;
    QByteArray text = mime->text().toUtf8();
    return make_block(text.constData(), static_cast<SIZE_T>(text.size()) + 1);  // with the NUL
  }
  if (format == CF_UNICODETEXT) {
    if (!mime->hasText()) return nullptr;
    QString text = mime->text();
    return make_block(text.utf16(), (static_cast<SIZE_T>(text.size()) + 1) * sizeof(char16_t));
  }
  if (!is_registered(format)) return nullptr;
  QString type = mime_type_of(format);
  if (!mime->hasFormat(type)) return nullptr;
  QByteArray bytes = mime->data(type);
  return make_block(bytes.constData(), static_cast<SIZE_T>(bytes.size()));
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  auto& clip = state();
  settle();
  if (clip.open && clip.owner != owner) return FALSE;
  clip.open = true;
  clip.owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& clip = state();
  if (!clip.open) return FALSE;
  clip.open = false;
  clip.owner = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  auto& clip = state();
  if (!clip.open) return FALSE;
  settle();
  free_blocks(clip.held);
  free_blocks(clip.given);
  clip.publishing = true;
  desktop_clipboard()->clear();
  clip.publishing = false;
  clip.ours = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  auto& clip = state();
  if (!clip.open || !data || !win32_is_global_block(data)) return nullptr;
  if (format != CF_TEXT && !is_registered(format)) return nullptr;
  settle();
  if (!clip.ours) free_blocks(clip.held);  // another program's data is replaced, not merged
  for (const auto& entry : clip.held) {
    if (entry.first != format && entry.second == data) return nullptr;  // one owner per block
  }
  auto found = clip.held.find(format);
  if (found != clip.held.end() && found->second != data) GlobalFree(found->second);
  clip.held[format] = data;
  publish();
  return data;
}

HANDLE GetClipboardData(UINT format) {
  auto& clip = state();
  if (!clip.open) return nullptr;
  settle();
  if (clip.ours) {
    auto found = clip.held.find(format);
    if (found != clip.held.end()) return found->second;
  }
  auto made = clip.given.find(format);
  if (made != clip.given.end()) return made->second;
  HGLOBAL block = block_from_desktop(format);
  if (block) clip.given[format] = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  settle();
  const QMimeData* mime = desktop_clipboard()->mimeData();
  if (!mime) return FALSE;
  if (format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT)
    return mime->hasText() ? TRUE : FALSE;
  return is_registered(format) && mime->hasFormat(mime_type_of(format)) ? TRUE : FALSE;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) return 0;
  auto& clip = state();
  QString folded = QString::fromUtf8(name).toCaseFolded();
  auto found = clip.numbers.find(folded);
  if (found != clip.numbers.end()) return found->second;
  if (clip.names.size() > 0xFFFFu - CF_FIRST_REGISTERED) return 0;  // the number range is used up
  auto number = static_cast<UINT>(CF_FIRST_REGISTERED + clip.names.size());
  clip.names.push_back(folded);
  clip.numbers.emplace(folded, number);
  return number;
}
