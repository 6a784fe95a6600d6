// Feeds arbitrary bytes to the organizer's line readers, as the lists file and as the entries
// file. Every record read must write back to a line that reads as the same record, unless one
// of its fields is one the program refuses to keep. The bytes cut at each NUL are also taken as
// the fields of an entry line to write: kept fields must read back as written.
#include "collections/OrganizerFile.h"

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool SameRecord(const TORRec& A, const TORRec& B) {
    return A.ORName == B.ORName && A.ORPath == B.ORPath && A.ORDesc == B.ORDesc && A.ORType == B.ORType;
}

bool Storable(const TORRec& R) {
    using OrganizerFile::FieldRefused;
    return !FieldRefused(R.ORName) && !FieldRefused(R.ORPath) && !FieldRefused(R.ORDesc) &&
           !FieldRefused(R.ORType);
}

// The bytes' NUL-separated pieces as the five fields of an entry line; false when a field is
// one the program refuses to keep.
bool EntryFields(std::string_view Bytes, std::vector<std::string>& Fields) {
    Fields.assign(5, std::string());
    size_t Start = 0;
    for (std::string& Field : Fields) {
        const size_t End = std::min(Bytes.find('\0', Start), Bytes.size());
        Field = std::string(Bytes.substr(Start, End - Start));
        if (OrganizerFile::FieldRefused(Field)) return false;
        Start = std::min(End + 1, Bytes.size());
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace OrganizerFile;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    for (const TORRec& R : ParseLists(Bytes)) {
        if (!Storable(R)) continue;
        const std::vector<TORRec> Again = ParseLists(ListLine(R));
        if (Again.size() != 1 || !SameRecord(Again[0], R)) std::abort();
        (void)HeadingOfType(R.ORType);
    }
    for (const TEntryLine& E : ParseEntries(Bytes)) {
        if (!Storable(E.Rec) || FieldRefused(E.ListName)) continue;
        const std::vector<TEntryLine> Again = ParseEntries(EntryLine(E.ListName, E.Rec));
        if (Again.size() != 1 || Again[0].ListName != E.ListName || !SameRecord(Again[0].Rec, E.Rec))
            std::abort();
    }
    std::vector<std::string> F;
    if (EntryFields(Bytes, F)) {
        const std::vector<TEntryLine> Read = ParseEntries(EntryLine(F[0], TORRec{F[1], F[2], F[3], F[4]}));
        const std::vector<std::string> Back =
            Read.size() == 1 ? std::vector<std::string>{Read[0].ListName, Read[0].Rec.ORName, Read[0].Rec.ORPath,
                                                        Read[0].Rec.ORDesc, Read[0].Rec.ORType}
                             : std::vector<std::string>{};
        if (Back != F) std::abort();
    }
    return 0;
}
