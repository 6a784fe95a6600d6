/*
 * Keeps an INI file in memory as its plain text lines and answers requests by scanning those lines
 * anew, so no index has to be kept in step with edits. The typed reads and writes convert to and
 * from text and go through the virtual ReadString and WriteString. Edits change the lines in place
 * and set Modified; UpdateFile writes the lines out and clears it. The TIniFile destructor saves
 * when Modified is still set, so TMemIniFile clears the flag in its own destructor, which runs
 * first.
 */
#include "rtl/IniFiles.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <charconv>
#include <cmath>

// --- TCustomIniFile ---

bool TCustomIniFile::SectionExists(const std::string& Section) const {
    TStringList Keys;
    ReadSection(Section, Keys);
    // A section that has a header but no key lines counts as absent here.
    return Keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
    TStringList Keys;
    ReadSection(Section, Keys);
    return Keys.IndexOf(Ident) >= 0;
}

int32_t TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                    int32_t Default) const {
    int32_t Value;
    // A missing key reads as an empty string, which is no number, so it ends in Default just as
    // malformed text does.
    return TryStrToInt(Trim(ReadString(Section, Ident, {})), Value) ? Value : Default;
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
    // Default travels through ReadInteger as 1 or 0, so a value that is a word, such as "yes",
    // gives Default and not true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) const {
    static const TFormatSettings Invariant;
    double Value;
    const std::string S = Trim(ReadString(Section, Ident, {}));
    // Infinities and NaN are turned down even if they parse, so callers get a finite number or
    // their own Default.
    return !S.empty() && TryStrToFloat(S, Value, Invariant) && std::isfinite(Value) ? Value : Default;
}

void TCustomIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no check. to_chars ignores the locale: the decimal point is "."
    // whatever the user's settings.
    char Buf[64];
    const auto Result = std::to_chars(Buf, Buf + sizeof Buf, Value);
    WriteString(Section, Ident, std::string(Buf, Result.ptr));
}

// --- TIniFile ---

// The file's lines as they are, with the positions of sections and keys found on demand.
struct TIniFileData {
    TStringList Lines;
    bool Modified = false;

    static bool IsHeader(std::string_view Line, std::string* Name) {
        const std::string T = Trim(Line);
        if (T.size() < 2 || T.front() != '[') return false;
        // The first "]" ends the name and whatever follows is ignored: "[ Main ] x" is the header
        // of "Main".
        const size_t Close = T.find(']');
        if (Close == std::string::npos) return false;
        if (Name) *Name = Trim(std::string_view(T).substr(1, Close - 1));
        return true;
    }

    // A "key=value" line (not a comment); sets the trimmed key and value.
    static bool IsKey(std::string_view Line, std::string& Key, std::string* Value) {
        const std::string T = TrimLeft(Line);
        // A line starting with "[" is no key even when it lacks the "]" that would make it a
        // header.
        if (T.empty() || T.front() == ';' || T.front() == '#' || T.front() == '[') return false;
        // Split at the first "=", so a value may contain more of them: "a = b=c" gives key "a" and
        // value "b=c".
        const size_t Eq = T.find('=');
        if (Eq == std::string::npos) return false;
        Key = Trim(std::string_view(T).substr(0, Eq));
        if (Value) *Value = Trim(std::string_view(T).substr(Eq + 1));
        return true;
    }

    // Index of the first header line of Section, or -1.
    int FindSection(const std::string& Section) const {
        std::string Name;
        for (int I = 0; I < Lines.Count(); ++I)
            if (IsHeader(Lines.Get(I), &Name) && SameText(Name, Section)) return I;
        return -1;
    }

    // One past the last line of the section whose header is at Header.
    int SectionEnd(int Header) const {
        int I = Header + 1;
        while (I < Lines.Count() && !IsHeader(Lines.Get(I), nullptr))
            ++I;
        return I;
    }

    // Index of the line of Ident in Section, or -1; Value receives its value.
    int FindKey(const std::string& Section, const std::string& Ident, std::string* Value) const {
        // Only the first section of that name is searched, and the first matching key in it wins.
        // Value is overwritten by each key line passed on the way, so after -1 it may hold another
        // key's value; callers must test the index first.
        const int Header = FindSection(Section);
        if (Header < 0) return -1;
        const int End = SectionEnd(Header);
        std::string Key;
        for (int I = Header + 1; I < End; ++I)
            if (IsKey(Lines.Get(I), Key, Value) && SameText(Key, Ident)) return I;
        return -1;
    }

    // Calls Action with the key and value of every key line of Section, in file order.
    void ForEachKey(const std::string& Section,
                    const std::function<void(const std::string&, const std::string&)>& Action) const {
        const int Header = FindSection(Section);
        if (Header < 0) return;
        // The end is computed once, so Action must not add or delete lines.
        const int End = SectionEnd(Header);
        std::string Key, Value;
        for (int I = Header + 1; I < End; ++I)
            if (IsKey(Lines.Get(I), Key, &Value)) Action(Key, Value);
    }
};

