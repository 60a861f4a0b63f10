#pragma once
// Names of the bitmaps, cursors and icons that code loads from the resource library dalvor32 or
// from the program's own resource set, with the size and transparent colour each loader expects.
// Convention: code never writes an image name as a literal; it names it here. The image renderer
// (resources/tools/image_render.cpp) checks resources/images/images.txt against these tables, so
// a name missing from the images, a strip with another image count or a bitmap with another size
// or key colour stops the build; the resources tests load every name from the built library.

#include <cstdint>

namespace res_images {

// Transparent colours as the loaders pass them (0x00BBGGRR; magenta and white read the same in
// either byte order). kNoKey: an opaque image (a brush pattern, the About picture).
inline constexpr uint32_t kMagenta = 0xFF00FF;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kNoKey = 0xFFFFFFFF;

// A tool-bar strip in its three states: images square, side by side, in button image order.
struct tToolStrip {
  const char* normal;
  const char* disabled;
  const char* hot;
  int images;  // one more than the highest image index any button names
  int size;    // the side of one image in pixels
  uint32_t key;
};

inline constexpr int kToolImageSize = 24;  // the program-wide tool-button image size

// clang-format off
inline constexpr tToolStrip kToolStrips[] = {
    {"APPTOOLFILE",     "APPTOOLFILE_D",     "APPTOOLFILE_H",     3, kToolImageSize, kMagenta},  // New, Open, Save
    {"APPTOOLDIAGOBJS", "APPTOOLDIAGOBJS_D", "APPTOOLDIAGOBJS_H", 6, kToolImageSize, kMagenta},  // pointer ... embedded diagram
    {"APPTOOLDATABASE", "APPTOOLDATABASE_D", "APPTOOLDATABASE_H", 3, kToolImageSize, kMagenta},  // reverse, check data, synchronise
    {"APPTOOLMODEL",    "APPTOOLMODEL_D",    "APPTOOLMODEL_H",    3, kToolImageSize, kMagenta},  // go to, check model, merge
    {"APPTOOLDISPLAY",  "APPTOOLDISPLAY_D",  "APPTOOLDISPLAY_H",  3, kToolImageSize, kMagenta},  // the button uses image 2
    {"APPTOOLZOOM",     "APPTOOLZOOM_D",     "APPTOOLZOOM_H",     5, kToolImageSize, kMagenta},  // Zoom and Zoom-In bars
    {"APPTOOLALIGN",    "APPTOOLALIGN_D",    "APPTOOLALIGN_H",    5, kToolImageSize, kMagenta},  // shrink, expand, align
    {"APPTOOLDRAWING",  "APPTOOLDRAWING_D",  "APPTOOLDRAWING_H",  5, kToolImageSize, kMagenta},  // text, shapes, line
    {"APPTOOLLAYOUT",   "APPTOOLLAYOUT_D",   "APPTOOLLAYOUT_H",   5, kToolImageSize, kMagenta},  // held by the library, no bar loads it
    {"BROWSER_NORMAL",  "BROWSER_DIM",       "BROWSER_HOT",      21, kToolImageSize, kMagenta},  // browser windows, Help is image 20
    {"CODE_EDITOR_N",   "CODE_EDITOR_D",     "CODE_EDITOR_H",    15, kToolImageSize, kMagenta},  // text windows, Clear Messages 13, Cancel 14
};
// clang-format on

// A single bitmap of a fixed size.
struct tBitmapName {
  const char* name;
  int width;
  int height;
  uint32_t key;
};

// clang-format off
inline constexpr tBitmapName kBitmaps[] = {
    {"MENU_CHECK",  16, 16, kWhite},    // image 0 of the menu image list
    {"BRW_CHECK",   12, 12, kWhite},    // check mark on a light grid cell
    {"BRW_W_CHECK", 12, 12, kMagenta},  // check mark on a dark grid cell
    {"GRIPPER",     12, 12, kMagenta},  // size grip of the help bar
    {"3DBAR",        6,  6, kNoKey},    // pattern brush of the pane window's bar (its width)
    {"GRAY3D",       8,  8, kNoKey},    // grey pattern brush (held by the library, no code loads it)
    {"DIAG_DIAG",   16, 16, kMagenta},  // rows of an embedded diagram box
    {"DIAG_ENT",    16, 16, kMagenta},
    {"DIAG_VIEW",   16, 16, kMagenta},
    // The model tree's images, in the order of the main frame's tree image table.
    {"T_FOLDCL", 16, 16, kMagenta}, {"T_FOLDOP", 16, 16, kMagenta}, {"T_DICCL",  16, 16, kMagenta},
    {"T_DICOP",  16, 16, kMagenta}, {"T_DIAGCL", 16, 16, kMagenta}, {"T_DIAGOP", 16, 16, kMagenta},
    {"T_DIAG",   16, 16, kMagenta}, {"T_DOM",    16, 16, kMagenta}, {"T_ENT",    16, 16, kMagenta},
    {"T_FIELD",  16, 16, kMagenta}, {"T_PK",     16, 16, kMagenta}, {"T_FK",     16, 16, kMagenta},
    {"T_PKFK",   16, 16, kMagenta}, {"T_IDX",    16, 16, kMagenta}, {"T_INREL",  16, 16, kMagenta},
    {"T_OUTREL", 16, 16, kMagenta}, {"T_ALTKEY", 16, 16, kMagenta}, {"T_CONSTR", 16, 16, kMagenta},
    {"T_PROC",   16, 16, kMagenta}, {"T_DEFAUL", 16, 16, kMagenta}, {"T_RULE",   16, 16, kMagenta},
    {"T_SPACE",  16, 16, kMagenta}, {"T_TRIG",   16, 16, kMagenta}, {"T_CONNEC", 16, 16, kMagenta},
    {"T_VIEW",   16, 16, kMagenta}, {"T_VIEWEL", 16, 16, kMagenta}, {"T_DOT",    16, 16, kMagenta},
    {"T_SEQ",    16, 16, kMagenta},
};
// clang-format on

inline constexpr int kTreeImageSize = 16;
inline constexpr int kTreeImageFirst = 9;  // index of "T_FOLDCL" in kBitmaps
inline constexpr int kTreeImageCount = 28;

// Cursors: one 32 x 32 image each, with its hot spot.
inline constexpr int kCursorSize = 32;
// The diagram's cursor table, index 1 to 25 (0 holds none), each name with "_CURSOR" appended.
inline constexpr const char* kDiagramCursors[] = {
    nullptr,    "NW_SE",   "UPDOWN",   "SW_NE",     "SIDES",    "NW_SE",    "UPDOWN",
    "SW_NE",    "SIDES",   "DRAG",     "CROSS",     "ADD_ENT",  "ADD_VIEW", "ADD_SREL",
    "ADD_WREL", "ADD_SUB", "ADD_RECT", "ADD_RRECT", "ADD_OVAL", "ADD_TEXT", "ADD_LINE",
    "ADD_DIAG", "ZOOM",    "SCROLL",   "ON_SCROLL", "RELATION",
};
// Every cursor of the library (the diagram's with their suffix, and the others).
inline constexpr const char* kCursors[] = {
    "ADD_DIAG_CURSOR",  "ADD_ENT_CURSOR",  "ADD_LINE_CURSOR",  "ADD_OVAL_CURSOR", "ADD_RECT_CURSOR",
    "ADD_RRECT_CURSOR", "ADD_SREL_CURSOR", "ADD_SUB_CURSOR",   "ADD_TEXT_CURSOR", "ADD_VIEW_CURSOR",
    "ADD_WREL_CURSOR",  "BROWSER_MOVE",    "BROWSER_RESIZE",   "CROSS_CURSOR",    "DRAG_CURSOR",
    "NO_DROP",          "NW_SE_CURSOR",    "ON_SCROLL_CURSOR", "PANE_HSIZE",      "PANE_VSIZE",
    "RELATION_CURSOR",  "SCROLL_CURSOR",   "SIDES_CURSOR",     "SW_NE_CURSOR",    "UPDOWN_CURSOR",
    "ZOOM_CURSOR",
};

// Icon groups, each with the sizes a desktop asks for.
inline constexpr int kIconSizes[] = {16, 32, 48};
inline constexpr const char* kIcons[] = {"BROWSERICON", "ERDICON", "DALVOICON", "DALVOICON_2000", "ZOOMICON"};

// The program's own resource set (the module of the program itself, not the library): the
// picture of the About box and the start-up splash, and the program's icon.
inline constexpr tBitmapName kProgramBitmaps[] = {{"ABOUT_BITMAP", 400, 240, kNoKey}};
inline constexpr const char* kProgramIcons[] = {"DALVOICON"};

}  // namespace res_images
