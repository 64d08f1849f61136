#pragma once

// The graphics device: BGI-style drawing over one 640 x 480 array of colour
// indexes. Every operation clips to the screen; rectangles are inclusive.

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// putimage modes.
constexpr int COPY_PUT = 0;
constexpr int NOT_PUT = 4;

void initgraph(int* driver, int* mode, const char* path);
void closegraph();
void cleardevice();
void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);
void bar(int left, int top, int right, int bottom);
void rectangle(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void fillellipse(int x, int y, int xradius, int yradius);
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* area);
void putimage(int left, int top, const void* area, int mode);
void settextstyle(int font, int direction, int size);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
