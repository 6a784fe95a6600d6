// The address book: adding with the duplicate test ignoring case, a name holding "|", an address
// holding two "@" and an address under a second name refused,
// lines split into name and address, a confirmed delete saved at once, a failed save told, and
// addresses handed to the e-mail window's To text.
#include "EMailSupport.h"

#include "collections/MailFiles.h"
#include "platform/win/Input.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

using namespace EMailTest;

namespace {

// Reads the rows in the order the list box shows them, so comparing the result checks order as
// well as content.
std::vector<std::string> Lines(TMailAddr1& B) {
    std::vector<std::string> L;
    for (int I = 0; I < B.ListBox1->Count(); ++I) L.push_back(B.ListBox1->Items()->Strings(I));
    return L;
}

// Fills both fields and calls the OK handler directly. Despite the name, this adds an entry only
// while no row of the list is selected; with a row selected, the same call changes that row.
void Add(TMailAddr1& B, const std::string& Name, const std::string& Address) {
    B.Text1->SetText(Name);
    B.Text2->SetText(Address);
    B.OKBtn1Click(nullptr);
}

}  // namespace

TEST(MailAddr, AddingKeepsOneEntryForEachAddressAndRefusesWhatCannotBeOne) {
    TEMailFixture T;
    TMailAddr1& B = *T.Book;
    B.Show();
    EXPECT_TRUE(Lines(B).empty());
    EXPECT_TRUE(T.Boxes.Texts.empty());
    // The rows run in order against one book, so After is the whole list so far and not just the
    // effect of one row. " BOB@x" is refused under the name Robert because the address matches
    // bob@x from an earlier row once case and the leading blank are disregarded.
    const struct {
        const char* Name;
        const char* Address;
        std::vector<std::string> After;
        const char* Told;  // "" nothing
    } Cases[] = {{"Ann", "ann.lee", {"Ann | ann.lee"}, ""},
                 {"ANN", "ANN.LEE", {"Ann | ann.lee"}, "already holds ANN | ANN.LEE"},
                 {"Bo|b", "bob@x", {"Ann | ann.lee"}, "\"|\""},
                 {"Bob", " ", {"Ann | ann.lee"}, "Enter the EMail Address"},
                 {"Bob", "bob@x", {"Ann | ann.lee", "Bob | bob@x"}, ""},
                 // A second entry typed over the first without clearing the fields.
                 {"BobCarol", "bob@xcarol@x", {"Ann | ann.lee", "Bob | bob@x"}, "\"bob@xcarol@x\" holds 2"},
                 {"Robert", " BOB@x", {"Ann | ann.lee", "Bob | bob@x"}, "holds bob@x under the name \"Bob\""},
                 {"Carol", "carol@x", {"Ann | ann.lee", "Bob | bob@x", "Carol | carol@x"}, ""}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Messages pile up across cases; without clearing, an earlier refusal could satisfy a
        // later row or fail one that expects silence.
        T.Boxes.Texts.clear();
        Add(B, C.Name, C.Address);
        EXPECT_EQ(Lines(B), C.After);
        if (*C.Told) { EXPECT_TRUE(T.Boxes.Contains(C.Told)); }
        else EXPECT_TRUE(T.Boxes.Texts.empty());
        // Compared after refused entries too: the file must match the list after every case,
        // without the window being closed first.
        EXPECT_EQ(ReadFile(MailAddrFileName()), MailListText(C.After));
    }
}

