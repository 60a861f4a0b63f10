#pragma once
// Enhanced metafiles of our Win32-shaped layer: a recording context that keeps what the GDI
// calls draw as records of the standard EMF format, a handle to the closed recording, its bytes
// and copies, and the same picture as a Windows metafile. Device units are 96 per inch; frames
// are in hundredths of a millimetre.

#include "platform/win32/gdi.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

// reference: null for the screen; file: null keeps the recording in memory only; frame: null
// for the reference's size; description: null, or "application\0picture\0\0".
HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, LPCRECT frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC dc);  // writes the file when one was named; deletes the context
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR file);  // file null: in memory
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// The bytes; with a null buffer the size. 0 on failure or when size is too small.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer);
// The picture as a Windows metafile (16-bit records) whose window is the picture's bounds in
// the given mapping mode; with a null buffer the size. 0 on failure or when size is too small.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer, int mapMode, HDC reference);
