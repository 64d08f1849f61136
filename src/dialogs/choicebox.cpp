#include "dialogs/choicebox.h"

#include <algorithm>
#include <memory>

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "widgets/bevel.h"
#include "widgets/savearea.h"
#include "widgets/textbutton.h"

namespace {

constexpr int TITLE_HEIGHT = 20;
constexpr int MARGIN = 10;
constexpr int LINE_STEP = 14;
constexpr int BUTTON_HEIGHT = 20;
// A button is its label and this much on either side.
constexpr int BUTTON_PAD = 12;

// The box's geometry and its buttons, laid out from the texts.
class ChoiceBox {
 public:
  explicit ChoiceBox(const Choice& choice);
  int run();

 private:
  int buttonwidth(int n) const { return textwidth(choice_.buttons[n]) + 2 * BUTTON_PAD; }
  int rowwidth() const;
  void draw();
  int buttonat(int x, int y) const;
  void hover(int over);
  int pressed(int n);
  // The button chosen by a key or by the mouse in this pass, or -1.
  int onkey(int key);
  int mousepass();

  const Choice& choice_;
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  std::unique_ptr<TextButton[]> buttons_;
  int highlighted_ = -1;
};

ChoiceBox::ChoiceBox(const Choice& choice)
    : choice_(choice), buttons_(std::make_unique<TextButton[]>(choice.buttoncount)) {
  int width = std::max(textwidth(choice.title) + 100, rowwidth() + 2 * MARGIN);
  for (int i = 0; i < choice.linecount; ++i) {
    width = std::max(width, textwidth(choice.lines[i]) + 2 * MARGIN);
  }
  const int height =
      TITLE_HEIGHT + MARGIN + choice.linecount * LINE_STEP + MARGIN + BUTTON_HEIGHT + MARGIN;
  left_ = (SCREEN_WIDTH - width) / 2;
  top_ = (SCREEN_HEIGHT - height) / 2;
  right_ = left_ + width;
  bottom_ = top_ + height;
  int x = left_ + (width - rowwidth()) / 2;
  const int y = bottom_ - MARGIN - BUTTON_HEIGHT;
  for (int n = 0; n < choice.buttoncount; ++n) {
    buttons_[n].set(choice.buttons[n], x, y, x + buttonwidth(n), y + BUTTON_HEIGHT);
    x += buttonwidth(n) + MARGIN;
  }
}

int ChoiceBox::rowwidth() const {
  int width = MARGIN * (choice_.buttoncount - 1);
  for (int n = 0; n < choice_.buttoncount; ++n) width += buttonwidth(n);
  return width;
}

// The lines are written as the file chooser writes its information line: in
// black with a white copy a pixel down and right.
void ChoiceBox::draw() {
  drawbutton(left_, top_ + TITLE_HEIGHT + 1, right_, bottom_, LOOK_NORMAL);
  drawtextbutton(choice_.title, left_, top_, right_, top_ + TITLE_HEIGHT, LOOK_TITLE);
  for (int i = 0; i < choice_.linecount; ++i) {
    const int y = top_ + TITLE_HEIGHT + MARGIN + i * LINE_STEP;
    setcolor(0);
    outtextxy(left_ + MARGIN, y, choice_.lines[i]);
    setcolor(15);
    outtextxy(left_ + MARGIN + 1, y + 1, choice_.lines[i]);
  }
  for (int n = 0; n < choice_.buttoncount; ++n) buttons_[n].display(LOOK_NORMAL);
}

int ChoiceBox::buttonat(int x, int y) const {
  for (int n = 0; n < choice_.buttoncount; ++n) {
    if (buttons_[n].iswithin(x, y)) return n;
  }
  return -1;
}

void ChoiceBox::hover(int over) {
  if (over == highlighted_) return;
  hidemouse();
  if (highlighted_ >= 0) buttons_[highlighted_].display(LOOK_NORMAL);
  if (over >= 0) buttons_[over].highlight();
  showmouse();
  highlighted_ = over;
}

int ChoiceBox::pressed(int n) {
  hidemouse();
  buttons_[n].press(200);
  showmouse();
  return n;
}

// An extended key takes its second code with it.
int ChoiceBox::onkey(int key) {
  if (key == KEY_ENTER) return pressed(0);
  if (key == KEY_ESCAPE) return pressed(choice_.buttoncount - 1);
  if (key == KEY_EXTENDED) getch();
  return -1;
}

// A press counts where the button is released, as on the main screen.
int ChoiceBox::mousepass() {
  int x = 0, y = 0, b = 0;
  mouse_status(&x, &y, &b);
  if (b == 0) {
    hover(buttonat(x, y));
    return -1;
  }
  while (b != 0) mouse_status(&x, &y, &b);
  const int at = buttonat(x, y);
  return at >= 0 ? pressed(at) : -1;
}

int ChoiceBox::run() {
  hidemouse();
  ScreenUnder area(left_, top_, right_, bottom_);
  draw();
  showmouse();
  const int hidden = revealmouse();
  int chosen = -1;
  while (chosen < 0) {
    if (kbhit() != 0) {
      chosen = onkey(getch());
    } else {
      chosen = mousepass();
    }
    if (chosen < 0) restpasses(REST_UNTIL_INPUT);
  }
  hidemouse();
  area.restore();
  showmouse();
  for (int i = 0; i < hidden; ++i) hidemouse();
  return chosen;
}

}  // namespace

int choose(const Choice& choice) {
  ChoiceBox box(choice);
  return box.run();
}
