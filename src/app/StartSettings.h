// The settings part of the main form's first showing: the defaults, Options.INI, Colors.Ini,
// Options.INI written at once when it was not read whole, the sub-folders and the quick
// folder list.
#pragma once

#include "app/ProgramFolder.h"

#include <string>

class TGlobals;
class TStrings;
struct TMainFormSettings;

// Copies a settings file that exists to FileName + ".bak" before it is written over; false
// when the copy failed (the file is then not to be written over).
bool BackUpSettingsFile(const std::string& FileName);

// The stored window rectangle moved into the work area of the screen its centre is on (or
// nearest to), and shrunk to it when larger, so that the whole window, title bar included, shows.
void KeepWindowOnScreen(TMainFormSettings& Form);

// Sets the defaults (the start folder is the program folder), reads Options.INI over them,
// keeps the window on screen (KeepWindowOnScreen), reads Colors.Ini; when Options.INI was not read
// whole, keeps what it held in Options.INI.bak and writes the settings now in force; makes the
// missing sub-folders (reporting those that cannot be made) and fills FolderList from
// FldrList.Ini. Returns whether Options.INI was read whole.
bool LoadStartSettings(const TProgramPaths& Paths, TMainFormSettings& Form, TGlobals& G, TStrings& FolderList,
                       const TReportProc& Report);
