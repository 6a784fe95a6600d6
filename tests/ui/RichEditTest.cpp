// Rich edits: loading tells rich text from plain text; the selection's attributes.
#include "../support/QtPrinters.h"

#include "ui/RichEdit.h"
#include "ui/RichEditRtf.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string WriteFixture(const QTemporaryDir& Dir, const char* Name, const std::string& Text) {
    const std::string Path = Dir.filePath(Name).toStdString();
    // Binary mode keeps the line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before its path is used.
    std::ofstream(Path, std::ios::binary) << Text;
    return Path;
}

} // namespace

TEST(TRichEdit, LoadsRtfFormattedAndPlainTextAsIs) {
    QTemporaryDir Dir;
    const std::string Rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "\\pard Plain {\\b Bold} and \\cf1 red\\cf0  caf\\'e9\\par\n"
        "\\qc Second \\u8364?\\par}";
    TRichEdit Edit(nullptr);
    Edit.Lines()->LoadFromFile(WriteFixture(Dir, "doc.rtf", Rtf));
    ASSERT_EQ(Edit.Lines()->Count(), 2);
    EXPECT_EQ(Edit.Lines()->Get(0), "Plain Bold and red caf\xC3\xA9");
    EXPECT_EQ(Edit.Lines()->Get(1), "Second \xE2\x82\xAC");

    struct TCase {
        int Start, Length;
        bool Bold;
        TColor Color;
    };
    // Offsets count the shown text without its markup: "Plain " is 0 to 5, "Bold" 6 to 9, "red" 15
    // to 17. A TColor has red in its low byte, so 0x0000FF is red.
    const TCase Cases[] = {{0, 5, false, clWindowText},
                           {6, 4, true, clWindowText},
                           {15, 3, false, static_cast<TColor>(0x0000FF)}};
    Edit.Font()->SetColor(clWindowText);
    for (const TCase& C : Cases) {
        Edit.SetSelStart(C.Start);
        Edit.SetSelLength(C.Length);
        EXPECT_EQ(Edit.SelAttributes()->Style().Contains(fsBold), C.Bold) << Edit.SelText();
        EXPECT_EQ(Edit.SelAttributes()->Color(), C.Color) << Edit.SelText();
    }
    EXPECT_EQ(Edit.Document().findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);

    // Text that is not rich text, or rich text that does not read, shows as it is.
    const std::string Broken = "{\\rtf1 unbalanced {\\b group}";
    Edit.Lines()->LoadFromFile(WriteFixture(Dir, "broken.rtf", Broken));
    EXPECT_EQ(Edit.Text(), Broken);
    // This file does not begin with an RTF header, so its braces are plain text. The last line end
    // closes the second line and starts no third.
    Edit.Lines()->LoadFromFile(WriteFixture(Dir, "plain.txt", "line {\\b 1}\r\nline 2\r\n"));
    EXPECT_EQ(Edit.Lines()->Count(), 2);
    EXPECT_EQ(Edit.Lines()->Get(0), "line {\\b 1}");
    Edit.SetSelStart(0);
    Edit.SetSelLength(4);
    EXPECT_FALSE(Edit.SelAttributes()->Style().Contains(fsBold));
}

TEST(TRichEdit, SelAttributesChangeTheSelection) {
    TRichEdit Edit(nullptr);
    Edit.SetText("one two");
    Edit.SetSelStart(4);
    Edit.SetSelLength(3);
    Edit.SelAttributes()->SetStyle({fsBold});
    Edit.SelAttributes()->SetColor(clBlue);
    // "one" was outside the selection when the attributes were set, so it must not have turned
    // bold.
    Edit.SetSelStart(0);
    Edit.SetSelLength(3);
    EXPECT_FALSE(Edit.SelAttributes()->Style().Contains(fsBold));
    Edit.SetSelStart(4);
    Edit.SetSelLength(3);
    EXPECT_TRUE(Edit.SelAttributes()->Style().Contains(fsBold));
    EXPECT_EQ(Edit.SelAttributes()->Color(), static_cast<TColor>(0xFF0000));
}

TEST(RichEditRtf, DetectionAndBalance) {
    EXPECT_TRUE(IsRtfText("  {\\rtf1 x}"));
    EXPECT_FALSE(IsRtfText("{\\rt"));
    QTextDocument D;
    D.setPlainText("kept");
    // One closing brace too many, then text after the outer group: both are refused, and a refused
    // read leaves the document as it was.
    EXPECT_FALSE(ReadRtfDocument("{\\rtf1 a}}", D));
    EXPECT_FALSE(ReadRtfDocument("{\\rtf1 a} trailing", D));
    EXPECT_EQ(D.toPlainText(), "kept");
    EXPECT_TRUE(ReadRtfDocument("{\\rtf1 a\\{b\\}{\\*\\unknown skipped}\\tab c}", D));
    EXPECT_EQ(D.toPlainText(), "a{b}\tc");
    // Awkward but balanced input reads without harm.
    const char* Odd[] = {"{\\rtf1 \\bin999999999 }", "{\\rtf1 \\u-4064? x\\'}", "{\\rtf1 \\fs99999999999 big}",
                         "{\\rtf1 \\uc99 \\u65 abc}", "{\\rtf1 {{{{{{{{{{x}}}}}}}}}}}"};
    for (const char* Text : Odd) EXPECT_TRUE(ReadRtfDocument(Text, D)) << Text;
    EXPECT_EQ(D.toPlainText(), "x");
}
