#pragma once
// Internals shared by the common dialog sources: the last error, running a Qt dialog modally
// over an owner window, path and text conversions, printer records and the page set-up sample.
// Holds Qt headers, so only the layer's .cpp files (and the layer's tests) include it.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/win32/common_dialogs.h"
#include "platform/win32/controls_private.h"

namespace win32 {

// The error CommDlgExtendedError reports (0 after a success or a cancel).
void set_dialog_error(DWORD error);
// Shows the dialog application-modal over the owner's top-level window (the owner disabled
// meanwhile) and returns its result (QDialog::Accepted or Rejected).
int run_modal_dialog(QDialog& dialog, HWND owner);
// A caller's text (UTF-8; null: empty).
QString text_of(LPCSTR text);
// A path as the program may have built it ("\" separators, a drive prefix, any case) as the
// native path of what it names on disk.
QString dialog_path(const std::string& path);
// A filter list of OPENFILENAMEA ("Text Files (*.txt)\0*.txt;*.doc\0...\0\0") as Qt's name
// filters, in order: each name with its patterns in parentheses.
QStringList file_name_filters(LPCSTR list);
// Copies text with its NUL into a buffer of bufferMax bytes when it fits; FALSE otherwise.
bool copy_if_fits(const std::string& text, LPSTR buffer, size_t bufferMax);

// A block of global memory holding DEVMODEA (updated in place when block is one big enough,
// else a new one) and one holding DEVNAMES of the PDF printer (always a new one; the old one is
// freed when it is a block). A new device mode describes A4 portrait.
// The paper and orientation of an existing device mode block are kept; paper and orientation,
// when given (not 0), replace them.
HGLOBAL fill_dev_mode(HGLOBAL block, SHORT copies, SHORT paper = 0, SHORT orientation = 0);
// device: the PDF printer when null or empty, else a printer of the machine by its queue name.
HGLOBAL make_dev_names(HGLOBAL previous, const char* device = nullptr);

// The sample page of the page set-up dialog as drawn into an image of the given size, through
// the paint hook when the dialog asks for one.
QImage page_setup_sample(const PAGESETUPDLGA& dialog, int width, int height);
// The sample of the last page set-up a script answered.
QImage& last_page_setup_sample();

}  // namespace win32
