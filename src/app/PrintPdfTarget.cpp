#include "app/PrintPdfTarget.h"

#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Printers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string OfferPdfFile(const std::string& Caption, const std::string& Suggested) {
    if (Application->MessageBox("No printer is installed.\n\nPrint into a PDF file instead?", Caption,
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return {};
    TSaveDialog Dialog(nullptr);
    Dialog.SetTitle("Print into a PDF File");
    Dialog.SetFilter("PDF Files (*.pdf)|*.pdf");
    Dialog.SetDefaultExt("pdf");
    Dialog.SetFileName(Suggested);
    Dialog.SetOptions(Dialog.Options() | ofOverwritePrompt | ofPathMustExist);
    return Dialog.Execute() ? Dialog.FileName() : std::string();
}

TPdfTarget::~TPdfTarget() {
    if (!FTemp.empty()) DeleteFile(FTemp);
}

void TPdfTarget::Begin() {
    if (FTarget.empty()) return;
    // A symbolic link stays; the file it names is replaced.
    FTarget = FileLinkTarget(FTarget);
    const std::string Temp = JoinPath(ExtractFileDir(FTarget), ".lumivex-print-" + TempEntryTag() + ".pdf");
    const int Fd = open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd < 0) Fail();
    close(Fd);
    FTemp = Temp;
}

void TPdfTarget::Commit() {
    if (FTemp.empty()) return;
    struct stat Old {};
    const mode_t Mode = stat(FTarget.c_str(), &Old) == 0 ? (Old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (chmod(FTemp.c_str(), Mode) != 0 || !RenameFile(FTemp, FTarget)) Fail();
    FTemp.clear();
}

void TPdfTarget::Fail() const {
    throw EPrinter("the file " + FTarget + " cannot be written: " + std::strerror(errno));
}
