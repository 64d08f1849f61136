#pragma once

// The sixteen tool pictures: 20 x 20 screen save areas in the form getimage
// fills and putimage restores, held from initialise to deinitialise. The tool
// buttons only point to them.
extern void* Select;
extern void* Select2;
extern void* Rub;
extern void* Fill;
extern void* Fill2;
extern void* Drop;
extern void* Mag;
extern void* Pencil;
extern void* Brush;
extern void* Brush2;
extern void* Spray;
extern void* Spray2;
extern void* Line;
extern void* Rect;
extern void* Ellipse;
extern void* Spiral;

// Reads the tool pictures through a small canvas in the screen corner under
// "Loading... ", records the start-up directory in CURDIR and shows the logo
// in its white-framed screen. Called once, right after graphics mode starts.
void initialise();

// Releases the sixteen tool pictures.
void deinitialise();
