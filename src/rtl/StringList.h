// TStrings, the abstract list of strings each with an associated object pointer, and
// TStringList, its stored form with sorting, duplicates control and change events.
#pragma once

#include "rtl/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TStream;

class TStrings : public TObject {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    const char* ClassName() const override { return "TStrings"; }

    // The storage a descendant provides.
    virtual int Count() const = 0;
    virtual std::string Get(int Index) const = 0;
    virtual void Put(int Index, const std::string& S);
    virtual void* GetObject(int Index) const;
    virtual void PutObject(int Index, void* AObject);
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void InsertObject(int Index, const std::string& S, void* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    // Appends (or, in a sorted list, inserts in order); returns the index.
    virtual int Add(const std::string& S);
    virtual int AddObject(const std::string& S, void* AObject);
    // Index of the first string equal to S (compared as the list compares), or -1.
    virtual int IndexOf(const std::string& S) const;
    // Index of the first "name=value" entry whose name is Name, or -1.
    int IndexOfName(const std::string& Name) const;
    int IndexOfObject(const void* AObject) const;
    virtual void Move(int CurIndex, int NewIndex);
    virtual void Exchange(int Index1, int Index2);

    std::string Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const std::string& S) { Put(Index, S); }
    std::string operator[](int Index) const { return Get(Index); }
    void* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, void* AObject) { PutObject(Index, AObject); }

    // "name=value" entries (the separator is NameValueSeparator, "=" by default).
    // Names is empty for an entry without separator.
    std::string Names(int Index) const;
    std::string Values(const std::string& Name) const;
    // Sets the value of Name; an empty Value deletes the entry, a new Name is added.
    void SetValues(const std::string& Name, const std::string& Value);
    std::string ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const std::string& Value);
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

    // The strings separated by Delimiter; a string that is empty or holds a blank, a control
    // character, the delimiter or the quote character is quoted with QuoteChar (quotes inside
    // doubled). Setting splits at delimiters and at blanks outside quotes.
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view Value);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }
    // DelimitedText with "," and '"'.
    std::string CommaText() const;
    void SetCommaText(std::string_view Value);

    // Every string followed by CR LF. Setting splits at LF, CR LF or CR; a last line without
    // line end counts when it is not empty.
    std::string Text() const;
    virtual void SetText(std::string_view Value);

    // Brackets a series of changes: change events are held back until the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void AddStrings(const TStrings& Strings);
    // Replaces the contents (strings and objects) and the delimiter settings with Source's.
    virtual void Assign(const TStrings& Source);

    // Text is read and written as is; a file missing, not a file (TFileStream) or larger than
    // MaxTextFileBytes raises EFOpenError. SaveToFile replaces the file atomically.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;

    // The comparison the list uses: CompareText in TStrings.
    virtual int CompareStrings(const std::string& S1, const std::string& S2) const;

protected:
    // Called with true when the outermost BeginUpdate starts and false when it ends.
    virtual void SetUpdateState(bool Updating);

private:
    std::string JoinDelimited(char Delim, char Quote) const;
    void SplitDelimited(std::string_view Value, char Delim, char Quote);
    int FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
    char FNameValueSeparator = '=';
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the items at Index1 and Index2 of List: negative, 0 or positive.
using TStringListSortCompare = std::function<int(TStringList& List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    const char* ClassName() const override { return "TStringList"; }

    int Count() const override { return static_cast<int>(FList.size()); }
    std::string Get(int Index) const override;
    // Raises EStringListError ("Operation not allowed on sorted string list") when Sorted.
    void Put(int Index, const std::string& S) override;
    void* GetObject(int Index) const override;
    void PutObject(int Index, void* AObject) override;
    // Insert/InsertObject raise EStringListError when Sorted.
    void Insert(int Index, const std::string& S) override;
    void InsertObject(int Index, const std::string& S, void* AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    // In a sorted list: a duplicate is dropped (dupIgnore, returns the existing index),
    // inserted (dupAccept) or refused with EStringListError (dupError).
    int Add(const std::string& S) override;
    int AddObject(const std::string& S, void* AObject) override;
    int IndexOf(const std::string& S) const override;
    // Move and Exchange raise EStringListError when Sorted.
    void Move(int CurIndex, int NewIndex) override;
    void Exchange(int Index1, int Index2) override;

    // Binary search in a sorted list: true when found; Index is the first match or the
    // position where S would be inserted.
    bool Find(const std::string& S, int& Index) const;
    // Sort keeps the order of equal strings.
    void Sort();
    void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    // false by default: strings compare as CompareText; true: byte by byte.
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    int CompareStrings(const std::string& S1, const std::string& S2) const override;

    // OnChanging fires before a change and OnChange after it; inside BeginUpdate/EndUpdate
    // they fire once, OnChanging at the outermost BeginUpdate and OnChange at its EndUpdate.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct TStringItem {
        std::string FString;
        void* FObject;
    };
    void CheckIndex(int Index) const;
    void CheckUnsorted() const;
    void InsertItem(int Index, const std::string& S, void* AObject);
    std::vector<TStringItem> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};
