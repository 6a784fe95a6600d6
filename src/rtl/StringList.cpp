/*
 * Keeps lists of strings with object pointers and turns them to and from delimited text, lines and
 * files. The base class builds its operations out of a few virtual ones, so that a descendant need
 * only supply storage; TStringList overrides many of them to work on its vector, guard the sort
 * order and raise events. Changes of several steps sit between BeginUpdate and EndUpdate, which
 * count nesting so that one pair of events covers them all; the catch blocks call EndUpdate and
 * rethrow to keep that count balanced. A sorted list is searched by halving, so FList must then
 * stay in the order CompareStrings gives.
 */
#include "rtl/StringList.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/TextFile.h"

#include <algorithm>
#include <numeric>

// --- TStrings ---

void TStrings::Put(int Index, const std::string& S) {
    // Fetched first, since Delete takes the object away with the string, and a replaced string has
    // to keep it.
    void* Obj = GetObject(Index);
    BeginUpdate();
    try {
        Delete(Index);
        InsertObject(Index, S, Obj);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// A descendant without objects can leave this and PutObject as they are: objects given to it are
// dropped and read back as null.
void* TStrings::GetObject(int) const {
    return nullptr;
}

void TStrings::PutObject(int, void*) {}

void TStrings::InsertObject(int Index, const std::string& S, void* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

int TStrings::Add(const std::string& S) {
    const int Index = Count();
    Insert(Index, S);
    return Index;
}

int TStrings::AddObject(const std::string& S, void* AObject) {
    // Add decides the place, so the object goes to the index it returns, which need not be the
    // last.
    const int Index = Add(S);
    PutObject(Index, AObject);
    return Index;
}

int TStrings::IndexOf(const std::string& S) const {
    const int N = Count();
    for (int I = 0; I < N; ++I)
        if (CompareStrings(Get(I), S) == 0) return I;
    return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
    const int N = Count();
    for (int I = 0; I < N; ++I) {
        const std::string S = Get(I);
        // The first separator counts: "a=b=c" has the name "a" and, in ValueFromIndex, the value
        // "b=c". An entry without one never matches.
        const size_t P = S.find(FNameValueSeparator);
        if (P != std::string::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
    }
    return -1;
}

int TStrings::IndexOfObject(const void* AObject) const {
    const int N = Count();
    for (int I = 0; I < N; ++I)
        if (GetObject(I) == AObject) return I;
    return -1;
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    try {
        const std::string S = Get(CurIndex);
        void* Obj = GetObject(CurIndex);
        // NewIndex counts after the removal: Move(0, 2) on A, B, C first leaves B, C, then puts A
        // at 2, giving B, C, A.
        Delete(CurIndex);
        InsertObject(NewIndex, S, Obj);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    try {
        // The first pair is saved because the next two calls overwrite it. Put keeps the object at
        // its index, so the objects are swapped separately.
        const std::string S1 = Get(Index1);
        void* Obj1 = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, S1);
        PutObject(Index2, Obj1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStrings::Names(int Index) const {
    const std::string S = Get(Index);
    const size_t P = S.find(FNameValueSeparator);
    return P == std::string::npos ? std::string() : S.substr(0, P);
}

std::string TStrings::Values(const std::string& Name) const {
    const int Index = IndexOfName(Name);
    return Index < 0 ? std::string() : ValueFromIndex(Index);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
    const int Index = IndexOfName(Name);
    if (Value.empty()) {
        if (Index >= 0) Delete(Index);
    } else if (Index >= 0) {
        // In a sorted TStringList this Put raises: an existing value cannot be replaced there,
        // though entries can be added and deleted.
        Put(Index, Name + FNameValueSeparator + Value);
    } else {
        Add(Name + FNameValueSeparator + Value);
    }
}

std::string TStrings::ValueFromIndex(int Index) const {
    const std::string S = Get(Index);
    const size_t P = S.find(FNameValueSeparator);
    return P == std::string::npos ? std::string() : S.substr(P + 1);
}

void TStrings::SetValueFromIndex(int Index, const std::string& Value) {
    if (Value.empty()) {
        Delete(Index);
        return;
    }
    const std::string S = Get(Index);
    const size_t P = S.find(FNameValueSeparator);
    // An entry without separator is taken whole as the name: "path" given the value "x" becomes
    // "path=x".
    const std::string Name = P == std::string::npos ? S : S.substr(0, P);
    Put(Index, Name + FNameValueSeparator + Value);
}

std::string TStrings::JoinDelimited(char Delim, char Quote) const {
    std::string Result;
    const int N = Count();
    for (int I = 0; I < N; ++I) {
        if (I > 0) Result += Delim;
        const std::string S = Get(I);
        // The cast keeps bytes from 0x80 up, as in UTF-8, from counting as negative and so as
        // blanks. An empty string is quoted so that a list holding just one differs from an empty
        // list.
        const bool Quoted = S.empty() || std::any_of(S.begin(), S.end(), [&](char C) {
                                return static_cast<unsigned char>(C) <= ' ' || C == Delim || C == Quote;
                            });
        if (!Quoted) {
            Result += S;
            continue;
        }
        Result += Quote;
        for (char C : S) {
            // With comma and double quote, the strings a b and x"y come out as "a b","x""y".
            if (C == Quote) Result += Quote;
            Result += C;
        }
        Result += Quote;
    }
    return Result;
}

void TStrings::SplitDelimited(std::string_view Value, char Delim, char Quote) {
    const auto IsBlank = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
    size_t P = 0;
    const auto SkipBlanks = [&] {
        while (P < Value.size() && IsBlank(Value[P]))
            ++P;
    };
    BeginUpdate();
    try {
        Clear();
        SkipBlanks();
        while (P < Value.size()) {
            std::string Item;
            if (Value[P] == Quote) {
                ++P;
                while (P < Value.size()) {
                    if (Value[P] == Quote) {
                        // Two quotes in a row stand for one in the text; a single one closes it.
                        // Without a closing quote the item runs to the end of Value.
                        if (P + 1 < Value.size() && Value[P + 1] == Quote) {
                            Item += Quote;
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    Item += Value[P++];
                }
            }
            // Unquoted text (or text right after a closing quote) runs to a delimiter or blank.
            while (P < Value.size() && Value[P] != Delim && !IsBlank(Value[P]))
                Item += Value[P++];
            // Added even when empty, so that a,,b gives three strings, the middle one empty.
            Add(Item);
            SkipBlanks();
            if (P < Value.size() && Value[P] == Delim) {
                ++P;
                SkipBlanks();
                // The loop ends with Value and would miss the empty string after a last delimiter:
                // "a," gives "a" and an empty string.
                if (P == Value.size()) Add(std::string());
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStrings::DelimitedText() const {
    return JoinDelimited(FDelimiter, FQuoteChar);
}

void TStrings::SetDelimitedText(std::string_view Value) {
    SplitDelimited(Value, FDelimiter, FQuoteChar);
}

std::string TStrings::CommaText() const {
    return JoinDelimited(',', '"');
}

void TStrings::SetCommaText(std::string_view Value) {
    SplitDelimited(Value, ',', '"');
}

std::string TStrings::Text() const {
    std::string Result;
    const int N = Count();
    for (int I = 0; I < N; ++I) {
        Result += Get(I);
        Result += "\r\n";
    }
    return Result;
}

void TStrings::SetText(std::string_view Value) {
    BeginUpdate();
    try {
        Clear();
        size_t P = 0;
        while (P < Value.size()) {
            size_t End = Value.find_first_of("\r\n", P);
            if (End == std::string_view::npos) End = Value.size();
            Add(std::string(Value.substr(P, End - P)));
            P = End;
            // Taking an optional CR and then an optional LF makes CR LF one line end, while LF LF
            // still gives an empty line between. A line end that closes Value adds no further
            // string.
            if (P < Value.size() && Value[P] == '\r') ++P;
            if (P < Value.size() && Value[P] == '\n') ++P;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::BeginUpdate() {
    // The count is raised before the call, so changes made while SetUpdateState(true) runs are
    // already held back.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // The count is back at 0 before the call, so a change made by an OnChange handler raises
    // events of its own. A surplus EndUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::AddStrings(const TStrings& Strings) {
    BeginUpdate();
    try {
        // Counted once, so that a list added to itself does not keep growing ahead of I.
        const int N = Strings.Count();
        for (int I = 0; I < N; ++I)
            AddObject(Strings.Get(I), Strings.GetObject(I));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(const TStrings& Source) {
    // Clear below would empty Source as well if it were this same list.
    if (&Source == this) return;
    BeginUpdate();
    try {
        FDelimiter = Source.FDelimiter;
        FQuoteChar = Source.FQuoteChar;
        FNameValueSeparator = Source.FNameValueSeparator;
        Clear();
        AddStrings(Source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::LoadFromFile(const std::string& FileName) {
    TFileStream Stream(FileName);
    // Checked before the contents are read into memory; the shift by 20 turns bytes into MB for
    // the message.
    if (Stream.Size() > MaxTextFileBytes)
        throw EFOpenError(Format(SFOpenError, {FileName, Format("It is larger than %d MB.",
                                                                {static_cast<int>(MaxTextFileBytes >> 20)})}));
    LoadFromStream(Stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
    AtomicWriteFile(FileName, Text());
}

void TStrings::LoadFromStream(TStream& Stream) {
    // Takes what lies from the current position on; a position past the end gives an empty text.
    // The data is complete before SetText clears the list, so a read that raises leaves the old
    // strings.
    const int64_t N = std::max<int64_t>(Stream.Size() - Stream.Position(), 0);
    std::string Data(static_cast<size_t>(N), '\0');
    Stream.ReadBuffer(Data.data(), N);
    SetText(Data);
}

void TStrings::SaveToStream(TStream& Stream) const {
    const std::string S = Text();
    Stream.WriteBuffer(S.data(), static_cast<int64_t>(S.size()));
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
    return CompareText(S1, S2);
}

// --- TStringList ---

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EStringListError(Format(SListIndexError, {Index}));
}

void TStringList::CheckUnsorted() const {
    if (FSorted) throw EStringListError(SSortedListError);
}

std::string TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[Index].FString;
}

void TStringList::Put(int Index, const std::string& S) {
    // Both checks come before Changing, so a refused call fires no event.
    CheckUnsorted();
    CheckIndex(Index);
    Changing();
    FList[Index].FString = S;
    Changed();
}

void* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[Index].FObject;
}

void TStringList::PutObject(int Index, void* AObject) {
    // Sorted is not checked, as objects play no part in the order.
    CheckIndex(Index);
    Changing();
    FList[Index].FObject = AObject;
    Changed();
}

void TStringList::Insert(int Index, const std::string& S) {
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const std::string& S, void* AObject) {
    CheckUnsorted();
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) throw EStringListError(Format(SListIndexError, {Index}));
    InsertItem(Index, S, AObject);
}

// Keeps no order itself: InsertObject has refused a sorted list by now, and AddObject passes the
// place Find gave.
void TStringList::InsertItem(int Index, const std::string& S, void* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

int TStringList::Add(const std::string& S) {
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const std::string& S, void* AObject) {
    int Index = Count();
    // In an unsorted list Index stays at Count and FDuplicates has no effect. In a sorted one Find
    // sets Index even when it returns false, to the place that keeps the order; under dupAccept
    // the new string lands before its equals.
    if (FSorted && Find(S, Index)) {
        if (FDuplicates == dupIgnore) return Index;
        if (FDuplicates == dupError) throw EStringListError(SDuplicateString);
    }
    InsertItem(Index, S, AObject);
    return Index;
}

int TStringList::IndexOf(const std::string& S) const {
    // Both ways give the first match, but Find takes about log2(Count) comparisons instead of up
    // to Count.
    if (!FSorted) return TStrings::IndexOf(S);
    int Index;
    return Find(S, Index) ? Index : -1;
}

void TStringList::Move(int CurIndex, int NewIndex) {
    CheckUnsorted();
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Changing();
    // The item moves whole, so string and object stay together under one pair of events. As in
    // TStrings::Move, NewIndex is the final place.
    TStringItem Item = std::move(FList[CurIndex]);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, std::move(Item));
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckUnsorted();
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[Index1], FList[Index2]);
    Changed();
}

bool TStringList::Find(const std::string& S, int& Index) const {
    // The first position whose string is not less than S.
    int Lo = 0, Hi = Count();
    // Strings before Lo are less than S, those from Hi on are not. Looking for d in a, c, e: Mid 1
    // is less, so Lo becomes 2; Mid 2 is not, so Hi becomes 2; the result is false with Index 2.
    while (Lo < Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        if (CompareStrings(FList[Mid].FString, S) < 0)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    Index = Lo;
    return Lo < Count() && CompareStrings(FList[Lo].FString, S) == 0;
}

void TStringList::Sort() {
    CustomSort([](TStringList& List, int Index1, int Index2) {
        return List.CompareStrings(List.FList[Index1].FString, List.FList[Index2].FString);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    if (Count() < 2) return;
    // Sort an order of indexes while the list itself stays as it is, so that Compare sees
    // the items at the indexes it is given.
    std::vector<int> Order(FList.size());
    std::iota(Order.begin(), Order.end(), 0);
    // If Compare raises, just Order is lost: no event has fired and the list is as before.
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Compare(*this, A, B) < 0; });
    Changing();
    std::vector<TStringItem> Sorted;
    Sorted.reserve(FList.size());
    // Order holds old indexes in their new sequence: C, A, B gives 1, 2, 0, so the old item 1
    // comes first.
    for (int I : Order)
        Sorted.push_back(std::move(FList[I]));
    FList.swap(Sorted);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // The order must be in place before FSorted lets Find rely on it. Handlers called by Sort
    // still see Sorted as false. Switching it off leaves the strings where they are.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    // The old order may not fit the new comparison: B, a is in order byte by byte, but a, B is
    // when case is ignored. Unless sorted again, Find could miss strings that are there.
    if (FSorted) Sort();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
    return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

void TStringList::SetUpdateState(bool Updating) {
    // Called for the outermost pair alone, and without regard to whether anything changed, so an
    // empty update fires both events too.
    const TNotifyEvent& Event = Updating ? OnChanging : OnChange;
    if (Event) Event(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
