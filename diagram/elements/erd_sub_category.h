#pragma once
// tErdSubCategory: the symbol a diagram draws for a sub-category of the model, a small filled
// circle over two bars between the super-type's box and the boxes of its sub-types. A box, kind
// 2, that relationship lines attach to: one line from the super-type box (key kind 4) and one
// sub-type relationship line from the symbol to each sub-type's box.

#include <cstdint>

#include "diagram/elements/erd_vertex.h"

class tFont;
class tPen;
class tSubCategoryResources;

// Owner: as tErdVertex. The two boxes are not counted (the diagram holds them); either may be
// null. The symbol cannot be resized; its frame, where lines attach, is the picture's bounds of
// its last layout with display flags.
class tErdSubCategory : public tErdVertex {
 public:
  static constexpr int32_t kClassId = 200010008;

  tErdSubCategory(int32_t key, tErdVertex* superTypeBox, tErdVertex* subTypeBox, uint32_t displayFlags,
                  int32_t state);
  tErdSubCategory();
  ~tErdSubCategory() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdSubCategory; }
  bool ContainsPoint(tLocation point) override;
  bool IsHidden() override { return hidden_; }
  void Relayout() override;
  void DrawObject(tPainter& painter, const tRect* clip) override;
  void DrawMarks(tPainter& painter, const tRect& clip) override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  bool OnResourceChanged(int32_t index) override;
  tClassX* GetOwnStyle(int32_t index) override;
  void SetStyle(int32_t index, tClassX* style, bool redraw) override;
  void LoadStyles() override;
  void ReleaseStyles() override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;
  bool ShouldShow() override;
  void UseDefaultStyles(tClassX* sender, int32_t value) override;
  tErdObj* GetFirstEnd() const override { return superType_; }

  void PlaceBetweenBoxes();
  void BuildSymbol();
  tErdRelation* GetSuperTypeLine() const;
  tSubCategoryResources* SaveResources() const;  // new, the caller owns it
  void ApplyResources(const tSubCategoryResources* resources);
  static void ReleaseContextMenu();
  static tErdSubCategory* Prototype();
  bool OnMenuEdit(tClassX* sender, int32_t value);
  bool OnMenuHide(tClassX* sender, int32_t value);
  bool OnMenuDelete(tClassX* sender, int32_t value);

  tErdVertex* GetSuperTypeBox() const { return superType_; }
  tErdVertex* GetSubTypeBox() const { return subType_; }
  void SetHidden(bool hidden) override { hidden_ = hidden; }

 private:
  void ClearStyles();
  void Invalidate();

  tErdVertex* subType_ = nullptr;    // not counted
  tErdVertex* superType_ = nullptr;  // not counted
  bool hidden_ = false;
  tPen* ownPen_ = nullptr;    // style 22, counted
  tPen* ownPen2_ = nullptr;   // style 23, counted
  tFont* ownFont_ = nullptr;  // style 24, counted
};

// A detached copy of a symbol's own styles.
class tSubCategoryResources : public tClassX {
 public:
  ~tSubCategoryResources() override;
  tPen* pen = nullptr;    // counted, or null
  tPen* pen2 = nullptr;   // counted, or null
  tFont* font = nullptr;  // counted, or null
};
