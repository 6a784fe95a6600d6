// Printing into a PDF file writes it as every file the user names is written: a named pipe, a link
// to one, a folder and another user's link are refused by name and kind before anything is
// printed, and what is put in the file's place while the document prints stays there when the
// finished file would take its place.
#include "app/PrintPdfTarget.h"
#include "ui/MessageDialogs.h"
#include "ui/Printers.h"

#include <gtest/gtest.h>

#include "../support/ChildProcess.h"
#include "../support/ScratchFolder.h"


#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TPdfFolder : TScratchFolder {
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(Dir.path().toStdString()), {})); }
};

// The smallest document a PDF writer finishes: its end-of-file marker last.
const std::string WholePdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";

// Name as the user would have been asked about it now.
TAskedFile AskedNow(const std::string& Name) { return {Name, TWriteEnd(Name).Identity()}; }

TEST(PrintPdfTarget, APipeALinkToOneAFolderAndAnotherUsersLinkAreRefusedBeforePrinting) {
    TPdfFolder F;
    ASSERT_EQ(::mkfifo(F.Path("pipe").c_str(), 0600), 0);
    fs::create_directory(F.Path("folder"));
    fs::create_symlink(F.Path("pipe"), F.Path("link-pipe"));
    F.Put("mine", "mine");
    fs::create_directory(F.Path("sticky"));
    ::chmod(F.Path("sticky").c_str(), 01777);
    fs::create_symlink(F.Path("mine"), F.Path("sticky/theirs.pdf"));
    // Nobody's, where the test may give it away (as root).
    const bool Theirs = ::lchown(F.Path("sticky/theirs.pdf").c_str(), 65534, 65534) == 0;
    const struct {
        const char* Name;
        std::string Refusal;
        bool Needed;
    } Cases[] = {
        {"pipe", F.Path("pipe") + " is a named pipe, not a file", true},
        {"link-pipe", F.Path("link-pipe") + " is a link to a named pipe, not a file", true},
        {"folder", F.Path("folder") + " is a folder, not a file", true},
        {"sticky/theirs.pdf", F.Path("sticky/theirs.pdf") + " is a link of another user's, not followed", Theirs},
    };
    const size_t Entries = F.Entries();
    for (const auto& Case : Cases) {
        if (!Case.Needed) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": lchown needs root\n";
            continue;
        }
        SCOPED_TRACE(Case.Name);
        TPdfTarget Target(AskedNow(F.Path(Case.Name)));
        try {
            Target.Begin();
            ADD_FAILURE() << "begun";
        } catch (const EPrinter& E) {
            EXPECT_EQ(E.Message(), Case.Refusal);
        }
        EXPECT_TRUE(Target.File().empty());
    }
    EXPECT_EQ(F.Entries(), Entries);
    EXPECT_TRUE(fs::is_fifo(F.Path("pipe")));
    EXPECT_TRUE(fs::is_empty(F.Path("folder")));
    EXPECT_EQ(F.Read("mine"), "mine");
}

// The name is looked at again as the finished file is to take its place: a pipe, a link or a folder
// put there while the document printed stays (a link's file too), and the finished file goes;
// with nothing put there the file is written.
TEST(PrintPdfTarget, WhatIsPutInTheFilesPlaceWhileItPrintsStays) {
    const struct {
        const char* Name;
        std::function<void(const std::string&, const std::string& Mine)> Put;
        const char* Kind;  // empty: the file is written
    } Cases[] = {
        {"a pipe", [](const std::string& P, const std::string&) { ::mkfifo(P.c_str(), 0600); }, "a named pipe"},
        {"a link", [](const std::string& P, const std::string& Mine) { fs::create_symlink(Mine, P); }, "a link"},
        {"a folder", [](const std::string& P, const std::string&) { fs::create_directory(P); }, "a folder"},
        {"nothing", [](const std::string&, const std::string&) {}, ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPdfFolder F;
        F.Put("mine", "mine");
        const std::string Pdf = F.Path("out.pdf");
        {
            TPdfTarget Target(AskedNow(Pdf));
            Target.Begin();
            ASSERT_FALSE(Target.File().empty());
            std::ofstream(Target.File()) << WholePdf;
            Case.Put(Pdf, F.Path("mine"));
            try {
                Target.Commit();
                EXPECT_EQ(std::string(Case.Kind), "") << "committed";
            } catch (const EPrinter& E) {
                EXPECT_EQ(E.Message(), Pdf + " is " + Case.Kind + ", not a file");
            }
        }
        EXPECT_EQ(F.Read("mine"), "mine");
        // The planted entry (or the new file) and "mine": the temporary went.
        EXPECT_EQ(F.Entries(), 2u);
        if (!*Case.Kind) { EXPECT_EQ(F.Read("out.pdf"), WholePdf); }
        else EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(Pdf)));
    }
}

