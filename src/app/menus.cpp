#include "app/menus.h"

#include "app/mainscreen_layout.h"

const char* const fmenul[5] = {"NEW", "OPEN", "SAVE", "SAVE AS", "EXIT"};
const char* const emenul[4] = {"SWAP SEL", "OVERLAY", "STRETCH", "SHRINK"};
const char* const imenul[4] = {"CLEAR ALL", "FLIP HORIZ", "FLIP VERT", "INVERT COL"};
const char* const hmenul[2] = {"IMG INFO", "ABOUT"};

const MenuTitle MENUS[MENU_COUNT] = {
    {&MainScreen::File, &MainScreen::fmenu, 1000, 1, "File Menu : New, Open, Save, Save As, Exit"},
    {&MainScreen::Edit, &MainScreen::emenu, 2000, 2,
     "Edit Menu : Get Selection, Overlay Selection"},
    {&MainScreen::Image, &MainScreen::imenu, 3000, 3,
     "Image Menu : Clear, Flip <, Flip ^, Invert Colors"},
    {&MainScreen::Help, &MainScreen::hmenu, 4000, 4, "Help Menu : About Pixra"},
};
