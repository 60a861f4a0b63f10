// The diagram window with its model tree pane drawn offscreen: bold roots, the tree pictures, an
// opened entity, and the entity's context menu beside it; grabbed to PNG for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "gui/bitmap.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "platform/win32/image_list.h"
#include "platform/win32/menu.h"
#include "platform/win32/test_seam.h"
#include "resources/res_images.h"
#include "tests/app/tree/tree_pane_support.h"

namespace tree_test {
namespace tree_pane_picture_test {
namespace {

// The tree pictures as the main frame makes them, magenta keyed.
HIMAGELIST make_tree_images() {
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, res_images::kTreeImageCount, 0);
  for (int index = 0; index < res_images::kTreeImageCount; ++index) {
    tRef<tBitMap> bitmap(new tBitMap(tResID(res_images::kBitmaps[res_images::kTreeImageFirst + index].name)));
    ImageList_AddMasked(images, bitmap->GetHandle(), RGB(255, 0, 255));
  }
  return images;
}

// How many pixels of the row are dark (text or picture).
int dark_pixels(const QImage& picture, int y, int fromX, int toX) {
  int count = 0;
  for (int x = fromX; x < toX && x < picture.width(); ++x)
    if (qGray(picture.pixel(x, y)) < 100) ++count;
  return count;
}

class TreePanePictureTest : public tTreePaneTest {
 protected:
  void TearDown() override {
    tTreePaneTest::TearDown();
    if (main_images_ != nullptr) ImageList_Destroy(main_images_);
  }
  HIMAGELIST main_images_ = nullptr;
};

TEST_F(TreePanePictureTest, WindowWithThePaneAndAnOpenContextMenu) {
  AddEntity(3, "CUSTOMER");
  AddEntity(4, "ORDERS");
  AddField(31, 3, "CUST_ID", true);
  AddField(32, 3, "NAME");
  AddField(41, 4, "ORDER_NO", true);
  AddField(42, 4, "CUST_ID");
  AddRow(model_rows::kFk, {{"I_FIELD", "42"}});
  AddRelation(51, 3, 4, "places");
  main_images_ = make_tree_images();
  main->images = main_images_;
  tErd* diagram = AddDiagram("Main");
  AddEntityBox(diagram, 3, {4100, 4100});
  AddEntityBox(diagram, 4, {4400, 4100});
  auto* window = new tErdView(diagram);
  window->SetArea(tRect{0, 0, 760, 560});
  window->Show();
  tPane* pane = static_cast<tPane*>(window->GetTreeView());
  ASSERT_NE(pane, nullptr);
  HTREEITEM orders = Open(pane, {"Dictionary", "Entities", "ORDERS"});
  ASSERT_NE(orders, nullptr);
  pane->ExpandNode(ChildNamed(pane, orders, "Fields"));
  pane->ExpandNode(ChildNamed(pane, orders, "Out-going Relationships"));
  pane->ExpandNode(ChildNamed(pane, orders, "In-coming Relationships"));
  pane->GetTree()->SelectItem(orders, false);

  const std::string windowPng = std::string(DALVO_TEST_GRABS) + "/tree_pane_window.png";
  ASSERT_TRUE(win32_grab_window(window->GetHandle(), windowPng.c_str()));
  pane->SetContextNode(orders);
  tPopUpMenu* menu = pane->PrepareContextMenu(tPane::kEntity);
  const std::string menuPng = std::string(DALVO_TEST_GRABS) + "/tree_pane_entity_menu.png";
  ASSERT_TRUE(win32_grab_menu(menu->GetHandle(), window->GetHandle(), 2, menuPng.c_str()));

  // The two in one picture: the menu opened beside the node it belongs to.
  QImage picture(QString::fromStdString(windowPng));
  const QImage menuPicture(QString::fromStdString(menuPng));
  ASSERT_FALSE(picture.isNull());
  ASSERT_FALSE(menuPicture.isNull());
  tRect node;
  ASSERT_TRUE(pane->GetTree()->GetItemTextArea(orders, node));
  POINT at{node.Right(), node.y + node.height / 2};
  ClientToScreen(pane->GetTree()->GetHandle(), &at);
  POINT origin{0, 0};
  ClientToScreen(window->GetHandle(), &origin);
  {
    QPainter painter(&picture);
    painter.drawImage(at.x - origin.x, at.y - origin.y, menuPicture);
  }
  const std::string png = std::string(DALVO_TEST_GRABS) + "/tree_pane.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));

  // The roots are drawn bold: their text is darker, stroke for stroke, than a folder's.
  tRect dictionaryText;
  tRect folderText;
  POINT treeOrigin{0, 0};
  ClientToScreen(pane->GetTree()->GetHandle(), &treeOrigin);
  const QImage tree = QImage(QString::fromStdString(windowPng));
  ASSERT_TRUE(pane->GetTree()->GetItemTextArea(pane->GetDictionaryRoot(), dictionaryText));
  ASSERT_TRUE(
      pane->GetTree()->GetItemTextArea(pane->GetDictionaryFolder(tPane::kModelAttributes), folderText));
  const auto ink = [&](const tRect& text) {
    int sum = 0;
    for (int y = text.y; y < text.y + text.height; ++y)
      sum += dark_pixels(tree, y + treeOrigin.y - origin.y, text.x + treeOrigin.x - origin.x,
                         text.Right() + treeOrigin.x - origin.x);
    return sum;
  };
  const int dictionaryInk = ink(dictionaryText);
  const int folderInk = ink(folderText);
  EXPECT_GT(dictionaryInk, 0);
  // "Dictionary" has fewer letters than "Model Attributes" yet as much ink when bold.
  EXPECT_GT(dictionaryInk * 16, folderInk * 10 * 9 / 10) << dictionaryInk << " against " << folderInk;
  // The entity's picture stands left of its label.
  const int imageX = node.x - 18 + treeOrigin.x - origin.x;
  int coloured = 0;
  for (int y = node.y; y < node.y + node.height; ++y)
    for (int x = imageX; x < imageX + 16; ++x) {
      const QRgb pixel = tree.pixel(x, y + treeOrigin.y - origin.y);
      if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) ++coloured;
    }
  EXPECT_GT(coloured, 10) << "the entity picture is drawn";
  EXPECT_LT(menuPicture.width(), 260);
  EXPECT_GT(menuPicture.height(), 6 * 15) << "six items and a separator";
}

}  // namespace
}  // namespace tree_pane_picture_test
}  // namespace tree_test
