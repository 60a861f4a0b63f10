#pragma once
// The shipped diagram defaults for tests that stand in for the main window: the style table, the
// box colour schemes and the colour keys filled from the build's styles/default_styles.txt, as the
// real main window fills them. Header-only; the test executable links dalvo_graphics and gets its
// build paths through dalvo_test_paths.

#include <string>

#include "graphics/default_styles.h"
#include "graphics/vert_colors.h"
#include "tests/support/test_paths.h"

// The build's file of defaults.
inline std::string shipped_styles_file() {
  return std::string(test_tables_folder()) + "/" + kDefaultStylesFile;
}

// Fills styles (84 entries), schemes and keys; false when the file cannot be read.
inline bool fill_shipped_styles(tResourceManager& styles, tVertColorsTable& schemes, bool lowColor = false) {
  tDefaultStyles defaults;
  if (!defaults.Load(shipped_styles_file())) return false;
  defaults.FillStyles(styles);
  defaults.FillVertColors(schemes, lowColor);
  defaults.FillColorKeys(schemes);
  return true;
}
