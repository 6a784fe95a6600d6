// libzip's error codes in the program's words, for every reason the zip controls give: libzip's
// own texts ("Zip archive inconsistent", "Read error: ...") are never shown.
#pragma once

#include <zip.h>

#include <string>

// Why, as a clause that follows a colon ("the archive is damaged"). SystemCode is the system's
// error (errno) that came with a code that reads, writes or opens a file, 0 when none came.
std::string ZipErrorWords(int ZipCode, int SystemCode);

// Why the last call on Archive, or on the archive's File, failed.
std::string ZipErrorWords(zip_t* Archive);
std::string ZipErrorWords(zip_file_t* File);

// Why zip_open failed with Code (zip_open tells no system error).
std::string ZipOpenErrorWords(int Code);
