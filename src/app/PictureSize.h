// The sizes a user may ask for a picture to have (a new picture, a resized one): each side 1 up
// to the imaging engine's longest side, and the whole within its pixel budget, so that a typing
// slip never makes the program allocate gigabytes.
#pragma once

#include <cstdint>
#include <string>

// Empty when a picture of Width x Height pixels may be made; otherwise the sentence that tells
// the user why not and what is allowed.
std::string PictureSizeProblem(int64_t Width, int64_t Height);
