// The program: the splash form while it loads, every window made once in its order and kept
// until the process ends, and the message loop.
#pragma once

#include "app/ProgramArguments.h"

#include <string>
#include <vector>

// Makes the 21 windows, each owned by the application and kept in its global, in this order:
// the main form (which therefore becomes the application's main form), then the find, pen
// width, text, shape, slide show, internet address, picture printing, mail, address book,
// properties, about, organizer printing, backup, copied-area, options, quick folder, quick
// tips, new image, resize and video clip windows. All but the main form stay hidden.
void CreateForms();

// The entry's steps before the message loop: the hourglass cursor, the application title
// "Lumivex", the splash form shown and painted, then every window.
void StartProgram(const std::vector<std::string>& Arguments);
// Runs the message loop (which shows the main form) until the main form closes, then gives the
// cursor back.
void RunProgram();
