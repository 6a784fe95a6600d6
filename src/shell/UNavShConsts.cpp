/*
 * Turns a constant text into a string, with null giving an empty one because std::string cannot be
 * built from a null pointer.
 */
#include "shell/UNavShConsts.h"

std::string NavResString(const char* Text) { return Text ? Text : ""; }
