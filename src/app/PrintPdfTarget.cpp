#include "app/PrintPdfTarget.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Printers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace {

// Whether the file open as Fd is a whole PDF document: one that ends with its end-of-file marker
// (a trailing line break after it at most), as a document written out to its end does. A writer
// that met a full disk or the file size limit leaves it shorter, or empty.
bool WholePdf(int Fd) {
    struct stat St {};
    if (::fstat(Fd, &St) != 0) return false;
    constexpr off_t Tail = 32;
    const off_t From = St.st_size > Tail ? St.st_size - Tail : 0;
    std::string End(static_cast<size_t>(St.st_size - From), '\0');
    if (::pread(Fd, End.data(), End.size(), From) != static_cast<ssize_t>(End.size())) return false;
    while (!End.empty() && (End.back() == '\n' || End.back() == '\r')) End.pop_back();
    return End.ends_with("%%EOF");
}

// Why the document did not reach the folder open as Folder whole.
std::string CutShortWords(int Folder) {
    struct statvfs Volume {};
    if (::fstatvfs(Folder, &Volume) == 0 && Volume.f_bavail == 0) return SystemErrorWords(ENOSPC);
    return "the document was not written to its end";
}

}  // namespace

TAskedFile OfferPdfFile(const std::string& Caption, const std::string& Suggested) {
    if (Application->MessageBox("No printer is installed.\n\nPrint into a PDF file instead?", Caption,
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return {};
    TSaveDialog Dialog(nullptr);
    Dialog.SetTitle("Print into a PDF File");
    Dialog.SetFilter("PDF Files (*.pdf)|*.pdf");
    Dialog.SetDefaultExt("pdf");
    Dialog.SetFileName(Suggested);
    Dialog.SetOptions(Dialog.Options() | ofOverwritePrompt | ofPathMustExist);
    return Dialog.Execute() ? Dialog.AskedFile() : TAskedFile();
}

TPdfTarget::TPdfTarget(TAskedFile Target) : FAsked(std::move(Target)) {}

TPdfTarget::~TPdfTarget() {
    if (!FTemp.empty()) ::unlinkat(FTarget->Folder(), FTemp.c_str(), 0);
}

void TPdfTarget::Begin() {
    if (FAsked.Name.empty()) return;
    // A symbolic link stays; the file it names is replaced. What is not a file, and another user's
    // link, are refused, as every file written where the user named it is (TWriteTarget), and so is
    // what was put under the name after the user was asked. Commit replaces only what Begin found.
    try {
        const TAskedTarget Agreed(FAsked);
        FTarget.emplace(FAsked.Name);
    } catch (const EInOutError& E) {
        throw EPrinter(E.Message());
    }
    // Noted among the process's temporaries, so that one a killed print leaves goes.
    std::string Temp;
    const int Fd = FTarget->MakeTemporary(Temp, FNote.emplace());
    if (Fd < 0) Fail();
    ::close(Fd);
    FTemp = Temp;
    FFile = FTarget->InFolder(Temp);
}

void TPdfTarget::Commit() {
    if (FTemp.empty()) return;
    // A file the user may not write is not replaced, as a saved picture is not.
    if (const int Access = FTarget->End().WriteAccess(); Access != 0) {
        errno = Access;
        Fail();
    }
    // The print engine does not tell of a write that failed: a document cut short by a full disk
    // is found here, and never takes the place of anything.
    const int Fd = ::openat(FTarget->Folder(), FTemp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0) Fail();
    const bool Whole = WholePdf(Fd);
    ::close(Fd);
    if (!Whole) throw EPrinter("the file " + FTarget->Path() + " cannot be written: " + CutShortWords(FTarget->Folder()));
    // Ends as every write of a file the user named does (TWriteTarget::Commit): the finished file
    // takes the old one's owner and mode and is on disk before it takes the old one's place, only
    // while the name still leads to what Begin found, so that the name holds the old file or the
    // new one whole, whatever happens; otherwise it goes.
    const std::string Temp = std::exchange(FTemp, {});
    try {
        FTarget->Commit(Temp, -1);
    } catch (const EInOutError& E) {
        throw EPrinter(E.Message());
    }
}

void TPdfTarget::Fail() const {
    throw EPrinter("the file " + (FTarget ? FTarget->Path() : FAsked.Name) + " cannot be written: " + SystemErrorWords(errno));
}
