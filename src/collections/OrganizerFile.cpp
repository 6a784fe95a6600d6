// Reading and writing the organizer's lines.
#include "collections/OrganizerFile.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace OrganizerFile {

std::vector<std::string> SplitFields(std::string_view Line, size_t Count) {
    std::vector<std::string> Fields(Count);
    size_t Field = 0, Start = 0;
    // Stops one field short of Count so that the rest of the line lands in the last field:
    // "a|@|b|@|c" with a Count of 2 gives "a" and "b|@|c".
    while (Field + 1 < Count) {
        const size_t At = Line.find(Separator, Start);
        if (At == std::string_view::npos) break;
        Fields[Field++] = std::string(Line.substr(Start, At - Start));
        Start = At + Separator.size();
    }
    // Field is the last one reached: for "a|@|b" with a Count of 4 it is 1, and fields 2 and 3
    // stay empty. A Count of 0 has no slot to write to.
    if (Count > 0) Fields[Field] = std::string(Line.substr(std::min(Start, Line.size())));
    return Fields;
}

std::vector<std::string_view> SplitLines(std::string_view Bytes) {
    std::vector<std::string_view> Lines;
    size_t Start = 0;
    while (Start < Bytes.size()) {
        size_t End = Bytes.find('\n', Start);
        // Next is fixed before End moves back over a CR, so the scan still resumes after the LF.
        // In "a\r\nb" End is 2 and Next 3; End then drops to 1 and the line is "a".
        const size_t Next = End == std::string_view::npos ? Bytes.size() : End + 1;
        if (End == std::string_view::npos) End = Bytes.size();
        if (End > Start && Bytes[End - 1] == '\r') --End;
        if (End > Start) Lines.push_back(Bytes.substr(Start, End - Start));
        Start = Next;
    }
    return Lines;
}

std::vector<TORRec> ParseLists(std::string_view Bytes) {
    std::vector<TORRec> Lists;
    for (std::string_view Line : SplitLines(Bytes)) {
        // SplitFields returns exactly four strings however short the line is, so these indexes are
        // valid for a damaged line too.
        std::vector<std::string> F = SplitFields(Line, 4);
        Lists.push_back(TORRec{std::move(F[0]), std::move(F[1]), std::move(F[2]), std::move(F[3])});
    }
    return Lists;
}

std::vector<TEntryLine> ParseEntries(std::string_view Bytes) {
    std::vector<TEntryLine> Entries;
    for (std::string_view Line : SplitLines(Bytes)) {
        std::vector<std::string> F = SplitFields(Line, 5);
        // The first field is the name of the owning list, the only link between an entry and its
        // list in the files.
        Entries.push_back(TEntryLine{
            std::move(F[0]), TORRec{std::move(F[1]), std::move(F[2]), std::move(F[3]), std::move(F[4])}});
    }
    return Entries;
}

namespace {
std::string Joined(std::initializer_list<std::string_view> Fields) {
    std::string Line;
    bool First = true;
    for (std::string_view Field : Fields) {
        if (!First) Line += Separator;
        First = false;
        Line += Field;
    }
    return Line + "\r\n";
}
}  // namespace

std::string ListLine(const TORRec& Rec) {
    return Joined({Rec.ORName, Rec.ORPath, Rec.ORDesc, Rec.ORType});
}

std::string EntryLine(const std::string& ListName, const TORRec& Rec) {
    return Joined({ListName, Rec.ORName, Rec.ORPath, Rec.ORDesc, Rec.ORType});
}

bool FieldRefused(std::string_view Text) {
    // A field ending in the separator's first two bytes would meet the separator after it and
    // be read back cut short ("x|@" + "|@|" holds the separator one byte early).
    return Text.find(Separator) != std::string_view::npos || Text.ends_with(Separator.substr(0, 2)) ||
           Text.find_first_of("\r\n") != std::string_view::npos;
}

int HeadingOfType(std::string_view Type) {
    // The comparison is exact, so "a" or an empty type gives -1.
    for (int I = 0; I < 3; ++I)
        if (Type == TypeCodes[I]) return I;
    return -1;
}

// Bytes is emptied first and filled only on success, so it is empty after Missing or Failed.
TReadResult ReadWholeFile(const std::string& FileName, std::string& Bytes) {
    Bytes.clear();
    struct stat St;
    if (stat(FileName.c_str(), &St) != 0) return errno == ENOENT ? TReadResult::Missing : TReadResult::Failed;
    // Tested before opening, because opening a named pipe can wait for a writer.
    if (!S_ISREG(St.st_mode)) return TReadResult::Failed;
    std::ifstream In(FileName, std::ios::binary);
    if (!In) return TReadResult::Failed;
    std::ostringstream Out;
    Out << In.rdbuf();
    // Only In is tested: an empty file puts no characters into Out, which marks Out as failed, yet
    // it must count as Read with empty Bytes.
    if (In.bad()) return TReadResult::Failed;
    Bytes = std::move(Out).str();
    return TReadResult::Read;
}

}  // namespace OrganizerFile
