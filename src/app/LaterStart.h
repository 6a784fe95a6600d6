// What the running program does with the command line of a later start that had the same user
// folder: the same as its own start does with such a command line, in a window already open.
#pragma once

#include <string>
#include <vector>

class TLumivex1;

// Arguments (absolute paths): a folder named goes to the folder tree and the file list, the file
// the start would open opens as File > Open opens it (after the save question for a modified
// picture), and the main window comes to the front, restored and active. With no arguments the
// window only comes to the front. While a modal dialog or a menu is up, all of it waits until
// they have closed (RunOutsideModal), so that the dialog acts on the picture it was opened for.
void OpenLaterStart(TLumivex1& F, const std::vector<std::string>& Arguments);
