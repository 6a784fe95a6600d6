#include "app/ReplaceQuestion.h"

#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <sys/stat.h>

namespace {

// Why Target's folder cannot take it: the folder is missing, or is no folder; empty when it can.
std::string FolderProblem(const std::string& Target) {
    const std::string Folder = ExtractFileDir(Target);
    if (Folder.empty() || DirectoryExists(Folder)) return {};
    const std::string Kind = FileKindText(Folder);
    return Kind == "nothing" ? "The folder " + Folder + " does not exist" : Folder + " is " + Kind + ", not a folder";
}

}  // namespace

bool RefusedTarget(const std::string& Target) {
    std::string Problem = WriteTargetProblem(Target);
    if (Problem.empty()) Problem = FolderProblem(Target);
    if (Problem.empty()) return false;
    Application->MessageBox(Problem + ".\nNothing was written there.", "", MB_OK | MB_ICONWARNING);
    return true;
}

bool MayReplace(const std::string& Target) {
    if (RefusedTarget(Target)) return false;
    struct stat St;
    if (::lstat(Target.c_str(), &St) != 0) return true;
    return Application->MessageBox(Target + " already exists.\nDo you want to replace it?", "",
                                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
