#include "app/PrintPdfTarget.h"

#include "rtl/FileKind.h"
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
    // A symbolic link stays; the file it names is replaced. What is not a file is refused, as
    // every file written where the user named it is (rtl/FileKind.h).
    if (const std::string Problem = WriteTargetProblem(FTarget); !Problem.empty()) throw EPrinter(Problem);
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
    const bool Replacing = stat(FTarget.c_str(), &Old) == 0;
    // A file the user may not write is not replaced, as a saved picture is not.
    if (Replacing && faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0) Fail();
    // The finished file takes the old one's owner and mode and is on disk before it takes the
    // old one's place, so that the name holds the old file or the new one whole, whatever happens.
    const int Fd = open(FTemp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0) Fail();
    if (Replacing)
        KeepOwnerAndMode(Fd, Old, false);
    else
        fchmod(Fd, 0666 & ~CurrentUmask());
    const int Synced = fsync(Fd) == 0 ? 0 : errno;
    close(Fd);
    // The name may have changed while the document was printed.
    if (const std::string Problem = ReplacedEntryProblem(FTarget); !Problem.empty()) throw EPrinter(Problem);
    if (const int Code = Synced ? Synced : RenameOver(FTemp, FTarget); Code != 0) {
        errno = Code;
        Fail();
    }
    FTemp.clear();
    if (const int Folder = open(ExtractFileDir(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); Folder >= 0) {
        fsync(Folder);
        close(Folder);
    }
}

void TPdfTarget::Fail() const {
    throw EPrinter("the file " + FTarget + " cannot be written: " + std::strerror(errno));
}
