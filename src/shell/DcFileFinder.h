// The resumable file finder: walks a folder tree one hit at a time. Each Next resumes the walk
// where the previous call stopped and returns at the next file or folder that passes the
// filters; the caller can inspect the hit, skip the rest of a folder (PopFolder) and go on.
//
// Linux behaviour: the walk lists folders with readdir and never follows a symbolic link to a
// folder (the link is an entry of its own); a folder that cannot be listed counts as empty; a
// folder that is one of the folders being walked (a bind-mount loop) is not entered again; a
// walk of the root "/" (also given as "\") leaves out /proc, /sys, /dev and /run.
//
// Attributes on Linux: faSymLink for symbolic links, faDirectory for folders (and links to folders), faHidden
// for names starting with ".", faArchive for regular files, faSysFile for devices, pipes and sockets,
// faReadOnly when no write permission bit is set, faCompressed for files the file system
// compresses. The last two need a stat of the entry, made only when a filter tests them.
#pragma once

#include "shell/DcAnsiStringCardinalVector.h"
#include "shell/DcAnsiStringVector.h"
#include "ui/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The attribute bits of TDcFindData.
namespace DcFileFinder {
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faSymLink = 0x400; // a symbolic link (with faDirectory when it names a folder)
inline constexpr int faCompressed = 0x800;
} // namespace DcFileFinder

enum TDcAttributeFilter : uint8_t {
    afIgnore = 0,  // the attribute is not tested
    afInclude = 1, // the entry must have the attribute
    afExclude = 2, // the entry must not have it
};

using TDcFileFinderProgress = std::function<void(TObject* Sender)>;

// The entry examined last.
struct TDcFindData {
    int Attributes = 0; // fa* bits (the stat-based ones only once AttributesComplete is set)
    bool AttributesComplete = false;
    std::string FileName;
};

class TDcCustomFileFinder : public TComponent {
public:
    static constexpr uint32_t InvalidHandle = 0xFFFFFFFFu;

    explicit TDcCustomFileFinder(TComponent* AOwner);
    ~TDcCustomFileFinder() override;
    const char* ClassName() const override { return "TDcCustomFileFinder"; }

    // Resumes the walk; true with CurrentPath set at the next hit, false when the walk is
    // exhausted (the next call starts it again).
    bool Next();
    // Closes the open search; continues in the innermost suspended folder (true) or, with
    // none, leaves the finder idle (false).
    bool PopFolder();
    // Closes every search and empties the folder stack. Safe at any time between calls of
    // Next, from any thread, as long as the calls are serialised.
    void CloseAll();
    // The name (without folder) of the entry examined last.
    std::string GetFileName() const { return FFindData.FileName; }

    const std::string& SearchFolder() const { return FSearchFolder; }
    // Abandons the walk; stores Value with a trailing "/" unless it is empty. "\" stands for
    // the root "/".
    void SetSearchFolder(const std::string& Value);
    bool Recurse() const { return FRecurse; }
    void SetRecurse(bool Value) { FRecurse = Value; }
    bool FileFilter() const { return FFileFilter; }
    void SetFileFilter(bool Value) { FFileFilter = Value; }
    bool FolderFilter() const { return FFolderFilter; }
    void SetFolderFilter(bool Value) { FFolderFilter = Value; }
    // After a hit: the file's path, or the folder's path with a trailing "/".
    const std::string& CurrentPath() const { return FCurrentPath; }
    uint32_t FindHandle() const { return FFindHandle; }
    const TDcAnsiStringCardinalVector& FolderStack() const { return *FFolderStack; }

    TDcFileFinderProgress OnProgress;

protected:
    // Tests the entry described by FindData and CurrentPath.
    virtual bool Accept() = 0;
    const TDcFindData& FindData() const { return FFindData; }
    // The attributes of the entry examined last, with the stat-based ones when WithStat.
    int EntryAttributes(bool WithStat);

private:
    struct TSearches;

