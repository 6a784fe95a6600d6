/*
 * Reads and writes the mail windows' list files and builds, checks and splits their lines.
 * MailListLines turns text into lines and MailListText turns lines into text, and the reading and
 * writing functions share that pair. The book is replaced whole through AtomicWriteFile, while the
 * log grows by appending to the open file. Failures come back as words that can be shown to the
 * user. The name and address checks belong before MailAddrLine, so that SplitMailAddrLine finds
 * the same two parts again.
 */
#include "collections/MailFiles.h"

#include "app/UserStore.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The text "a\r\n\nb" gives "a", "" and "b": an empty line in the middle keeps its place, so the
// numbers in Cut match the file's own lines.
std::vector<std::string> MailListLines(std::string_view Text, std::vector<size_t>* Cut) {
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        const size_t Next = End == std::string_view::npos ? Text.size() : End + 1;
        if (End == std::string_view::npos) End = Text.size();
        std::string_view Line = Text.substr(Start, End - Start);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        if (const size_t Nul = Line.find('\0'); Nul != std::string_view::npos) {
            Line = Line.substr(0, Nul);
            // The line is not in Lines yet, hence the 1 added: a NUL in the first line is recorded
            // as 1.
            if (Cut) Cut->push_back(Lines.size() + 1);
        }
        Lines.emplace_back(Line);
        Start = Next;
    }
    return Lines;
}

std::string MailListText(const std::vector<std::string>& Lines) {
    std::string Text;
    for (const std::string& Line : Lines) Text.append(Line).append("\r\n");
    return Text;
}

std::string ReadMailListFile(const std::string& FileName, size_t MaxBytes, std::vector<std::string>& Lines) {
    std::string Text;
    const std::string Problem = ReadStoreFile(FileName, MaxBytes, Text);
    Lines = MailListLines(Text);
    return Problem;
}

bool ReadMailStoreFile(TUserStore& Store, const std::string& FileName, size_t MaxBytes,
                       std::vector<std::string>& Lines) {
    std::string Text;
    std::string Problem = ReadStoreFile(FileName, MaxBytes, Text);
    std::vector<size_t> Cut;
    Lines = MailListLines(Text, &Cut);
    if (Problem.empty() && !Cut.empty())
        Problem = Cut.size() == 1 ? "Line " + std::to_string(Cut[0]) + " holds a NUL byte and is shown only up to it."
                                  : std::to_string(Cut.size()) + " lines, the first line " + std::to_string(Cut[0]) +
                                        ", hold a NUL byte and are shown only up to it.";
    Store.Read(FileName, Problem);
    return Problem.empty();
}

bool WriteMailListFile(const std::string& FileName, const std::vector<std::string>& Lines, std::string& Error) {
    try {
        AtomicWriteFile(FileName, MailListText(Lines));
        return true;
    } catch (const Exception& E) {
        Error = E.Message();
    }
    return false;
}

namespace MailFilesImpl {
// Whether the last byte (of Size) of the file open as Fd is a LF; true when it cannot be read (a log
// the user may write but not read), so that nothing is added before the new lines.
bool EndsWithLineEnd(int Fd, off_t Size) {
    char Last = '\n';
    // Size must be above 0, or the offset would be negative; AppendMailListFile tests that before
    // it calls.
    return ::pread(Fd, &Last, 1, Size - 1) != 1 || Last == '\n';
}
}  // namespace MailFilesImpl

