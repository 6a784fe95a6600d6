#include "app/ReplaceQuestion.h"

#include "ui/Application.h"
#include "ui/MessageDialogs.h"

namespace {

// Tells the user why End refuses its name; true when it does.
bool Refused(const TWriteEnd& End) {
    if (End.Problem().empty()) return false;
    Application->MessageBox(End.Problem() + ".\nNothing was written there.", "", MB_OK | MB_ICONWARNING);
    return true;
}

}  // namespace

bool RefusedTarget(const std::string& Target) { return Refused(TWriteEnd(Target)); }

std::optional<TWriteIdentity> MayReplace(const std::string& Target) {
    const TWriteEnd End(Target);
    if (Refused(End)) return std::nullopt;
    if (!End.Identity().Exists) return End.Identity();
    if (Application->MessageBox(ReplaceQuestionText(Target, End), "", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return std::nullopt;
    return End.Identity();
}