namespace IniFilesImpl {

// A line break inside a name or value would change the structure of the file; it is
// written as a blank.
std::string OneLine(std::string_view S) {
    std::string Result(S);
    for (char& C : Result)
        if (C == '\r' || C == '\n') C = ' ';
    return Result;
}

} // namespace IniFilesImpl

TIniFile::TIniFile(const std::string& AFileName)
    : TCustomIniFile(AFileName), FData(std::make_unique<TIniFileData>()) {
    LoadData();
}

TIniFile::~TIniFile() {
    // Without changes the file is left untouched, and one that did not exist is not created.
    if (!FData->Modified) return;
    try {
        UpdateFile();
    } catch (...) {
        // A destructor cannot report; UpdateFile is the way to learn about write failures.
    }
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
    std::string Value;
    return FData->FindKey(Section, Ident, &Value) >= 0 ? Value : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    TStringList& Lines = FData->Lines;
    FData->Modified = true;
    const int KeyLine = FData->FindKey(Section, Ident, nullptr);
    if (KeyLine >= 0) {
        // The key keeps the spelling it has in the file.
        std::string Key;
        // Only the key's spelling survives; indentation and blanks around "=" do not: "  Size = 3"
        // set to 5 becomes "Size=5".
        TIniFileData::IsKey(Lines.Get(KeyLine), Key, nullptr);
        Lines.Put(KeyLine, Key + "=" + IniFilesImpl::OneLine(Value));
        return;
    }
    const std::string Line = IniFilesImpl::OneLine(Ident) + "=" + IniFilesImpl::OneLine(Value);
    const int Header = FData->FindSection(Section);
    if (Header < 0) {
        // A blank line sets the new section apart, unless the store is empty or already ends in
        // one.
        if (Lines.Count() > 0 && !Trim(Lines.Get(Lines.Count() - 1)).empty()) Lines.Add({});
        Lines.Add("[" + IniFilesImpl::OneLine(Section) + "]");
        Lines.Add(Line);
        return;
    }
    // After the section's last non-blank line, so that blank lines before the next section stay.
    int Pos = FData->SectionEnd(Header);
    // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, Pos goes from
    // 8 to 7 and the new key lands right after the last one. The bound keeps it below the header
    // when the section holds only blank lines.
    while (Pos > Header + 1 && Trim(Lines.Get(Pos - 1)).empty())
        --Pos;
    Lines.Insert(Pos, Line);
}

void TIniFile::ReadSection(const std::string& Section, TStrings& Strings) const {
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        FData->ForEachKey(Section, [&](const std::string& Key, const std::string&) { Strings.Add(Key); });
    } catch (...) {
        // EndUpdate must match BeginUpdate on the failing path too, or Strings would be left in
        // its updating state.
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TIniFile::ReadSections(TStrings& Strings) const {
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        std::string Name;
        // A header counts only where FindSection finds it first, so a repeated section is listed
        // once, in its first spelling.
        for (int I = 0; I < FData->Lines.Count(); ++I)
            if (TIniFileData::IsHeader(FData->Lines.Get(I), &Name) && FData->FindSection(Name) == I)
                Strings.Add(Name);
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings& Strings) const {
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        FData->ForEachKey(Section, [&](const std::string& Key, const std::string& Value) {
            Strings.Add(Key + "=" + Value);
        });
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TIniFile::EraseSection(const std::string& Section) {
    // Repeats until no section of that name is left, since a file may hold several. Comments and
    // blank lines up to the next header go too.
    for (int Header = FData->FindSection(Section); Header >= 0; Header = FData->FindSection(Section)) {
        const int End = FData->SectionEnd(Header);
        // Backwards, so that a deletion does not shift the lines still to be deleted.
        for (int I = End - 1; I >= Header; --I)
            FData->Lines.Delete(I);
        FData->Modified = true;
    }
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    const int KeyLine = FData->FindKey(Section, Ident, nullptr);
    if (KeyLine < 0) return;
    FData->Lines.Delete(KeyLine);
    FData->Modified = true;
}

void TIniFile::UpdateFile() {
    FData->Lines.SaveToFile(FileName());
    // Reached only when saving succeeded; after an exception the changes still count as unwritten.
    FData->Modified = false;
}

void TIniFile::ClearData() {
    FData->Lines.Clear();
    // Emptying is a change like any other: a plain TIniFile would write the empty store when
    // destroyed.
    FData->Modified = true;
}

void TIniFile::LoadData() {
    FData->Lines.Clear();
    if (FileExists(FileName())) FData->Lines.LoadFromFile(FileName());
    FData->Modified = false;
}

// The edited lines stay in memory and readable; a later write sets the flag again.
void TIniFile::DiscardChanges() { FData->Modified = false; }

// --- TMemIniFile ---

TMemIniFile::~TMemIniFile() { DiscardChanges(); }

void TMemIniFile::Clear() { ClearData(); }

void TMemIniFile::Rename(const std::string& AFileName, bool Reload) {
    // The name must change before LoadData, which reads from FileName(). Without Reload the lines
    // in memory stay, and the next UpdateFile writes them under the new name.
    SetFileName(AFileName);
    if (Reload) LoadData();
}
