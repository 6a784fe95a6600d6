/*
 * Exercises TStringList through its public calls: sorted insertion and lookup, edits by position,
 * lines of the form name=value, splitting and joining text, change events, and loading and saving.
 * Most tests build a list, change it and compare the whole content with an expected vector through
 * ListStrings, so order and count are checked together. Objects attached to lines are locals of
 * the tests and are compared by address. The file test runs on the temporary folder fixture, so
 * what it writes goes away with the folder.
 */
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include <vector>

namespace {

// Copies the lines out through Count and the index operator, so that one comparison shows a wrong
// order, a missing line or an extra one.
std::vector<std::string> ListStrings(const TStrings& L) {
    std::vector<std::string> Result;
    for (int I = 0; I < L.Count(); ++I)
        Result.push_back(L[I]);
    return Result;
}

using TLines = std::vector<std::string>;

} // namespace

TEST(StringListTest, SortedListWithEachDuplicatesMode) {
    struct TCase {
        TDuplicates Mode;
        TLines Expected;
        bool Raises;
    };
    // The three modes start from the same three lines and then add "banana", which equals "Banana"
    // when case is ignored. Ignoring and raising both leave three lines, accepting leaves four.
    const TCase Cases[] = {
        {dupIgnore, {"apple", "Banana", "cherry"}, false},
        {dupAccept, {"apple", "banana", "Banana", "cherry"}, false},
        {dupError, {"apple", "Banana", "cherry"}, true},
    };
    for (const auto& C : Cases) {
        TStringList L;
        L.SetSorted(true);
        L.SetDuplicates(C.Mode);
        L.Add("cherry");
        L.Add("Banana");
        L.Add("apple");
        if (C.Raises) {
            try {
                L.Add("banana");
                ADD_FAILURE() << "no error";
            } catch (const EStringListError& E) {
                EXPECT_EQ(E.Message(), "String list does not allow duplicates");
            }
        } else {
            // Both modes answer 1, for different reasons: dupIgnore gives the place of the
            // "Banana" already there, dupAccept puts the new line in front of its equal.
            const int Index = L.Add("banana");
            EXPECT_EQ(Index, 1);
        }
        EXPECT_EQ(ListStrings(L), C.Expected) << C.Mode;
        // Find sets Index on a miss too, to the place where the text would go. "blueberry" falls
        // between the bananas and "cherry", which is 3 with the duplicate kept and 2 without it.
        // Among equal lines Find gives the first.
        int Index = -1;
        EXPECT_TRUE(L.Find("BANANA", Index));
        EXPECT_EQ(Index, 1);
        EXPECT_FALSE(L.Find("blueberry", Index));
        EXPECT_EQ(Index, C.Mode == dupAccept ? 3 : 2);
        EXPECT_EQ(L.IndexOf("CHERRY"), C.Mode == dupAccept ? 3 : 2);
        // Unlike Find, IndexOf gives no insertion place on a miss, just -1.
        EXPECT_EQ(L.IndexOf("date"), -1);
    }
}

TEST(StringListTest, SortedListRefusesPositionalChanges) {
    TStringList L;
    L.Add("b");
    L.Add("a");
    // Turning sorting on reorders the lines already held, not just later additions.
    L.SetSorted(true);
    EXPECT_EQ(ListStrings(L), (TLines{"a", "b"}));
    // These calls name a position themselves, which could break the sorted order, so they raise.
    // The comparison after them shows that none changed the list before raising.
    EXPECT_THROW(L.Insert(0, "c"), EStringListError);
    EXPECT_THROW(L.Put(0, "c"), EStringListError);
    EXPECT_THROW(L.Move(0, 1), EStringListError);
    EXPECT_THROW(L.Exchange(0, 1), EStringListError);
    EXPECT_EQ(ListStrings(L), (TLines{"a", "b"}));
}

TEST(StringListTest, CaseSensitivity) {
    TStringList L;
    L.Add("Alpha");
    EXPECT_EQ(L.IndexOf("ALPHA"), 0);
    L.SetCaseSensitive(true);
    EXPECT_EQ(L.IndexOf("ALPHA"), -1);
    L.Add("alpha");
    L.Add("Beta");
    L.SetSorted(true);
    // With case counted, capitals come before small letters, so "Beta" stands before "alpha".
    // Changing the case setting sorts a sorted list anew, without a call to Sort.
    EXPECT_EQ(ListStrings(L), (TLines{"Alpha", "Beta", "alpha"}));
    L.SetCaseSensitive(false);
    EXPECT_EQ(ListStrings(L), (TLines{"Alpha", "alpha", "Beta"}));
}

