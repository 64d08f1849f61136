#pragma once

#include "canvas/canvas.h"

// A tool that follows the mouse from a press on the picture to the poll that
// finds every button up, told as its parts; Canvas::follow runs them all
// through one loop. Positions are picture positions (Canvas::topicture).
class Drag {
 public:
  // The pointer is hidden from the press to the end, or around each change
  // of the picture only.
  enum class Hiding { THROUGHOUT, EACHCHANGE };

  Drag(Hiding hiding, bool everypoll) : hiding(hiding), everypoll(everypoll) {}
  virtual ~Drag() = default;
  Drag(const Drag&) = delete;
  Drag& operator=(const Drag&) = delete;

  // The position that a poll at screen point (x, y) takes the drag to; false
  // leaves the drag where it is.
  virtual bool follows(Canvas& canvas, int x, int y, Point& to) {
    to = canvas.topicture(x, y);
    return true;
  }
  // The press: what is drawn at once, before the first preview.
  virtual void press(Point at) { static_cast<void>(at); }
  // Draws the preview with the invert colour; drawn again, it is gone.
  virtual void preview() {}
  // The drag went from `from` to `to` (with everypoll, a poll, moved or
  // not), between the preview taken away and drawn anew.
  virtual void move(Point from, Point to) = 0;
  // After each move, with the pointer as it is between changes: a readout
  // that waits for the mouse, a pause.
  virtual void after() {}
  // The poll that found every button up, at the drag's last position: the
  // preview goes and the figure is drawn. The pointer is hidden.
  virtual void release(Point at) { static_cast<void>(at); }

  const Hiding hiding;
  // Whether every poll is a move, whether the pointer moved or not.
  const bool everypoll;
};
