#include "dialogs/coloreditor.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "device/mouse.h"
#include "device/pointers.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/pointer.h"
#include "widgets/bevel.h"
#include "widgets/hscrollbar.h"
#include "widgets/savearea.h"
#include "widgets/textbutton.h"

namespace {

using Box = ColorEditorLayout;

constexpr int CHANNELS = 3;
constexpr const char* CHANNEL_NAMES[CHANNELS] = {"RED", "GREEN", "BLUE"};
constexpr int LEVELS = 255;
// The positions the thumb stands for: with a track of 266 pixels, a thumb of
// 11 and a travel of 255, one pixel for each level.
constexpr int THUMB_SHARE = 11;
// A held arrow steps once, again after the first delay, then at the rate.
constexpr ArrowPace ARROW_PACE = {1, 1, true, 400, 30};
constexpr size_t HEX_DIGITS = 6;
// The caret is the half block of code page 437, as in the file chooser.
constexpr char CARET[] = "\xDD";
constexpr int PRESS_MS = 200;

// The title, followed by the index.
const char* const TITLE = "EDIT COLOUR";
const char* const NOT_HEX_NOTICE = "!!NOT A HEX DIGIT!!";
const char* const SIX_DIGITS_NOTICE = "!!TYPE SIX HEX DIGITS!!";

int channel(uint32_t rgb, int c) {
  return static_cast<int>(rgb >> (16 - 8 * c) & 0xFF);
}

std::string hexof(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

int hexdigit(int code) {
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'A' && code <= 'F') return code - 'A' + 10;
  if (code >= 'a' && code <= 'f') return code - 'a' + 10;
  return -1;
}

// A text in the face's look: white with a black shadow.
void label(int x, int y, const char* text) {
  setcolor(0);
  outtextxy(x - 1, y - 1, text);
  setcolor(15);
  outtextxy(x, y, text);
}

// One run of the box: the colour as the tracks and the field show it, and
// the controls.
class ColorEditor {
 public:
  ColorEditor(int index, uint32_t start, const std::function<void(uint32_t)>& preview);
  ~ColorEditor();
  ColorEditor(const ColorEditor&) = delete;
  ColorEditor& operator=(const ColorEditor&) = delete;

  std::optional<uint32_t> run();

 private:
  void draw(int index);
  void drawvalue(int c);
  void drawfield();
  void drawnotice(const char* text);
  // The colour becomes `rgb`: shown by the tracks, the values and the
  // field, and handed to the preview.
  void takecolor(uint32_t rgb);
  void tracked();
  // Shows a click on `button`, which ends its highlight.
  void click(TextButton& button);
  void onkey(int code);
  void type(int code);
  void ok();
  void cancel();
  void onpress(int x, int y);
  void onhover(int x, int y);

