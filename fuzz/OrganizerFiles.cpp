// Feeds arbitrary bytes to the organizer's line readers, as the lists file and as the entries
// file. Every record read must write back to a line that reads as the same record, unless one
// of its fields is one the program refuses to keep (a separator or a line break).
#include "collections/OrganizerFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool SameRecord(const TORRec& A, const TORRec& B) {
    return A.ORName == B.ORName && A.ORPath == B.ORPath && A.ORDesc == B.ORDesc && A.ORType == B.ORType;
}

bool Storable(const TORRec& R) {
    using OrganizerFile::FieldRefused;
    return !FieldRefused(R.ORName) && !FieldRefused(R.ORPath) && !FieldRefused(R.ORDesc) &&
           !FieldRefused(R.ORType);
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
    return 0;
}
