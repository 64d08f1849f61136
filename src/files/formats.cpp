#include "files/formats.h"

#include "bmp/bmp_codec.h"

const std::array<const Format*, 1> FORMATS = {&BMP_FORMAT};
