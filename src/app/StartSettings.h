// The settings part of the main form's first showing: the defaults, Options.INI, Colors.Ini,
// Options.INI written at once when it was not read whole, the sub-folders and the quick
// folder list.
#pragma once

#include "app/UserFolder.h"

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

// Whether the main window was maximised when it last closed. Options.INI keeps its normal
// bounds; this one flag lives beside it, in Window.Ini, so Options.INI keeps its 22 lines.
bool ReadWindowMaximized(const TUserPaths& Paths);
void WriteWindowMaximized(const TUserPaths& Paths, bool Maximized);

// Makes the user's folder and its missing sub-folders (reporting those that cannot be made), sets
// the defaults (the start folder is the user's folder), reads Options.INI over them, keeps the
// window on screen (KeepWindowOnScreen), reads Colors.Ini; when Options.INI was not read whole,
// keeps what it held in Options.INI.bak and writes the settings now in force; fills FolderList
// from FldrList.Ini. Returns whether Options.INI was read whole.
bool LoadStartSettings(const TUserPaths& Paths, TMainFormSettings& Form, TGlobals& G, TStrings& FolderList,
                       const TReportProc& Report);
