// The mail windows' list files in the user's folder: the address book MailAddr.MLS ("name |
// address" a line) and the sent-mail log EMail.Log ("file - address - date time" a line). Both
// are plain text, one entry a line, written with CR LF and read with LF or CR LF. The book is
// replaced as a whole; the log has no size limit and new lines are appended to it.
#pragma once

#include "rtl/DateTime.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TUserStore;

// The largest address book read; a bigger one is refused as unreadable.
inline constexpr size_t MaxMailListFileBytes = 16 * 1024 * 1024;

// The lines of a list file's text: split at LF with a CR before it dropped, a NUL ending a line's
// text, a last line without its line end kept and an empty last piece left out. Cut, when given,
// receives the numbers (from 1) of the lines cut at a NUL.
std::vector<std::string> MailListLines(std::string_view Text, std::vector<size_t>* Cut = nullptr);
// The lines joined with CR LF after each.
std::string MailListText(const std::vector<std::string>& Lines);

// Reads FileName's lines into Lines: "" when it was read (no lines when it is not there), else why
// it could not be (not a regular file, larger than MaxBytes, an input error), Lines then empty.
std::string ReadMailListFile(const std::string& FileName, size_t MaxBytes, std::vector<std::string>& Lines);
// Reads FileName, a list the user's Store keeps (the address book, the sent-mail log), into Lines
// as ReadMailListFile does and records the read in Store: a file that could not be read, or whose
// lines hold a NUL byte (shown only up to it), is told to the user at once and is not written over
// until the user agrees, the old file then kept as a backup. True when it was read whole.
bool ReadMailStoreFile(TUserStore& Store, const std::string& FileName, size_t MaxBytes,
                       std::vector<std::string>& Lines);
// Replaces FileName atomically with Lines: false with the reason in Error when it cannot be
// written (the old file stays as it was).
bool WriteMailListFile(const std::string& FileName, const std::vector<std::string>& Lines, std::string& Error);
// Appends Lines to FileName (made when missing), after a line end of their own when its last line
// has none; what it holds stays as it is. FileName follows the rule for writing (TWriteTarget,
// rtl/FileUtils.h): what is not a file, a link the rule does not trust, and what took the name
// after it was looked at are refused by name. False with the reason in Error when it cannot.
bool AppendMailListFile(const std::string& FileName, const std::vector<std::string>& Lines, std::string& Error);

// The paths of the two files in the user's folder.
std::string MailAddrFileName();
std::string EMailLogFileName();

// ---- The address book's lines
// A name the book refuses, with the reason: one holding "|" (it would split elsewhere) or a line
// break (it would make two lines). An empty string when it is fine.
std::string MailAddrNameProblem(std::string_view Name);
// An address the book refuses: empty, holding a line break, or holding more than one "@" (two
// addresses run together).
std::string MailAddrAddressProblem(std::string_view Address);
// "name | address".
std::string MailAddrLine(std::string_view Name, std::string_view Address);
// The name and the address of a line: split at its first "|", each trimmed of blanks. A line
// without "|" is all address.
void SplitMailAddrLine(std::string_view Line, std::string& Name, std::string& Address);
// True when some line equals Line, ignoring case.
bool HasMailAddrLine(const std::vector<std::string>& Lines, std::string_view Line);
// The first line but the one at Except (-1: none) whose address is Address, ignoring case and
// blanks around it; -1 when none is.
int FindMailAddrAddress(const std::vector<std::string>& Lines, std::string_view Address, int Except = -1);

// ---- The sent-mail log's lines
// "file - address - date time", the date in the locale's short form, the time in its long form;
// a line break in the file's name becomes "?".
std::string EMailLogLine(std::string_view File, std::string_view Address, TDateTime When);