  const uint32_t start_;
  const std::function<void(uint32_t)>& preview_;
  uint32_t color_;
  const Pointer was_;
  ScreenUnder under_;
  TextButton ok_;
  TextButton cancel_;
  std::array<std::unique_ptr<HScrollBar>, CHANNELS> tracks_;
  std::string field_;
  const char* notice_ = nullptr;
  // The button drawn highlighted, if any.
  TextButton* lit_ = nullptr;
  bool running_ = true;
  std::optional<uint32_t> result_;
};

ColorEditor::ColorEditor(int index, uint32_t start, const std::function<void(uint32_t)>& preview)
    : start_(start & 0xFFFFFF),
      preview_(preview),
      color_(start_),
      was_(pointer()),
      under_(Box::LEFT, Box::TOP, Box::LEFT + Box::WIDTH, Box::TOP + Box::HEIGHT),
      ok_("OK", Box::OK_LEFT, Box::BUTTON_TOP, Box::OK_LEFT + Box::BUTTON_WIDTH,
          Box::BUTTON_TOP + 20),
      cancel_("CANCEL", Box::CANCEL_LEFT, Box::BUTTON_TOP, Box::CANCEL_LEFT + Box::BUTTON_WIDTH,
              Box::BUTTON_TOP + 20),
      field_(hexof(start_)) {
  for (int c = 0; c < CHANNELS; ++c) {
    const int top = Box::TRACK_TOP + Box::TRACK_ROWS * c;
    auto& track = tracks_[c];
    track = std::make_unique<HScrollBar>(Box::TRACK_LEFT, top, Box::TRACK_RIGHT,
                                         top + Box::TRACK_HEIGHT - 1, LEVELS, 0, THUMB_SHARE);
    track->setcurrent(channel(start_, c));
    track->pace = ARROW_PACE;
    track->follow = [this] { tracked(); };
  }
  draw(index);
}

// The swatch shows the edited index in the picture's colours over the box;
// it goes with the box.
ColorEditor::~ColorEditor() {
  setpicturearea(PictureArea::SWATCH, 0, 0, -1, -1);
  hidemouse();
  under_.restore();
  changecursor(was_.shape, was_.hotx, was_.hoty);
  showmouse();
}

void ColorEditor::draw(int index) {
  hidemouse();
  const int right = Box::LEFT + Box::WIDTH;
  drawbutton(Box::LEFT, Box::TOP + 21, right, Box::TOP + Box::HEIGHT, LOOK_NORMAL);
  const std::string title = std::string(TITLE) + " " + std::to_string(index);
  drawtextbutton(title.c_str(), Box::LEFT, Box::TOP, right, Box::TOP + 20, LOOK_TITLE);
  for (int c = 0; c < CHANNELS; ++c) {
    label(Box::LEFT + 10, Box::TRACK_TOP + Box::TRACK_ROWS * c + 4, CHANNEL_NAMES[c]);
    tracks_[c]->display();
    drawvalue(c);
  }
  label(Box::LEFT + 10, Box::FIELD_TOP + 4, "HEX");
  drawfield();
  drawbutton(Box::SWATCH_LEFT, Box::SWATCH_TOP, Box::SWATCH_RIGHT, Box::SWATCH_BOTTOM,
             LOOK_PRESSED);
  setfillstyle(1, index);
  bar(Box::SWATCH_LEFT + 1, Box::SWATCH_TOP + 1, Box::SWATCH_RIGHT - 1, Box::SWATCH_BOTTOM - 1);
  setpicturearea(PictureArea::SWATCH, Box::SWATCH_LEFT + 1, Box::SWATCH_TOP + 1,
                 Box::SWATCH_RIGHT - 1, Box::SWATCH_BOTTOM - 1,
                 static_cast<uint16_t>(1u << (index & 15)));
  ok_.display(LOOK_NORMAL);
  cancel_.display(LOOK_NORMAL);
  // The box is answered with the arrow, whatever the pointer was before.
  changecursor(POINT1, POINT1_X, POINT1_Y);
  showmouse();
}

// The level of channel `c` as three digits in a white field after its track.
void ColorEditor::drawvalue(int c) {
  const int top = Box::TRACK_TOP + Box::TRACK_ROWS * c;
  const int left = Box::TRACK_RIGHT + 6;
  char text[8];
  std::snprintf(text, sizeof text, "%3d", tracks_[c]->current);
  hidemouse();
  drawinputbox(left, top, left + 38, top + Box::TRACK_HEIGHT - 1);
  setcolor(0);
  outtextxy(left + 7, top + 4, text);
  showmouse();
}

void ColorEditor::drawfield() {
  hidemouse();
  drawinputbox(Box::FIELD_LEFT, Box::FIELD_TOP, Box::FIELD_RIGHT,
               Box::FIELD_TOP + Box::TRACK_HEIGHT - 1);
  setcolor(0);
  outtextxy(Box::FIELD_LEFT + 4, Box::FIELD_TOP + 4, field_.c_str());
  outtextxy(Box::FIELD_LEFT + 4 + textwidth(field_.c_str()), Box::FIELD_TOP + 4, CARET);
  showmouse();
}

// The notice line between the field and the buttons; nothing clears it.
void ColorEditor::drawnotice(const char* text) {
  if (text == notice_) return;
  notice_ = text;
  hidemouse();
  setfillstyle(1, 7);
  bar(Box::LEFT + 2, Box::NOTICE_TOP - 1, Box::SWATCH_LEFT - 2, Box::NOTICE_TOP + 8);
  if (text != nullptr) label(Box::LEFT + 10, Box::NOTICE_TOP, text);
  showmouse();
}

void ColorEditor::takecolor(uint32_t rgb) {
  for (int c = 0; c < CHANNELS; ++c) {
    if (tracks_[c]->current == channel(rgb, c)) continue;
    tracks_[c]->setcurrent(channel(rgb, c));
    hidemouse();
    tracks_[c]->display();
    showmouse();
    drawvalue(c);
  }
  field_ = hexof(rgb);
  drawfield();
  if (rgb == color_) return;
  color_ = rgb;
  preview_(color_);
}

// A track moved: the colour follows its level.
void ColorEditor::tracked() {
  uint32_t rgb = 0;
  for (int c = 0; c < CHANNELS; ++c) rgb = rgb << 8 | static_cast<uint32_t>(tracks_[c]->current);
  drawnotice(nullptr);
  for (int c = 0; c < CHANNELS; ++c) drawvalue(c);
  takecolor(rgb);
}

void ColorEditor::click(TextButton& button) {
  hidemouse();
  button.press(PRESS_MS);
  showmouse();
  if (lit_ == &button) lit_ = nullptr;
}

void ColorEditor::onkey(int code) {
  if (code == KEY_ENTER) {
    click(ok_);
    ok();
  } else if (code == KEY_ESCAPE) {
    click(cancel_);
    cancel();
  } else if (code == KEY_EXTENDED) {
    // An extended key has no meaning here; its scan code goes with it.
    getch();
  } else {
    type(code);
  }
}

// A digit typed after six starts the colour anew; at six the colour takes
// them. Anything but a hex digit is refused and said so.
void ColorEditor::type(int code) {
  if (code == KEY_BACKSPACE) {
    if (!field_.empty()) field_.pop_back();
  } else if (hexdigit(code) < 0) {
    drawnotice(NOT_HEX_NOTICE);
    return;
  } else {
    if (field_.size() == HEX_DIGITS) field_.clear();
    field_ += static_cast<char>(code >= 'a' ? code - 'a' + 'A' : code);
  }
  drawnotice(nullptr);
  if (field_.size() == HEX_DIGITS) {
    takecolor(static_cast<uint32_t>(std::stoul(field_, nullptr, 16)));
  } else {
    drawfield();
  }
}

// OK keeps the colour the tracks and the field show; a field being typed
// shows none yet.
void ColorEditor::ok() {
  if (field_.size() != HEX_DIGITS) {
    drawnotice(SIX_DIGITS_NOTICE);
    return;
  }
  result_ = color_;
  running_ = false;
}

void ColorEditor::cancel() {
  if (color_ != start_) preview_(start_);
  color_ = start_;
  running_ = false;
}

void ColorEditor::onpress(int x, int y) {
  if (ok_.iswithin(x, y) != 0) {
    click(ok_);
    ok();
    return;
  }
  if (cancel_.iswithin(x, y) != 0) {
    click(cancel_);
    cancel();
    return;
  }
  for (auto& track : tracks_) {
    if (track->iswithin(x, y) != 0) track->move();
  }
}

// The button under the pointer is drawn highlighted, once.
void ColorEditor::onhover(int x, int y) {
  TextButton* over = ok_.iswithin(x, y) != 0       ? &ok_
                     : cancel_.iswithin(x, y) != 0 ? &cancel_
                                                   : nullptr;
  if (over == lit_) return;
  hidemouse();
  if (lit_ != nullptr) lit_->display(LOOK_NORMAL);
  if (over != nullptr) over->highlight();
  showmouse();
  lit_ = over;
}

std::optional<uint32_t> ColorEditor::run() {
  const int hidden = revealmouse();
  while (running_) {
    if (kbhit() != 0) {
      onkey(getch());
    } else {
      int x = 0;
      int y = 0;
      int b = 0;
      mouse_status(&x, &y, &b);
      if (b != 0) {
        onpress(x, y);
      } else {
        onhover(x, y);
      }
    }
    if (running_) restpasses(REST_UNTIL_INPUT);
  }
  for (int i = 0; i < hidden; ++i) hidemouse();
  return result_;
}

}  // namespace

std::optional<uint32_t> editcolor(int index, uint32_t start,
                                  const std::function<void(uint32_t)>& preview) {
  ColorEditor box(index, start, preview);
  return box.run();
}
