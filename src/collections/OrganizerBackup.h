// The organizer's backup pairs: Organizer.Ini is kept as <name>.Gex and OrganizerD.Ini as its
// companion <name>D.Gev in the same folder. A pair is copied both files or neither.
#pragma once

#include "rtl/FileUtils.h"

#include <string>

// The entries file kept beside the backup Main: Main without its ".Gex" (or whatever extension
// it has) followed by "D.Gev".
std::string BackupCompanion(const std::string& Main);
// Copies Source1 over Dest1 and Source2 over Dest2, each only while its name leads where it led
// when the user was asked about it (TAskedTarget, rtl/FileUtils.h). When the second copy fails,
// Dest1 gets its old contents back (or goes when it was new). "" when both were copied, otherwise
// why not.
std::string CopyFilePair(const std::string& Source1, const TAskedFile& Dest1, const std::string& Source2,
                         const TAskedFile& Dest2);