// A document the writer did not finish (nothing written, or cut short where the file could grow no
// further, as on a full disk: a child writes it under a file size limit and goes on as a writer
// that does not look at its results would) is refused as the file not written, and the file that
// was there stays.
TEST(PrintPdfTarget, ADocumentCutShortReplacesNothing) {
    const struct {
        const char* Name;
        std::function<void(const std::string& File)> Write;
    } Cases[] = {
        {"nothing written", [](const std::string&) {}},
        {"cut short by the file size limit",
         [](const std::string& File) {
             const pid_t Child = ::fork();
             if (Child == 0) {
                 ::signal(SIGXFSZ, SIG_IGN);
                 const struct rlimit Limit {40, 40};
                 const int Fd = ::open(File.c_str(), O_WRONLY | O_TRUNC);
                 const bool Cut = ::setrlimit(RLIMIT_FSIZE, &Limit) == 0 && Fd >= 0 &&
                                  ::write(Fd, WholePdf.data(), WholePdf.size()) < static_cast<ssize_t>(WholePdf.size());
                 ::_exit(Cut ? 0 : 1);
             }
             ASSERT_TRUE(ChildProcess::Wait(Child).Succeeded());
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPdfFolder F;
        F.Put("out.pdf", "old");
        const std::string Pdf = F.Path("out.pdf");
        {
            TPdfTarget Target(AskedNow(Pdf));
            Target.Begin();
            Case.Write(Target.File());
            try {
                Target.Commit();
                ADD_FAILURE() << "committed";
            } catch (const EPrinter& E) {
                EXPECT_EQ(E.Message(), "the file " + Pdf + " cannot be written: the document was not written to its end");
            }
        }
        EXPECT_EQ(F.Read("out.pdf"), "old");
        EXPECT_EQ(F.Entries(), 1u);
    }
}

// The file printed into is the one the save dialog asked about: a file put in its place after the
// user chose it (and agreed to replace what was there), or where nothing was, is refused before
// anything is printed and stays as it is.
TEST(PrintPdfTarget, AFileSwappedInAfterTheDialogsQuestionIsRefused) {
    for (const bool Existed : {true, false}) {
        SCOPED_TRACE(Existed ? "a file was there" : "nothing was there");
        TPdfFolder F;
        const std::string Pdf = F.Path("out.pdf");
        if (Existed) F.Put("out.pdf", "old");
        SetMessageBoxHook([&](const TMessageBoxRequest& R) {
            if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
            return R.Results.front();
        });
        const TAskedFile Chosen = OfferPdfFile("Print", F.Path("suggested.pdf"));
        SetMessageBoxHook(nullptr);
        ASSERT_EQ(Chosen.Name, Pdf);
        F.Put("theirs", "theirs");
        fs::rename(F.Path("theirs"), Pdf);
        const size_t Entries = F.Entries();
        TPdfTarget Target(Chosen);
        try {
            Target.Begin();
            ADD_FAILURE() << "begun";
        } catch (const EPrinter& E) {
            EXPECT_EQ(E.Message(), Pdf + " changed after you were asked. Nothing was written there.");
        }
        EXPECT_TRUE(Target.File().empty());
        EXPECT_EQ(F.Read("out.pdf"), "theirs");
        EXPECT_EQ(F.Entries(), Entries);
    }
}

// ... and a file put in its place while the document prints, or where nothing was, is refused when
// the finished file would take its place, in the same words; the finished file goes.
TEST(PrintPdfTarget, AFileSwappedInWhileItPrintsIsRefused) {
    for (const bool Existed : {true, false}) {
        SCOPED_TRACE(Existed ? "a file was there" : "nothing was there");
        TPdfFolder F;
        const std::string Pdf = F.Path("out.pdf");
        if (Existed) F.Put("out.pdf", "old");
        {
            TPdfTarget Target(AskedNow(Pdf));
            Target.Begin();
            std::ofstream(Target.File()) << WholePdf;
            F.Put("theirs", "theirs");
            fs::rename(F.Path("theirs"), Pdf);
            try {
                Target.Commit();
                ADD_FAILURE() << "committed";
            } catch (const EPrinter& E) {
                EXPECT_EQ(E.Message(), Pdf + " changed after you were asked. Nothing was written there.");
            }
        }
        EXPECT_EQ(F.Read("out.pdf"), "theirs");
        EXPECT_EQ(F.Entries(), 1u) << "the temporary was left";
    }
}

}  // namespace