TEST(StringListTest, EditingAndObjects) {
    TStringList L;
    int A = 1, B = 2;
    L.Add("one");
    L.AddObject("two", &A);
    L.InsertObject(0, "zero", &B);
    EXPECT_EQ(ListStrings(L), (TLines{"zero", "one", "two"}));
    EXPECT_EQ(L.Objects(0), &B);
    EXPECT_EQ(L.IndexOfObject(&A), 2);
    // The target index counts after the line is taken out, so "zero" lands last and the other two
    // move up by one. Its object travels with it.
    L.Move(0, 2);
    EXPECT_EQ(ListStrings(L), (TLines{"one", "two", "zero"}));
    EXPECT_EQ(L.Objects(2), &B);
    L.Exchange(0, 1);
    EXPECT_EQ(ListStrings(L), (TLines{"two", "one", "zero"}));
    EXPECT_EQ(L.Objects(0), &A);
    L.SetStrings(1, "uno");
    L.Delete(2);
    EXPECT_EQ(ListStrings(L), (TLines{"two", "uno"}));
    // Two lines are left, so 2 is the first index past the end; it raises just as a negative one
    // does.
    EXPECT_THROW(L.Get(2), EStringListError);
    EXPECT_THROW(L.Delete(-1), EStringListError);
}

TEST(StringListTest, NamesAndValues) {
    TStringList L;
    // The first "=" parts name from value, so "Name=a=b" has the value "a=b". A line without "="
    // has an empty name.
    L.SetText("Width=10\r\nplain\r\nName=a=b\r\n");
    EXPECT_EQ(L.Names(0), "Width");
    EXPECT_EQ(L.Names(1), "");
    EXPECT_EQ(L.Values("WIDTH"), "10");
    EXPECT_EQ(L.Values("name"), "a=b");
    EXPECT_EQ(L.Values("missing"), "");
    EXPECT_EQ(L.ValueFromIndex(2), "a=b");
    // Setting a value replaces it for a known name, appends a line for an unknown one and removes
    // the line when the value is empty. "Height=5" is appended at index 3 and drops to 2 when the
    // "Name" line goes.
    L.SetValues("Width", "20");
    L.SetValues("Height", "5");
    L.SetValues("Name", "");
    EXPECT_EQ(ListStrings(L), (TLines{"Width=20", "plain", "Height=5"}));
    L.SetValueFromIndex(2, "6");
    EXPECT_EQ(L[2], "Height=6");
    EXPECT_EQ(L.IndexOfName("height"), 2);
}

TEST(StringListTest, TextSplitsAndJoinsWithCrLf) {
    // CR LF, a lone LF and a lone CR are all line ends, and one at the end of the text adds no
    // further line. In "a\n\r" the LF ends "a" and the CR ends a second, empty line.
    const struct {
        const char* Text;
        TLines Lines;
    } Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\r", {"a", ""}},
        {"mixed\r\nends\nhere\r", {"mixed", "ends", "here"}},
    };
    for (const auto& C : Cases) {
        TStringList L;
        L.SetText(C.Text);
        EXPECT_EQ(ListStrings(L), C.Lines) << C.Text;
    }
    TStringList L;
    L.Add("a");
    L.Add("");
    L.Add("b");
    // Joining ends the last line with CR LF as well, and the empty middle line shows as two line
    // ends in a row.
    EXPECT_EQ(L.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringListTest, CommaTextQuoting) {
    TStringList L;
    L.Add("plain");
    L.Add("with space");
    L.Add("a,b");
    L.Add("say \"hi\"");
    L.Add("");
    EXPECT_EQ(L.CommaText(), "plain,\"with space\",\"a,b\",\"say \"\"hi\"\"\",\"\"");

    TStringList Back;
    Back.SetCommaText(L.CommaText());
    EXPECT_EQ(ListStrings(Back), ListStrings(L));

    // Outside quotes a blank parts items as a comma does, but blanks beside a comma add no empty
    // item. A comma at either end does add one: "a," gives "a" and an empty line. A quote left
    // open runs to the end of the text.
    const struct {
        const char* Text;
        TLines Lines;
    } Cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b", {"a", "b"}},
        {" a , b ", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"x, y\",z", {"x, y", "z"}},
        {"\"unterminated", {"unterminated"}},
        {"", {}},
    };
    for (const auto& C : Cases) {
        TStringList S;
        S.SetCommaText(C.Text);
        EXPECT_EQ(ListStrings(S), C.Lines) << C.Text;
    }
}

