// The program's desktop entry (lumivex.desktop): its name, icon, command line and the MIME types
// of the files it shows, found for the picture, media and text extensions of the program's own
// extension table.
#pragma once

#include <string>
#include <vector>

// The MIME types (sorted, each once) the shared MIME database gives the picture, media and text
// extensions the program knows, keeping the image types of the pictures, the audio and video
// types of the media and the text types of the texts; extensions the database does not know add
// none.
std::vector<std::string> ProgramMimeTypes();

// The desktop entry's text, with MimeTypes as its MimeType key and Program (the program's full
// path, so that the entry starts it wherever PATH leads) in TryExec and Exec, escaped and quoted
// as each key asks.
std::string DesktopEntryText(const std::string& Program, const std::vector<std::string>& MimeTypes);
