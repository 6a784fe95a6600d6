#include "app/PrintPdfTarget.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Printers.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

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
