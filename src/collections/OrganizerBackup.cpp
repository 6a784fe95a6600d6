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
    return Main.substr(0, Main.size() - Ext.size()) + "D.Gev";
}

std::string CopyFilePair(const std::string& Source1, const std::string& Dest1, const std::string& Source2,
                         const std::string& Dest2) {
    using namespace OrganizerBackupImpl;
    const bool Existed = FileExists(Dest1);
    const std::optional<std::string> Old = Existed ? ReadContents(Dest1) : std::nullopt;
    if (Existed && !Old) return "The file " + Dest1 + " cannot be read.";
    try {
        CopyFileOrRaise(Source1, Dest1, true);
    } catch (const Exception& E) {
        return E.Message();
    }
    try {
        CopyFileOrRaise(Source2, Dest2, true);
    } catch (const Exception& E) {
        try {
            if (Old)
                AtomicWriteFile(Dest1, *Old);
            else
                DeleteFile(Dest1);
        } catch (const Exception& Back) {
            return E.Message() + "\n\nThe file " + Dest1 + " could not be put back either: " + Back.Message();
        }
        return E.Message();
    }
    return {};
}
