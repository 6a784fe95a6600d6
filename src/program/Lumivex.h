// The program: the splash form while it loads, every window made once in its order and kept
// until the process ends, and the message loop.
#pragma once

#include "app/ProgramArguments.h"

#include <string>
#include <vector>

class QWidget;

// Makes the main form, owned by the application and kept in its global (it is the first form
// made, so it becomes the application's main form), and has the other forms made once it has
// painted for the first time.
void CreateForms();
// Makes the other 20 windows, once per start, each owned by the application and kept in its
// global, in this order: the find, pen width, text, shape, slide show, internet address,
// picture printing, mail, address book, properties, about, organizer printing, backup,
// copied-area, options, quick folder, quick tips, new image, resize and video clip windows. They
// stay hidden until a command shows them.
void CreateOtherForms();
// Whether Window is the main form's window.
bool IsMainFormWindow(const QWidget* Window);

// The entry's steps before the message loop: the hourglass cursor, the application title
// "Lumivex", the splash form shown and painted, then the windows (see CreateForms).
void StartProgram(const std::vector<std::string>& Arguments);
// Runs the message loop (which shows the main form) until the main form closes, then gives the
// cursor back.
void RunProgram();
