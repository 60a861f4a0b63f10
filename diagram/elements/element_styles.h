#pragma once
// The own styles of lines and symbols: counted fields, their copies for copy and paste, and the
// pens of their display-file records.

class tFile;
class tFont;
class tPen;

// A counted field: the new value takes a reference before the old one lets go, so putting the
// same object back is safe.
template <class T>
void replace_counted(T*& slot, T* value) {
  if (value != nullptr) value->AddRef();
  T* old = slot;
  slot = value;
  if (old != nullptr) old->Release();
}

// New copies nobody counts yet, or null for null.
tPen* copy_pen(const tPen* pen);
tFont* copy_font(tFont* font);
// A pen record of a line or symbol: a pen stored with a width above 0 comes back as a pen of the
// same colour and style with width 0 (the width is not kept). Null for none.
tPen* read_element_pen(tFile& file);
