#include "app/ReplaceQuestion.h"

#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

namespace {

// Why End's name Target cannot be written (no full stop): the rule refuses it, or its folder is
// missing or no folder; empty otherwise (a write that fails for another reason says why itself).
std::string Problem(const TWriteEnd& End, const std::string& Target) {
    if (!End.Problem().empty() || End.Error() == 0) return End.Problem();
    const std::string Folder = ExtractFileDir(Target);
    if (DirectoryExists(Folder)) return {};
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
