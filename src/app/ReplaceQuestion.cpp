#include "app/ReplaceQuestion.h"

#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <sys/stat.h>

bool MayReplace(const std::string& Target) {
    struct stat St;
    if (::lstat(Target.c_str(), &St) != 0) return true;
    return Application->MessageBox(Target + " already exists.\nDo you want to replace it?", "",
                                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
