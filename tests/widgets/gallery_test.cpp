/*
 * Paints buttons, menus, bars and colour boxes at fixed places on a scripted platform and compares
 * the whole screen with a stored picture. Both tests share one drawing routine; the second then
 * opens a message box on top of it and compares again while the box is still open.
 */
#include <memory>
#include <vector>

#include "dialogs/messagebox.h"
#include "support/testsupport.h"
#include "widgets/bevel.h"
#include "widgets/colorbox.h"
#include "widgets/hscrollbar.h"
#include "widgets/imagebutton.h"
#include "widgets/menu.h"
#include "widgets/statusbar.h"
#include "widgets/textbutton.h"
#include "widgets/toolbar.h"
#include "widgets/vscrollbar.h"
#include "widgets/widgettest.h"

namespace {

const char* const ITEMS[] = {"NEW", "OPEN", "SAVE", "SAVE AS", "EXIT"};

// Every control in every look on one screen, compared with the committed
// reference pictures.
class GalleryTest : public WidgetTest {
 protected:
  // A 20 x 20 picture like a tool's: a red disc with a black stroke on white,
  // drawn in a corner and taken from there before the gallery covers it.
  static std::vector<unsigned char> picture() {
    setfillstyle(1, 15);
    bar(600, 0, 619, 19);
    setcolor(4);
    setfillstyle(1, 12);
    fillellipse(609, 9, 6, 6);
    setcolor(0);
    line(601, 18, 618, 1);
    std::vector<unsigned char> area(imagesize(600, 0, 619, 19));
    getimage(600, 0, 619, 19, area.data());
    return area;
  }

  static void drawgallery() {
    const std::vector<unsigned char> tool = picture();
    setfillstyle(1, 3);
    bar(0, 0, 639, 479);
    for (int p = 0; p < 4; ++p) {
      drawbutton(10 + 50 * p, 10, 50 + 50 * p, 30, p);
      TextButton("OK", 10 + 50 * p, 40, 50 + 50 * p, 60).display(p);
    }
    drawinputbox(210, 10, 300, 30);
    TextButton("OK", 210, 40, 250, 60).highlight();
    TextButton("CANCEL", 260, 40, 330, 60).press(0);

    for (int p = 0; p < 4; ++p)
      ImageButton(tool.data(), 10 + 30 * p, 70, 31 + 30 * p, 91).display(p);
    ImageButton(tool.data(), 130, 70, 151, 91).highlight();

    ColorBox box(10, 110, 0, 15);
    box.display();
    ColorBox lit(70, 110, 12, 9);
    lit.display();
    lit.highlight();

    // The unique_ptrs own the buttons, and the raw pointers are the array that ToolBar takes. The
    // corners are given as zeros because the tool bar sets them from its grid.
    std::vector<std::unique_ptr<ImageButton>> buttons;
    std::vector<ImageButton*> pointers;
    for (int i = 0; i < 6; ++i) {
      buttons.push_back(std::make_unique<ImageButton>(tool.data(), 0, 0, 0, 0));
      pointers.push_back(buttons.back().get());
    }
    ToolBar tools(pointers.data(), 130, 110, 6, 2, 22, 22);
    tools.setbutton(0);
    tools.display();
    // Two columns of 22 x 22 cells start at (131, 113), so (170, 145) falls in the second column
    // of the second row: the fourth button.
    tools.highlight(170, 145);

    Menu(190, 110, 5, ITEMS).display();
    Menu(300, 110, 5, ITEMS).highlight(0, 0, 4);

    // The track is 550 pixels long. A range of 400 fits in it and gives no thumb, while 700 gives
    // one of 400.
    HScrollBar plain(52, 300, 622, 315, 400, 0);
    plain.display();
    HScrollBar thumb(52, 320, 622, 335, 700, 0);
    thumb.display();
    VScrollBar vertical(623, 23, 638, 444, 450, 0);
    vertical.display();

    setfillstyle(1, 15);
    bar(420, 110, 520, 200);
    inverserectangle(430, 120, 510, 190);
    setcolor(1);
    rectangle(440, 130, 500, 180);
    inverserectangle(440, 130, 500, 180);

    StatusBar status(0, 463, 639, 479);
    status.settext("ColorBox : Select Colors (1 Left Button)(2 Right Button)", 0);
    status.settext("123,45", 2);
    status.display(0);
  }
};

TEST_F(GalleryTest, EveryLook) {
  drawgallery();
  EXPECT_TRUE(screenmatches("widgets_gallery"));
}

TEST_F(GalleryTest, MessageOverTheGallery) {
  startmouse();
  drawgallery();
  // The script must be queued before showmessage, which plays it: the comparison runs with the box
  // open, then Enter closes it.
  backend.move(230, 390).check([] { EXPECT_TRUE(screenmatches("widgets_message")); }).key(13);
  showmessage(100, 350, "!!FILE NOT FOUND!!");
}

}  // namespace
