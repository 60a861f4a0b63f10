#pragma once
// A progress window as the headless libraries see it: long work starts it with a caption, steps
// it with a text and a position from 0 to 100 and ends it. Work that stops when a step returns
// false starts with StartCancellable, and only then may the receiver offer the user a way to stop
// it; the steps of work started with Start are never refused. The GUI implements it with its progress dialog;
// a test records the steps. With none installed, progress() gives a receiver that shows nothing and never
// asks to stop.

#include <cstdint>

#include "foundation/string.h"

// Owner: whoever installs it keeps it alive while it is installed.
class tProgress {
 public:
  virtual ~tProgress() = default;
  virtual void Start(const tStr& caption) = 0;
  virtual void StartCancellable(const tStr& caption) { Start(caption); }
  virtual bool Step(const tStr& text, int32_t position) = 0;
  virtual void End() = 0;
};

// Installs the receiver (null: none); returns the previous one.
tProgress* set_progress(tProgress* receiver);
// The installed receiver, or the silent one.
tProgress& progress();
