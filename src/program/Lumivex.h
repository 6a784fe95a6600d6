// The program: the splash form while it loads, every window made once in its order and kept
// until the process ends, and the message loop.
#pragma once

#include "app/ProgramArguments.h"

#include <span>
#include <string>
#include <vector>

class QWidget;
class TForm;

// Makes the main form, owned by the application and kept in its global (it is the first form
// made, so it becomes the application's main form), and has the other forms made once it has
// painted for the first time.
void CreateForms();
// Makes the other windows (OtherForms), once per start, in their order. They stay hidden until a
// command shows them.
void CreateOtherForms();

// A window made after the main form has painted: owned by the application and kept in its global.
struct TOtherForm {
    void (*Create)();
    TForm* (*Form)();   // the global's form, null before it is made
    void (*Forget)();   // clears the global, once the application has freed the form
};
// The other windows, in the order they are made: the one list of them.
std::span<const TOtherForm> OtherForms();
// Whether Window is the main form's window.
bool IsMainFormWindow(const QWidget* Window);

// The entry's steps before the message loop: the hourglass cursor, the application title
// "Lumivex", the splash form shown and painted, then the windows (see CreateForms).
void StartProgram(const std::vector<std::string>& Arguments);
// Runs the message loop (which shows the main form) until the main form closes, then gives the
// cursor back.
void RunProgram();