    // Opens the listing of SearchFolder (inside the parent's listing after a reported folder).
    bool StartSearch();
    // Opens Path (relative to the folder AtFd) and reads its first entry into FindData;
    // InvalidHandle when it cannot be listed, is empty or is a folder already being walked.
    uint32_t OpenSearch(int AtFd, const std::string& Path, bool SubFolder);
    bool FetchNext();
    bool ReadEntry(uint32_t Handle);
    void CloseHandle(uint32_t Handle);

    uint32_t FFindHandle = InvalidHandle;
    TDcFindData FFindData;
    uint32_t FEntryHandle = InvalidHandle; // the listing FindData came from
    std::string FSearchFolder;
    bool FRecurse = false;
    std::unique_ptr<TDcAnsiStringCardinalVector> FFolderStack;
    bool FFileFilter = true;
    bool FFolderFilter = false;
    std::string FCurrentPath;
    std::unique_ptr<TSearches> FSearches;
};

class TDcCustomAttributeFileFinder : public TDcCustomFileFinder {
public:
    using TDcCustomFileFinder::TDcCustomFileFinder;
    const char* ClassName() const override { return "TDcCustomAttributeFileFinder"; }

    TDcAttributeFilter ArchiveFilter() const { return FArchiveFilter; }
    TDcAttributeFilter CompressedFilter() const { return FCompressedFilter; }
    TDcAttributeFilter HiddenFilter() const { return FHiddenFilter; }
    TDcAttributeFilter ReadOnlyFilter() const { return FReadOnlyFilter; }
    TDcAttributeFilter SystemFilter() const { return FSystemFilter; }
    void SetArchiveFilter(TDcAttributeFilter Value) { FArchiveFilter = Value; }
    void SetCompressedFilter(TDcAttributeFilter Value) { FCompressedFilter = Value; }
    void SetHiddenFilter(TDcAttributeFilter Value) { FHiddenFilter = Value; }
    void SetReadOnlyFilter(TDcAttributeFilter Value) { FReadOnlyFilter = Value; }
    void SetSystemFilter(TDcAttributeFilter Value) { FSystemFilter = Value; }

protected:
    // Archive, compressed, hidden, read-only, system: each afInclude refuses an entry without
    // the attribute, each afExclude one with it.
    bool Accept() override;

private:
    TDcAttributeFilter FArchiveFilter = afIgnore;
    TDcAttributeFilter FCompressedFilter = afIgnore;
    TDcAttributeFilter FHiddenFilter = afIgnore;
    TDcAttributeFilter FReadOnlyFilter = afIgnore;
    TDcAttributeFilter FSystemFilter = afIgnore;
};

class TDcWildFileFinder : public TDcCustomAttributeFileFinder {
public:
    explicit TDcWildFileFinder(TComponent* AOwner);
    ~TDcWildFileFinder() override;
    const char* ClassName() const override { return "TDcWildFileFinder"; }

    // Patterns matched against the whole CurrentPath ("*.jpg" matches a JPEG file anywhere).
    TDcAnsiStringVector& IncludeFilters() const { return *FIncludeFilters; }
    TDcAnsiStringVector& ExcludeFilters() const { return *FExcludeFilters; }
    // Copy the items of Value into the finder's own list.
    void SetIncludeFilters(TDcAnsiStringVector* Value) { FIncludeFilters->AssignVector(Value); }
    void SetExcludeFilters(TDcAnsiStringVector* Value) { FExcludeFilters->AssignVector(Value); }
    char WildChar() const { return FWildChar; }
    void SetWildChar(char Value) { FWildChar = Value; }
    char MaskChar() const { return FMaskChar; }
    void SetMaskChar(char Value) { FMaskChar = Value; }

protected:
    // The attribute test, then: refused when an exclude pattern matches; accepted when the
    // include list is empty or one of its patterns matches.
    bool Accept() override;

private:
    bool AnyMatches(const TDcAnsiStringVector& Patterns) const;

    char FWildChar = '*';
    char FMaskChar = '?';
    std::unique_ptr<TDcAnsiStringVector> FExcludeFilters;
    std::unique_ptr<TDcAnsiStringVector> FIncludeFilters;
};
