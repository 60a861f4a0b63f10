#pragma once
// Box colour schemes: the companion colours (gradient ends, outline, body) with which a box of a
// given fill colour is painted, the main window's ordered list of them, and the colour keys that
// map the basic colours of the colour chooser to a scheme of that list.

#include <array>
#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "platform/win32/base/win_types.h"

// One scheme. Owner: the scheme list (counted). Colours are Windows colour values, red in the
// low byte; the base colour is the fill the scheme belongs to and the key it is found by.
class tVertColors : public tClassX {
 public:
  static constexpr int32_t kClassId = 1060031;

  tVertColors(COLORREF base, COLORREF light, COLORREF middle, COLORREF outline, COLORREF body)
      : base_(base), light_(light), middle_(middle), outline_(outline), body_(body) {}
  int32_t ClassId() const override { return kClassId; }

  COLORREF GetBaseColor() const { return base_; }
  COLORREF GetLightColor() const { return light_; }    // light end of the gradients
  COLORREF GetMiddleColor() const { return middle_; }  // middle end of the gradients
  COLORREF GetOutlineColor() const { return outline_; }
  COLORREF GetBodyColor() const { return body_; }

 private:
  COLORREF base_;
  COLORREF light_;
  COLORREF middle_;
  COLORREF outline_;
  COLORREF body_;
};

using pVertColors_tCollect = tCollectOf<tVertColors>;

// The scheme list (positions from 1) and the 48 colour keys (colour, scheme position; zero until
// set). Owner: the main window, or a test's stand-in for it. Look-ups scan from the first scheme
// and the first key, so of two keys with one colour only the first is ever found.
class tVertColorsTable {
 public:
  static constexpr int32_t kColorKeyCount = 48;

  tVertColorsTable();
  tVertColorsTable(const tVertColorsTable&) = delete;
  tVertColorsTable& operator=(const tVertColorsTable&) = delete;
  ~tVertColorsTable();

  void Clear();  // empties the scheme list; the keys stay
  void AddVertColors(COLORREF base, COLORREF light, COLORREF middle, COLORREF outline, COLORREF body);
  // The first scheme whose base colour is the colour, or null.
  tVertColors* FindVertColors(COLORREF colour) const;
  // The scheme at a 1-based position, or null below 1 or above the count.
  tVertColors* GetVertColors(int32_t position) const;
  // Ignored for an index outside 0 .. 47.
  void SetColorKey(int32_t index, COLORREF colour, int32_t position);
  // The scheme at the position of the first key of that colour, or null when no key has it.
  tVertColors* FindVertColorsByKey(COLORREF colour) const;

  int32_t Count() const { return list_->Count(); }
  pVertColors_tCollect* GetList() const { return list_; }

  struct tColorKey {
    COLORREF colour = 0;
    int32_t position = 0;
  };
  const std::array<tColorKey, kColorKeyCount>& GetColorKeys() const { return keys_; }

 private:
  pVertColors_tCollect* list_;  // counted
  std::array<tColorKey, kColorKeyCount> keys_{};
};
