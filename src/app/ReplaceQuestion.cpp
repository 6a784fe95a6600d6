#include "app/ReplaceQuestion.h"

#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <cerrno>

namespace {

// Why End's name Target cannot be written (no full stop): the rule refuses it, its folder is
// missing, no folder or cannot be written, the file there is read-only, or the name could not be
// followed (too long, say); empty otherwise (a write that fails for another reason says why
// itself).
std::string Problem(const TWriteEnd& End, const std::string& Target) {
    if (!End.Problem().empty()) return End.Problem();
    if (End.Error() == 0) return CannotWriteText(Target, End);
    if (!End.NotAFolder().empty()) return End.NotAFolder();
    const std::string Folder = ExtractFileDir(Target);
    if (DirectoryExists(Folder)) {
        const int Code = End.Error();
        if (Code == EACCES || Code == EPERM || Code == EROFS) return FolderCannotBeWrittenText(Folder, Code);
        return Target + " cannot be written: " + SystemErrorWords(Code);
    }
    const std::string Kind = FileKindText(Folder);
    return Kind == "nothing" ? "The folder " + Folder + " does not exist" : Folder + " is " + Kind + ", not a folder";
}

// Tells the user why End refuses its name Target; true when it does.
bool Refused(const TWriteEnd& End, const std::string& Target) {
    const std::string Why = Problem(End, Target);
    if (Why.empty()) return false;
    Application->MessageBox(Why + ".\nNothing was written there.", "", MB_OK | MB_ICONWARNING);
    return true;
}

}  // namespace

bool RefusedTarget(const std::string& Target) { return Refused(TWriteEnd(Target), Target); }

std::optional<TWriteIdentity> MayReplace(const std::string& Target) {
    const TWriteEnd End(Target);
    if (Refused(End, Target)) return std::nullopt;
    if (!End.Identity().Exists) return End.Identity();
    if (Application->MessageBox(ReplaceQuestionText(Target, End), "", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return std::nullopt;
    return End.Identity();
}