TEST(MailAddr, OKChangesTheSelectedEntryAndThenAddsAgain) {
    TEMailFixture T;
    // The book is written before Show, which is when the window is expected to list it.
    WriteFile(MailAddrFileName(), "Ann | ann@x\r\nBob | bob@x\r\n");
    TMailAddr1& B = *T.Book;
    B.Show();
    // The rows build on one another. "bob | ROBERT@x" typed over row 0 is refused since it equals
    // row 1 when case is ignored, while "ANN | ann@x" over row 0 is accepted: an entry does not
    // count as a duplicate of itself.
    const struct {
        const char* Name;
        int Select;  // the entry clicked first, -1 none
        const char* NewName;
        const char* NewAddress;
        std::vector<std::string> After;
        const char* Told;  // "" nothing
    } Cases[] = {{"a changed address", 1, "Bob", "robert@x", {"Ann | ann@x", "Bob | robert@x"}, ""},
                 {"then a new entry", -1, "Cy", "cy@x", {"Ann | ann@x", "Bob | robert@x", "Cy | cy@x"}, ""},
                 {"a change into another entry", 0, "bob", "ROBERT@x", {"Ann | ann@x", "Bob | robert@x", "Cy | cy@x"},
                  "already holds bob | ROBERT@x"},
                 {"a change of case only", 0, "ANN", "ann@x", {"ANN | ann@x", "Bob | robert@x", "Cy | cy@x"}, ""}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        T.Boxes.Texts.clear();
        if (C.Select >= 0) {
            B.ListBox1->SetItemIndex(C.Select);
            // The click handler puts the selected row into the fields; Add then overwrites both,
            // leaving the selection to decide which entry changes.
            B.ListBox1Click(nullptr);
        }
        Add(B, C.NewName, C.NewAddress);
        EXPECT_EQ(Lines(B), C.After);
        if (*C.Told) { EXPECT_TRUE(T.Boxes.Contains(C.Told)); }
        else EXPECT_TRUE(T.Boxes.Texts.empty());
        EXPECT_EQ(ReadFile(MailAddrFileName()), MailListText(C.After));
        // Drops the selection so that a following row with Select -1 adds an entry instead of
        // changing the one used before.
        B.ListBox1->SetItemIndex(-1);
    }
    // The sender of a message is a new entry whatever is selected.
    B.ListBox1->SetItemIndex(1);
    // Row 1 is still selected here. If that selection counted, OK would turn Bob's entry into
    // Di's; the expected list keeps Bob and has Di at the end.
    B.ShowNewEntry("Di", "di@x");
    B.OKBtn1Click(nullptr);
    EXPECT_EQ(Lines(B), (std::vector<std::string>{"ANN | ann@x", "Bob | robert@x", "Cy | cy@x", "Di | di@x"}));
}

TEST(MailAddr, ALineSplitsIntoNameAndAddressAtItsFirstBar) {
    const struct {
        const char* Line;
        const char* Name;
        const char* Address;
    } Cases[] = {{"Ann | ann.lee", "Ann", "ann.lee"},
                 {"Ann|ann@x", "Ann", "ann@x"},
                 {"A | b | c", "A", "b | c"},
                 {"no bar", "", "no bar"},
                 {" | x@y", "", "x@y"}};
    TEMailFixture T;
    WriteFile(MailAddrFileName(), "");
    for (const auto& C : Cases) {
        std::string Name, Address;
        // Blanks around the bar are dropped, so "Ann | ann.lee" and "Ann|ann.lee" split alike.
        // Later bars stay in the address: "A | b | c" gives "A" and "b | c". A line with no bar is
        // all address, with an empty name.
        SplitMailAddrLine(C.Line, Name, Address);
        EXPECT_EQ(Name, C.Name) << C.Line;
        EXPECT_EQ(Address, C.Address) << C.Line;
    }
    // Clicking a line fills the fields the same way.
    WriteFile(MailAddrFileName(), "A | b | c\r\n");
    T.Book->Show();
    T.Book->ListBox1->SetItemIndex(0);
    T.Book->ListBox1Click(nullptr);
    EXPECT_EQ(T.Book->Text1->Text(), "A");
    EXPECT_EQ(T.Book->Text2->Text(), "b | c");
}

TEST(MailAddr, AConfirmedDeleteIsSavedAtOnce) {
    TEMailFixture T;
    WriteFile(MailAddrFileName(), "Ann | ann@x\r\nBob | bob@x\r\n");
    TMailAddr1& B = *T.Book;
    B.Show();
    // No comes first and must leave Ann at index 0 for Yes to delete. Had No deleted her, Yes
    // would have removed Bob and the list below would be empty.
    for (const int Answer : {IDNO, IDYES}) {
        T.Boxes.Answer = Answer;
        B.ListBox1->SetItemIndex(0);
        WORD Key = VK_DELETE;
        B.ListBox1KeyDown(nullptr, Key, {});
    }
    EXPECT_TRUE(T.Boxes.Contains("Do You want to Delete the EMail Address - Ann | ann@x?"));
    EXPECT_EQ(Lines(B), (std::vector<std::string>{"Bob | bob@x"}));
    EXPECT_EQ(ReadFile(MailAddrFileName()), "Bob | bob@x\r\n");
}

