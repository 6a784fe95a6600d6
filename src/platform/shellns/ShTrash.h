// The desktop's trash, in the freedesktop.org layout ("files" and "info" folders).
//
// An item on the file system of the home trash goes there. An item on another volume goes to a
// trash at the top of that volume, used only when it is safe: "$top/.Trash/$uid" below a real
// (not linked) sticky ".Trash", else "$top/.Trash-$uid"; either is a real folder of the user's
// with mode 0700 (made so when missing). Anything else is refused, and nothing is moved.
#pragma once

#include <string>


// Moves the entry Path (a link itself, never what it points to) into the trash and writes its
// info file; 0 or an errno code (EPERM when the volume has no trash the user may safely use).
int ShMoveToTrash(const std::string& Path);

