// Printing into a PDF file in place of a printer: with no printer installed the user is asked
// whether to print into a file and which; the file is written under a hidden temporary name
// beside it and put in its place only when the document is finished.
#pragma once

#include "rtl/FileUtils.h"

#include <optional>
#include <string>

// With no printer installed: asks (captioned Caption) whether to print into a PDF file instead
// and then for the file, proposing Suggested: the file chosen and what it led to when the save
// dialog asked (TAskedFile). An empty Name when the user declined either question.
TAskedFile OfferPdfFile(const std::string& Caption, const std::string& Suggested);

// The PDF file Target printed into: Begin makes a hidden temporary file beside Target (raising
// EPrinter with the system's reason when it cannot, by name and kind when Target is not a file
// the program writes: TWriteTarget, rtl/FileUtils.h, and "<Target> changed after you were asked.
// Nothing was written there." when Target no longer leads where it led when the user was asked),
// which File() names and the job writes; Commit puts the finished file in Target's place, once it
// is a whole document: the print engine does not tell of a write that failed, so a document a
// full disk cut short is refused there ("the file <Target> cannot be written: the disk is full").
// What is not committed is removed. An empty Target means printing on a printer: then nothing is
// done.
class TPdfTarget {
public:
    explicit TPdfTarget(TAskedFile Target);
    ~TPdfTarget();
    TPdfTarget(const TPdfTarget&) = delete;
    TPdfTarget& operator=(const TPdfTarget&) = delete;
    void Begin();
    // The temporary file, by a path through Target's folder as Begin opened it.
    const std::string& File() const { return FFile; }
    // Replaces an existing Target in one step, as every file the user named is written
    // (TWriteTarget::Commit): one the user may not write, and what has become anything but the
    // file that was there, or nothing, meanwhile, are refused ("<Target> changed after you were
    // asked. Nothing was written there."); the new file takes the owner and mode of the one it
    // replaces, or the user's default for a new file.
    void Commit();

private:
    [[noreturn]] void Fail() const;
    const TAskedFile FAsked;
    std::optional<TWriteTarget> FTarget;
    // The temporary's name in Target's folder, and the path the job writes it by.
    std::string FTemp, FFile;
    // Holds the temporary's name in the process's record while it may be there.
    std::optional<TTemporaryNote> FNote;
};
