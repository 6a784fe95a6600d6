#pragma once
// The program's glyph files, in the resource folder's Bmps.
#include "ui/GraphicsBitmap.h"

#include <memory>
#include <string>

// Reads every file of Bmps into memory, for LoadBmpsFile to take from there instead of opening a
// file per glyph (a few hundred at start). Safe on any thread: the start runs it beside the main
// thread, which meanwhile reads each glyph file itself.
void ReadBmpsFiles();

// The bitmap of Bmps/File (any case); an empty bitmap when the file is missing or cannot be read,
// so that a form still stands up without its glyphs.
std::unique_ptr<TBitmap> LoadBmpsFile(const std::string& File);