TEST(StringListTest, DelimitedTextUsesDelimiterAndQuote) {
    TStringList L;
    L.SetDelimiter(';');
    L.SetQuoteChar('\'');
    L.SetDelimitedText("a;'b;c';'it''s'");
    EXPECT_EQ(ListStrings(L), (TLines{"a", "b;c", "it's"}));
    EXPECT_EQ(L.DelimitedText(), "a;'b;c';'it''s'");
    // CommaText keeps to the comma and the double quote whatever the list's own settings are, so
    // here neither "b;c" nor "it's" needs quoting.
    EXPECT_EQ(L.CommaText(), "a,b;c,it's");
}

TEST(StringListTest, ChangeEventsAreHeldBackDuringUpdate) {
    TStringList L;
    std::vector<std::string> Events;
    L.OnChanging = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &L);
        Events.push_back("changing");
    };
    L.OnChange = [&](TObject*) { Events.push_back("change"); };
    L.Add("a");
    EXPECT_EQ(Events, (TLines{"changing", "change"}));
    Events.clear();
    // Updates nest. The edits inside share one "changing", and the matching "change" waits for the
    // outermost EndUpdate; the inner one reports nothing.
    L.BeginUpdate();
    L.Add("b");
    L.BeginUpdate();
    L.Delete(0);
    L.EndUpdate();
    L.Add("c");
    EXPECT_EQ(Events, (TLines{"changing"}));
    L.EndUpdate();
    EXPECT_EQ(Events, (TLines{"changing", "change"}));
    Events.clear();
    L.SetText("x\ny\nz");
    EXPECT_EQ(Events, (TLines{"changing", "change"}));
}

TEST(StringListTest, AssignAddStringsAndCustomSort) {
    TStringList Source;
    int Obj = 0;
    Source.SetCommaText("10,9,100");
    Source.SetObjects(1, &Obj);
    TStringList L;
    L.Add("old");
    L.Assign(Source);
    EXPECT_EQ(ListStrings(L), (TLines{"10", "9", "100"}));
    EXPECT_EQ(L.Objects(1), &Obj);
    L.AddStrings(Source);
    EXPECT_EQ(L.Count(), 6);
    // The callback gets two indexes, not texts, and the sign of its result gives the order. As
    // numbers 9 comes before 10, and the values are too small for the subtraction to overflow.
    L.CustomSort([](TStringList& List, int A, int B) { return std::stoi(List[A]) - std::stoi(List[B]); });
    EXPECT_EQ(ListStrings(L), (TLines{"9", "9", "10", "10", "100", "100"}));
    EXPECT_EQ(L.Objects(0), &Obj);
    // Sort goes back to comparing text, where "100" comes before "9".
    L.Sort();
    EXPECT_EQ(ListStrings(L), (TLines{"10", "10", "100", "100", "9", "9"}));
}

using StringListFileTest = TTempFolderTest;

TEST_F(StringListFileTest, FilesAndStreams) {
    const std::string File = Path("list.txt");
    TStringList L;
    L.SetText("one\ntwo");
    L.SaveToFile(File);
    TMemoryStream M;
    M.LoadFromFile(File);
    EXPECT_EQ(std::string(static_cast<const char*>(M.Memory()), M.Size()), "one\r\ntwo\r\n");

    TStringList Back;
    Back.LoadFromFile(File);
    EXPECT_EQ(ListStrings(Back), (TLines{"one", "two"}));

    TStringStream S("x\ny");
    // Loading starts at the stream's position: 2 is just past "x" and its line feed, so "y" alone
    // is read, and it replaces the lines held before.
    S.SetPosition(2);
    Back.LoadFromStream(S);
    EXPECT_EQ(ListStrings(Back), (TLines{"y"}));
    TStringStream Out;
    Back.SaveToStream(Out);
    EXPECT_EQ(Out.DataString(), "y\r\n");

    EXPECT_THROW(Back.LoadFromFile(Path("missing.txt")), EFOpenError);
    // The one entry is list.txt: saving left no temporary file, and the failed load did not create
    // the missing file.
    EXPECT_EQ(EntryCount(), 1u);
}