bool AppendMailListFile(const std::string& FileName, const std::vector<std::string>& Lines, std::string& Error) {
    using MailFilesImpl::EndsWithLineEnd;
    // Followed and opened as every file the program writes is (TWriteTarget): a link leads only
    // where the rule trusts it, and only the file looked at (or a new one) takes the lines.
    int Fd;
    try {
        Fd = TWriteTarget(FileName).OpenToAppend();
    } catch (const Exception& E) {
        Error = E.Message();
        return false;
    }
    if (Fd < 0) {
        Error = SystemErrorWords(errno);
        return false;
    }
    struct stat St {};
    std::string Text = MailListText(Lines);
    bool Ok = ::fstat(Fd, &St) == 0;
    if (!Ok) Error = SystemErrorWords(errno);
    // When the file ends in "x" without a line end, the added one keeps the first new line from
    // joining the old last line. An empty file needs none.
    if (Ok && St.st_size > 0 && !EndsWithLineEnd(Fd, St.st_size)) Text.insert(0, "\r\n");
    // A write may take fewer bytes than asked: if it takes 60 of 100, the next turn sends the
    // other 40. An interrupted call is repeated, while a result of 0 counts as a failure, as
    // repeating it might never end.
    for (std::string_view Rest = Text; Ok && !Rest.empty();) {
        const ssize_t N = ::write(Fd, Rest.data(), Rest.size());
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) {
            Ok = false;
            Error = N < 0 ? SystemErrorWords(errno) : "nothing could be written";
        } else Rest.remove_prefix(static_cast<size_t>(N));
    }
    // The lines count as written only when the flush to the device succeeds too. The reason is
    // taken from errno before close can change it.
    if (Ok && ::fsync(Fd) != 0) {
        Ok = false;
        Error = SystemErrorWords(errno);
    }
    ::close(Fd);
    return Ok;
}

std::string MailAddrFileName() { return JoinPath(UserFolder(), "MailAddr.MLS"); }
std::string EMailLogFileName() { return JoinPath(UserFolder(), "EMail.Log"); }

namespace MailFilesImpl {
bool HasLineBreak(std::string_view S) { return S.find_first_of("\r\n") != std::string_view::npos; }
}  // namespace MailFilesImpl

using namespace MailFilesImpl;

std::string MailAddrNameProblem(std::string_view Name) {
    // The name "A|B" with the address "c@d" would be stored as "A|B | c@d" and read back as the
    // name "A" and the address "B | c@d".
    if (Name.find('|') != std::string_view::npos) return "A name may not hold \"|\".";
    if (HasLineBreak(Name)) return "A name must be on one line.";
    return "";
}

std::string MailAddrAddressProblem(std::string_view Address) {
    if (Trim(Address).empty()) return "Enter the EMail Address.";
    if (HasLineBreak(Address)) return "An EMail Address must be on one line.";
    // Two "@" are two addresses run together, as when a second was typed after the first.
    if (const auto Ats = std::count(Address.begin(), Address.end(), '@'); Ats > 1)
        return "An EMail Address holds one \"@\", and \"" + Trim(Address) + "\" holds " + std::to_string(Ats) +
               ".\n\nEnter one address an entry.";
    return "";
}

std::string MailAddrLine(std::string_view Name, std::string_view Address) {
    return std::string(Name) + " | " + std::string(Address);
}

void SplitMailAddrLine(std::string_view Line, std::string& Name, std::string& Address) {
    const size_t Bar = Line.find('|');
    if (Bar == std::string_view::npos) {
        Name.clear();
        Address = Trim(Line);
        return;
    }
    Name = Trim(Line.substr(0, Bar));
    Address = Trim(Line.substr(Bar + 1));
}

bool HasMailAddrLine(const std::vector<std::string>& Lines, std::string_view Line) {
    for (const std::string& Each : Lines)
        if (AnsiSameText(Each, Line)) return true;
    return false;
}

int FindMailAddrAddress(const std::vector<std::string>& Lines, std::string_view Address, int Except) {
    const std::string Wanted = Trim(Address);
    std::string Name, Listed;
    for (size_t I = 0; I < Lines.size(); ++I) {
        if (static_cast<int>(I) == Except) continue;
        SplitMailAddrLine(Lines[I], Name, Listed);
        if (AnsiSameText(Listed, Wanted)) return static_cast<int>(I);
    }
    return -1;
}

std::string EMailLogLine(std::string_view File, std::string_view Address, TDateTime When) {
    std::string Line = std::string(File) + " - " + std::string(Address) + " - " + DateToStr(When) + " " + TimeToStr(When);
    // A file name may hold a line break; the log keeps one entry a line.
    for (char& C : Line)
        if (C == '\r' || C == '\n') C = '?';
    return Line;
}
