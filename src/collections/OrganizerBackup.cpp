/*
 * Copies two files as a unit and undoes the first copy when the second fails. The first
 * destination's old bytes are held in memory before anything is written, so a destination that
 * exists but cannot be read stops the work while both are still untouched. Failures come back as
 * text.
 */
#include "collections/OrganizerBackup.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/TextFile.h"

#include <optional>

namespace OrganizerBackupImpl {

// The contents of File; none when it cannot be read (a named pipe or a device named as the backup
// is refused at once, never waited on).
std::optional<std::string> ReadContents(const std::string& File) {
    try {
        return ReadWholeFile(File);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace OrganizerBackupImpl

std::string BackupCompanion(const std::string& Main) {
    const std::string Ext = ExtractFileExt(Main);
    // For "Trip.Gex" the extension is cut and the result is "TripD.Gev"; a name without an
    // extension just gains "D.Gev".
    return Main.substr(0, Main.size() - Ext.size()) + "D.Gev";
}

std::string CopyFilePair(const std::string& Source1, const TAskedFile& Dest1, const std::string& Source2,
                         const TAskedFile& Dest2) {
    using namespace OrganizerBackupImpl;
    const bool Existed = FileExists(Dest1.Name);
    const std::optional<std::string> Old = Existed ? ReadContents(Dest1.Name) : std::nullopt;
    if (Existed && !Old) return "The file " + Dest1.Name + " cannot be read.";
    try {
        const TAskedTarget Agreed(Dest1);
        CopyFileOrRaise(Source1, Dest1.Name, true);
    } catch (const Exception& E) {
        return E.Message();
    }
    try {
        const TAskedTarget Agreed(Dest2);
        CopyFileOrRaise(Source2, Dest2.Name, true);
    } catch (const Exception& E) {
        try {
            // An existing but empty Dest1 still gives a set Old. An unset one means the first copy
            // created the file, so undoing it is a delete.
            if (Old)
                AtomicWriteFile(Dest1.Name, *Old);
            else
                DeleteFile(Dest1.Name);
        } catch (const Exception& Back) {
            return E.Message() + "\n\nThe file " + Dest1.Name + " could not be put back either: " + Back.Message();
        }
        return E.Message();
    }
    return {};
}