TEST(MailAddr, ABookThatCannotBeSavedSaysWhyAndKeepsNothingHalfWritten) {
    TEMailFixture T;
    T.Book->Show();
    // Made after Show, so the book opens normally and only the save meets the folder.
    fs::create_directories(MailAddrFileName());  // a folder where the book should be
    Add(*T.Book, "Ann", "ann@x");
    EXPECT_TRUE(T.Boxes.Contains("could not be saved"));
    EXPECT_TRUE(fs::is_directory(MailAddrFileName()));
}

TEST(MailAddr, ABookThatCouldNotBeReadWholeIsToldAndWrittenOverOnlyAfterYesWithACopyKept) {
    const struct {
        const char* Name;
        // A std::string with an explicit length, because one book holds a NUL byte: 9 bytes for
        // the first line and 15 for the second make 24. Built from the bare literal, it would end
        // at the NUL after 12.
        std::string Book;
        std::vector<std::string> Shown;
        const char* Told;
    } Cases[] = {// Larger than the book reads: the read fails, a write would succeed.
                 {"too big", "Ann | ann@x\r\n" + std::string(MaxMailListFileBytes, 'x') + "\r\n", {}, ""},
                 // A line the list cannot keep whole.
                 {"a NUL byte",
                  std::string("A | a@x\r\nNul\0Guy | n@x\r\n", 24),
                  {"A | a@x", "Nul"},
                  "Line 2 holds a NUL byte"}};
    for (const auto& C : Cases)
        for (const int Answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(C.Name) + (Answer == IDYES ? " Yes" : " No"));
            // A new fixture for each answer, as answering Yes replaces the book and leaves a copy
            // beside it.
            TEMailFixture T;
            WriteFile(MailAddrFileName(), C.Book);
            T.Boxes.Answer = Answer;
            T.Book->Show();
            EXPECT_EQ(Lines(*T.Book), C.Shown);
            EXPECT_TRUE(T.Boxes.Contains("The EMail Address Book could not be read - " + MailAddrFileName()));
            EXPECT_TRUE(T.Boxes.Contains(C.Told));
            // Reading only reports the trouble; it is this first change that needs a save and so
            // brings up the question.
            Add(*T.Book, "Bob", "bob@x");
            EXPECT_TRUE(T.Boxes.Contains("Replace it with what is shown now?"));
            std::vector<std::string> After = C.Shown;
            After.push_back("Bob | bob@x");
            if (Answer == IDNO) {
                EXPECT_EQ(ReadFile(MailAddrFileName()), C.Book);
                EXPECT_FALSE(fs::exists(MailAddrFileName() + ".bak"));
            } else {
                // The copy must hold the old bytes exactly, since the new book is written from the
                // shown rows. In the NUL case that means "Nul" alone, so the rest of that line
                // survives only in the copy.
                EXPECT_EQ(ReadFile(MailAddrFileName() + ".bak"), C.Book);
                EXPECT_EQ(ReadFile(MailAddrFileName()), MailListText(After));
            }
        }
}

TEST(MailAddr, AddressesGoToTheEMailWindowsToText) {
    TEMailFixture T;
    WriteFile(MailAddrFileName(), "Ann | ann@x\r\n");
    TMailAddr1& B = *T.Book;
    B.Show();
    B.ListBox1->SetItemIndex(0);
    // A double click appends without looking for duplicates, so two of them give the address
    // twice, joined by ";" with no blank.
    B.ListBox1DblClick(nullptr);
    B.ListBox1DblClick(nullptr);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "ann@x;ann@x");
    T.W().CMBTOADR->SetText("ann@x");
    // The select button takes the address from Text2, whatever row is selected, and skips one
    // already in the To text, ignoring case. Starting from "ann@x", "ANN@X" is skipped, the first
    // "bob@x" is appended and the second is skipped.
    for (const char* Address : {"ANN@X", "bob@x", "bob@x"}) {
        B.Text2->SetText(Address);
        B.SelectBtn_Click(nullptr);
    }
    EXPECT_EQ(T.W().CMBTOADR->Text(), "ann@x;bob@x");
    EXPECT_EQ(T.W().CMBTOADR->Items()->IndexOf("bob@x"), 0);
    // Only the address the button really added is in the drop-down list, and just once; ann@x is
    // not there although it stands in the text.
    EXPECT_EQ(T.W().CMBTOADR->Items()->Count(), 1);
}
