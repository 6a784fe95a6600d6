// Where archives go: the name of the archive the distribution list is packed into, and the
// fresh folder an opened archive is unpacked into.
#pragma once

#include <string>

// The archive for Location as the user gave it: unchanged, except when it is the folder last
// chosen in the folder dialog (ChosenFolder) and does not end in ".zip" (any case); then the
// archive goes into that folder under the name of FirstFile without its last extension, plus
// ".ZIP". A FirstFile whose name has no extension leaves Location unchanged.
std::string DistributionZipName(const std::string& Location, const std::string& ChosenFolder,
                                const std::string& FirstFile);

// Makes a new folder beside Archive named after it, for its contents: the archive's name up to
// its first dot ("pics.2024.zip" gives "pics"; a name starting with a dot loses only its last
// extension, a name that would be left empty stays whole), or "pics (2)", "pics (3)", ... when that exists
// already, so an archive is never unpacked among files of the user's. Returns the folder's path, or "" with
// errno set when no folder could be made.
std::string MakeUnpackFolder(const std::string& Archive);
