/*
 * Lists the picture formats in the order that searches by content or name try them.
 */
#include "files/formats.h"

#include "bmp/bmp_codec.h"
#include "png/png_codec.h"

const std::array<const Format*, 2> FORMATS = {&BMP_FORMAT, &PNG_FORMAT};
