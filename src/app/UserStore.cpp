/*
 * Keeps a file that could not be read from being overwritten without the user's consent.
 * ReadStoreFile gives a problem text of the kind Read records per file name, and MayWrite asks
 * about a recorded file before it is replaced, moving it aside through KeepAsBackup. A later whole
 * read or a completed backup drops the record. MayWrite itself writes no new content.
 */
#include "app/UserStore.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"
#include "rtl/UserFile.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

void TUserStore::Read(const std::string& FileName, const std::string& Problem) {
    if (Problem.empty()) {
        FUnread.erase(FileName);
        return;
    }
    FUnread[FileName] = Problem;
    Application->MessageBox(FWhat + " could not be read - " + FileName + "\n" + Problem +
                                "\n\nIt is not written over unless you agree, and then it is kept as " + FileName +
                                ".bak first.",
                            Application->Title(), MB_OK | MB_ICONWARNING);
}

bool TUserStore::MayWrite(const std::string& FileName, const std::vector<std::string>& Others) {
    const auto Unread = FUnread.find(FileName);
    if (Unread == FUnread.end()) return true;
    // No is the default button, and any answer but Yes leaves the files and the record as they
    // are.
    if (Application->MessageBox(FWhat + " could not be read when it was opened - " + FileName + "\n" + Unread->second +
                                    "\n\nReplace it with what is shown now? The file as it is is kept as " +
                                    FileName + ".bak.",
                                Application->Title(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    try {
        KeepAsBackup(FileName);
        for (const std::string& Other : Others) KeepAsBackup(Other);
    } catch (const Exception& E) {
        Application->MessageBox(FWhat + " is not written: " + E.Message(), Application->Title(),
                                MB_OK | MB_ICONERROR);
        // The record stays in FUnread, so the next attempt to write asks again.
        return false;
    }
    FUnread.erase(Unread);
    return true;
}

std::string KeepAsBackup(const std::string& FileName) {
    struct stat St;
    // lstat finds a link even when its target is gone, so the link itself is moved aside. Errors
    // other than ENOENT are left for the rename to meet.
    if (::lstat(FileName.c_str(), &St) != 0 && errno == ENOENT) return {};
    for (int N = 0; N < 1000; ++N) {
        // For a.ini the names tried are a.ini.bak, a.ini.1.bak and so on up to a.ini.999.bak.
        const std::string Backup = FileName + (N == 0 ? std::string() : "." + std::to_string(N)) + ".bak";
        // The rename itself refuses a taken name, so an earlier backup is not overwritten, even
        // one that has only just appeared.
        const int Code = RenameNoReplace(FileName, Backup);
        if (Code == 0) return Backup;
        if (Code != EEXIST)
            throw EInOutError("Cannot keep " + FileName + " as " + Backup + ": " + SystemErrorWords(Code) + ".", Code);
    }
    throw EInOutError("No free backup name for " + FileName, EEXIST);
}

std::string ReadStoreFile(const std::string& FileName, size_t MaxBytes, std::string& Bytes) {
    Bytes.clear();
    // Opened as every file the user names is, so that a pipe put in the file's place cannot hold
    // the program.
    TUserFile File(FileName);
    if (!File.Ok())
        return File.Error() == ENOENT ? std::string()
               : File.NotAFile()       ? "it is not a file that can be read"
                                       : SystemErrorWords(File.Error());
    std::string Problem;
    // This spares reading a file already known to be too big. The loop checks again, as the file
    // may grow meanwhile: with MaxBytes 100000, reads of 65536 and 34464 bytes fit, and one byte
    // more does not.
    if (static_cast<uint64_t>(File.Size()) > MaxBytes) Problem = "the file is too big";
    const int Fd = File.Fd();
    char Buffer[65536];
    while (Problem.empty()) {
        const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) Problem = SystemErrorWords(errno);
        else if (N == 0) break;
        else if (Bytes.size() + static_cast<size_t>(N) > MaxBytes) Problem = "the file is too big";
        else Bytes.append(Buffer, static_cast<size_t>(N));
    }
    // Bytes read before the problem are not handed out as if they were the whole file.
    if (!Problem.empty()) Bytes.clear();
    return Problem;
}
