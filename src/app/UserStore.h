// The rule for every file the program reads and later writes back: the settings files, the quick
// folder list, the organizer's files, the internet list, the address book, the mail log and the
// slide shows. A file that could not be read whole is told to the user when it is read, and is
// not written over until the user has agreed; the file as it was then first moves aside to
// "<name>.bak" (or "<name>.1.bak", ... when that name is taken), so nothing it held is lost.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class TUserStore {
public:
    // What names the store in the messages ("The list of internet addresses"). One store may
    // keep several files (the settings), each judged by its own last read.
    explicit TUserStore(std::string What) : FWhat(std::move(What)) {}

    // Records how FileName was read: Problem is empty when it was read whole or is not there;
    // otherwise it says what went wrong and is told to the user now.
    void Read(const std::string& FileName, const std::string& Problem);
    // Asks, before FileName is written over, whether it may be. True when its last read was
    // whole (or it was never read). After a read that failed the user is asked; Yes moves the
    // file, and the files of Others that make one store with it, aside first (false, after
    // telling why, when that fails); No leaves them as they are.
    bool MayWrite(const std::string& FileName, const std::vector<std::string>& Others = {});
    // Whether a failed read of FileName still waits for the user's answer.
    bool Unsettled(const std::string& FileName) const { return FUnread.count(FileName) != 0; }

private:
    std::string FWhat;
    // The files whose read failed, until the user lets them be written, with why.
    std::map<std::string, std::string> FUnread;
};

// Moves FileName aside as the first free "<FileName>.bak", "<FileName>.1.bak", ...; returns the
// name it now has ("" when there was no such file). Raises EInOutError when it cannot.
std::string KeepAsBackup(const std::string& FileName);

// Reads the whole of FileName into Bytes: "" when it was read, or when it is not there (Bytes
// then empty); otherwise why it could not be (not a regular file, larger than MaxBytes, an
// input error), Bytes empty.
std::string ReadStoreFile(const std::string& FileName, size_t MaxBytes, std::string& Bytes);
