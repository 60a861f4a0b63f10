#pragma once
// Installs the source editor's view as the editor form of the text windows' text holder; the
// start-up calls it once before any text window is made.

void install_editor_views();
