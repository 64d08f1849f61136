/*
 * Ties PNG's name and extension to its signature check, reader and writer.
 */
#include "png/png_codec.h"

#include "png/png_reader.h"
#include "png/png_writer.h"

const Format PNG_FORMAT = {"PNG", ".png", claimspng, readpng, writepng};
