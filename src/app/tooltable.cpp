/*
 * Ties every drawing tool to its button picture, hint, pointer shape with hot spot, and the action
 * a press runs. A press arrives as position, button state and colour; the row's function forwards
 * it to the canvas, wrapping it in an undo step or reporting a lack of room where the tool needs
 * that. Rows stand in reading order, so a second table built at compile time turns a tool number
 * into its row, and assertions stop the build if a tool is left out.
 */
#include "app/tooltable.h"

#include <array>
#include <iterator>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/reports.h"
#include "canvas/colorcodes.h"
#include "device/mouse.h"
#include "device/pointers.h"

namespace {

// The tools that tell the left button from the right one do nothing for
// other button states.
bool leftorright(int mb) {
  // Pressing both buttons gives 3, which is refused here along with the middle button's 4.
  return mb == 1 || mb == 2;
}

// The pattern colour of a button: the right one inverts.
int patternof(int mb) {
  // State 3 or 4 would count as left here, so callers test leftorright first.
  return mb == 2 ? INVERSE_PATTERN : PATTERN;
}

// A negative position would wrap to a huge value, so the press must lie at zero or above.
unsigned long along(int position) {
  return static_cast<unsigned long>(position);
}

}  // namespace

// A picture that cannot be read leaves the one read before it in its button,
// so the order of the rows is the order of reading, not the tool bar's.
constexpr ToolInfo TOOL_TABLE[] = {
    {TOOL_SELECT, "CUT", "select.bmp", "Copy(Left) Cut(Right)", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int mb, int) {
       // A state other than 1 or 2 ends the test before getselection runs, so only its own false
       // result leads to the report.
       if (leftorright(mb) && !s.canvas.getselection(x, y, mb == 2 ? 1 : 0)) {
         // reportnoroom expects a hidden pointer and shows it again.
         hidemouse();
         reportnoroom(s, "SELECTION");
       }
     }},
    {TOOL_PASTE, "PASTE", "select2.bmp", "Paste-Normal(Left),Inverse(Right)", PENCIL2, PENCIL2_X,
     PENCIL2_Y,
     [](MainScreen& s, int x, int y, int mb, int) {
       if (leftorright(mb)) s.canvas.putselection(x, y, mb == 2 ? 1 : 0);
     }},
    {TOOL_RUBBER, "RUBBER", "rub.bmp", "Rubber", RUBBER, RUBBER_X, RUBBER_Y,
     [](MainScreen& s, int x, int y, int, int) { s.canvas.rub(x, y); }},
    {TOOL_FILL, "FILL", "fill.bmp", "Flood Fill", FILL, FILL_X, FILL_Y,
     [](MainScreen& s, int x, int y, int, int col) {
       // Unlike the dragging tools, fill keeps no undo step of its own.
       keepstep(s, [&] { s.canvas.fill(along(x), along(y), col); });
     }},
    {TOOL_PATTERNFILL, "PATTERN FILL", "fill2.bmp", "Pattern Fill", FILL, FILL_X, FILL_Y,
     [](MainScreen& s, int x, int y, int, int col) {
       keepstep(s, [&] { s.canvas.patternfill(along(x), along(y), col); });
     }},
    {TOOL_DROPPER, "DROPPER", "dropper.bmp", "Dropper - Select Color", DROPPER, DROPPER_X,
     DROPPER_Y,
     [](MainScreen& s, int x, int y, int mb, int) {
       // pickcolor reads the colour from the screen, hence a screen point from blockat; it sets no
       // colour for states other than 1 and 2.
       const Point at = s.canvas.blockat(x, y);
       pickcolor(s, at.x, at.y, mb);
     }},
    {TOOL_TEXT, "TEXT", "text.bmp", "Insert Text", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) {
       keepstep(s, [&] { s.canvas.writetext(x, y, col); });
     }},
    {TOOL_PENCIL, "PENCIL", "pencil.bmp", "Freehand Drawing", PENCIL, PENCIL_X, PENCIL_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.draw(x, y, col); }},
    {TOOL_BRUSH, "BRUSH", "paint.bmp", "Paint Brush", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.paint(x, y, col); }},
    {TOOL_PATTERNBRUSH, "PATTERN BRUSH", "paint2.bmp", "Pattern Brush", PENCIL2, PENCIL2_X,
     PENCIL2_Y,
     [](MainScreen& s, int x, int y, int mb, int) {
       if (leftorright(mb)) s.canvas.paint(x, y, patternof(mb));
     }},
    {TOOL_SPRAY, "SPRAY", "spray.bmp", "Spray", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.spray(x, y, col); }},
    {TOOL_PATTERNSPRAY, "PATTERN SPRAY", "spray2.bmp", "Pattern Spray", PENCIL2, PENCIL2_X,
     PENCIL2_Y,
     [](MainScreen& s, int x, int y, int mb, int) {
       if (leftorright(mb)) s.canvas.spray(x, y, patternof(mb));
     }},
    {TOOL_LINE, "LINE", "line.bmp", "Line", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.drawline(x, y, col); }},
    {TOOL_RECTANGLE, "RECTANGLE", "rect.bmp", "Rectangle", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.drawrectangle(x, y, col); }},
    {TOOL_ELLIPSE, "ELLIPSE", "ellipse.bmp", "Ellipse", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.drawellipse(x, y, col); }},
    {TOOL_SPIRAL, "SPIRAL", "spiral.bmp", "Spirals", PENCIL2, PENCIL2_X, PENCIL2_Y,
     [](MainScreen& s, int x, int y, int, int col) { s.canvas.drawspiral(x, y, col); }},
};
static_assert(std::size(TOOL_TABLE) == TOOL_COUNT, "one row for every tool");

namespace {

// The row of each tool number, -1 for a tool without a row.
constexpr std::array<int, TOOL_COUNT> rowsbynumber() {
  std::array<int, TOOL_COUNT> rows{};
  // Zero is a real row, so an unfilled entry needs a value of its own.
  rows.fill(-1);
  for (int row = 0; row < TOOL_COUNT; ++row) rows[TOOL_TABLE[row].tool] = row;
  return rows;
}
constexpr std::array<int, TOOL_COUNT> ROWS = rowsbynumber();

// As rows and tools are equal in number, a tool listed twice leaves another at -1, so duplicates
// fail too.
constexpr bool everytoolonce() {
  for (int row : ROWS) {
    if (row < 0) return false;
  }
  return true;
}
static_assert(everytoolonce(), "every tool has a row of its own");

}  // namespace

const ToolInfo& toolinfo(int tool) {
  // There is no range check: tool must be 0 to TOOL_COUNT - 1, which pressinside tests before
  // calling.
  return TOOL_TABLE[ROWS[tool]];
}
