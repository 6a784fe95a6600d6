// Received messages taken apart: which part is the text, in UTF-8, and what becomes an attachment.
#include "platform/mail/MailModule.h"
#include "platform/mail/MailReader.h"
#include "platform/mail/module/MimeShape.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

const std::string Head = "From: a@example.org\r\nSubject: s\r\nMIME-Version: 1.0\r\n";

std::string Multipart(const std::string& Type, const std::vector<std::string>& Parts) {
    std::string Raw = Head + "Content-Type: " + Type + "; boundary=\"b\"\r\n\r\n";
    for (const std::string& Part : Parts)
        Raw += "--b\r\n" + Part + "\r\n";
    return Raw + "--b--\r\n";
}

TEST(MimeRead, FindsTheTextAndTheAttachments) {
    const struct {
        const char* Name;
        std::string Raw;
        const char* Text;
        std::vector<std::string> Attachments; // name and type
        bool Html = false;                    // the text is the HTML part
    } Cases[] = {
        {"Latin1QuotedPrintable",
         Head + "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: "
                "quoted-printable\r\n\r\nGr=FC=DFe\r\n",
         "Grüße\r\n",
         {}},
        {"Koi8RQuotedPrintable",
         Head + "Content-Type: text/plain; charset=koi8-r\r\nContent-Transfer-Encoding: "
                "quoted-printable\r\n\r\n=F0=D2=C9=D7=C5=D4\r\n",
         "Привет\r\n",
         {}},
        {"Iso2022JpBase64",
         Head + "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: "
                "base64\r\n\r\nGyRCJDMkcyRLJEEkTxsoQg==\r\n",
         "こんにちは",
         {}},
        {"Windows1251QuotedPrintable",
         Head + "Content-Type: text/plain; charset=windows-1251\r\nContent-Transfer-Encoding: "
                "quoted-printable\r\n\r\n=CF=F0=E8=E2=E5=F2\r\n",
         "Привет\r\n",
         {}},
        {"HtmlOnly", Head + "Content-Type: text/html\r\n\r\n<p>Hi</p>", "<p>Hi</p>", {}, true},
        {"PlainBeatsHtml",
         Multipart("multipart/alternative",
                   {"Content-Type: text/html\r\n\r\n<p>Hi</p>", "Content-Type: text/plain\r\n\r\nHi"}),
         "Hi",
         {}},
        {"SecondPlainText",
         Multipart("multipart/mixed",
                   {"Content-Type: text/plain\r\n\r\nHi", "Content-Type: text/plain\r\n\r\nPS"}),
         "Hi",
         {"attachment", "text/plain"}},
        {"InlinePictureWithoutName",
         Multipart("multipart/related",
                   {"Content-Type: text/plain\r\n\r\nSee",
                    "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8="}),
         "See",
         {"attachment", "image/png"}},
        {"EncodedFileName",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\nx",
                                       "Content-Type: application/zip\r\nContent-Disposition: attachment; "
                                       "filename=\"=?UTF-8?B?U3RyYW5kIMOkLnppcA==?=\"\r\n\r\nzz"}),
         "x",
         {"Strand ä.zip", "application/zip"}},
        // RFC 2231: sections joined in order, in the character set the first one names.
        {"FileNameInSections",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\nx",
                                       "Content-Type: application/zip\r\nContent-Disposition: attachment; "
                                       "filename*1*=%8C%EA.zip; filename*0*=shift_jis'ja'%93%FA%96%7B\r\n\r\nzz"}),
         "x",
         {"日本語.zip", "application/zip"}},
        {"NameInOneSection",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\nx",
                                       "Content-Type: application/zip; name*=koi8-r''%F0%D2%C9%D7%C5%D4.zip"
                                       "\r\n\r\nzz"}),
         "x",
         {"Привет.zip", "application/zip"}},
        {"SectionsWithoutACharacterSet",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\nx",
                                       "Content-Type: application/zip\r\nContent-Disposition: attachment; "
                                       "filename*0=\"Strand \"; filename*1*=%C3%A4.zip\r\n\r\nzz"}),
         "x",
         {"Strand ä.zip", "application/zip"}},
        {"SectionsInAnUnknownCharacterSetKeptAsWritten",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\nx",
                                       "Content-Type: application/zip\r\nContent-Disposition: attachment; "
                                       "filename*=x-no-such-set''caf%E9.zip\r\n\r\nzz"}),
         "x",
         {"caf%E9.zip", "application/zip"}},
    };
    ASSERT_NE(MailModule(), nullptr);
    // Taken apart here, and in a mail reader, which hands the attachments to the program to write.
    for (const IMailModule* Module : {MailModule(), MailReader::Module()}) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(Case.Name + std::string(Module == MailModule() ? " here" : " in a reader"));
            QTemporaryDir Folder;
            TMailMessage Message;
            TMailStatus Status =
                Module->ReadMessage(Case.Raw.data(), Case.Raw.size(), Folder.path().toStdString(), Message);
            ASSERT_TRUE(Status.Ok) << Status.Reason;
            EXPECT_EQ(Message.Text, Case.Text);
            EXPECT_EQ(Message.Html, Case.Html);
            std::vector<std::string> Attachments;
            for (const TMailAttachment& A : Message.Attachments)
                Attachments.insert(Attachments.end(), {A.Name, A.MimeType});
            EXPECT_EQ(Attachments, Case.Attachments);
            EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files).size(),
                      static_cast<qsizetype>(Message.Attachments.size()));
        }
    }
}

// The Content-Type value of the multipart with boundary "b<Level>".
using TBoundaryWriter = std::function<std::string(const std::string& Level)>;
const TBoundaryWriter Quoted = [](const std::string& Level) {
    return "multipart/mixed; boundary=\"b" + Level + "\"";
};

// Depth multiparts, each inside the one before (boundaries b0, b1, ...), the innermost holding
// a text. With a Decoy the first part of b1 is a text holding that line (and a blank one): a
// reader taking it for a delimiter of b0 ends b1 there and sees no more of the levels below.
std::string Nested(int Depth, const TBoundaryWriter& Type = Quoted, const std::string& Decoy = {}) {
    std::string Raw = Head;
    for (int I = 0; I < Depth; ++I) {
        Raw += (I ? "--b" + std::to_string(I - 1) + "\r\n" : std::string()) + "Content-Type: " +
               Type(std::to_string(I)) + "\r\n\r\n";
        if (I == 1 && !Decoy.empty()) Raw += "--b1\r\nContent-Type: text/plain\r\n\r\n" + Decoy + "\r\n\r\n";
    }
    Raw += "--b" + std::to_string(Depth - 1) + "\r\nContent-Type: text/plain\r\n\r\ndeep\r\n";
    for (int I = Depth; I-- > 0;)
        Raw += "--b" + std::to_string(I) + "--\r\n";
    return Raw;
}

// Depth messages, each enclosed in the one before.
std::string Enclosed(int Depth) {
    std::string Raw = Head;
    for (int I = 0; I < Depth; ++I)
        Raw += "Content-Type: message/rfc822\r\n\r\nSubject: inner\r\n";
    return Raw + "\r\ntext\r\n";
}

// Why Raw is too complex to take apart ("" when it is read whole), as a fetch finds it.
std::string TooComplex(const std::string& Raw) {
    const IMailModule* Module = MailModule();
    if (!Module) return "no mail module";
    QTemporaryDir Folder;
    TMailMessage Message;
    const TMailStatus Status = Module->ReadMessage(Raw.data(), Raw.size(), Folder.path().toStdString(), Message);
    return Status ? Message.TooComplex : "failed: " + Status.Reason;
}

// A header field X-Deep holding Depth comments, each inside the one before, written on one line
// or with Fold between the levels.
std::string Comments(int Depth, const std::string& Fold) {
    std::string Field = "X-Deep: ";
    for (int I = 0; I < Depth; ++I)
        Field += "(" + std::string(I + 1 < Depth ? Fold : "");
    return Field + std::string(static_cast<size_t>(Depth), ')');
}

TEST(MimeShape, BoundsDepthPartsAndHeadersBeforeAnyParser) {
    std::string Parts;
    for (size_t I = 0; I < MimeShape::MaxParts; ++I)
        Parts += "--b\r\n\r\nx\r\n";
    std::string KindLines;
    for (size_t I = 0; I <= MimeShape::MaxParts; ++I)
        KindLines += "Content-Type: text/plain\r\n";
    const struct {
        const char* Name;
        std::string Raw;
        const char* Refused; // part of the reason; null: within the bounds
    } Cases[] = {
        {"Plain", Head + "\r\nHello\r\n", nullptr},
        {"NestedAtTheBound", Nested(MimeShape::MaxDepth), nullptr},
        {"NestedPastTheBound", Nested(MimeShape::MaxDepth + 1), "nest more than 24 levels"},
        {"NestedThousands", Nested(20000), "nest more than 24 levels"},
        {"EnclosedMessages", Enclosed(MimeShape::MaxDepth + 1), "nest more than 24 levels"},
        {"DigestOfDigests",
         [] {
             std::string Raw = Head;
             for (int I = 0; I < 40; ++I)
                 Raw += (I ? "--d" + std::to_string(I - 1) + "\r\n\r\n" : std::string()) +
                        "Content-Type: multipart/digest; boundary=d" + std::to_string(I) + "\r\n\r\n";
             return Raw;
         }(),
         "nest more than 24 levels"},
        {"AnOuterBoundaryClosesInnerParts",
         Multipart("multipart/mixed", {"Content-Type: multipart/mixed; boundary=\"i\"\r\n\r\n--i\r\n\r\nx",
                                       "Content-Type: text/plain\r\n\r\ny"}),
         nullptr},
        {"PartsAtTheBound", Head + "Content-Type: multipart/mixed; boundary=b\r\n\r\n" +
                                Parts.substr(0, Parts.size() - 10) + "--b--\r\n",
         nullptr},
        {"TooManyParts",
         Head + "Content-Type: multipart/mixed; boundary=b\r\n\r\n" + Parts + Parts + "--b--\r\n",
         "more than 512 parts"},
        // Lines of a text that look like a part's header are text.
        {"KindLinesQuotedInAText", Head + "Content-Type: text/plain\r\n\r\n" + KindLines, nullptr},
        {"KindLinesQuotedInParts",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\n" + KindLines,
                                       "Content-Type: text/plain\r\n\r\n" + KindLines}),
         nullptr},
        {"HugeHeader", Head + "X-Long: " + std::string(MimeShape::MaxHeader, 'x') + "\r\n\r\nbody",
         "a header is larger than 256 KB"},
        // A part's header glued onto the first delimiter, ending the message.
        {"HugeGluedHeader",
         Head + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--bX-Long: " + std::string(MimeShape::MaxHeader, 'x'),
         "a header is larger than 256 KB"},
        {"KindNamedTwice", Head + "Content-Type: text/plain\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n",
         "more than once"},
        // Comments: every "(" counts (a quoted one too), a ")" after a "\" does not close.
        {"CommentsAtTheBound", Head + Comments(64, "") + "\r\n\r\nx", nullptr},
        {"CommentsPastTheBound", Head + Comments(65, "") + "\r\n\r\nx", "comments more than 64 levels"},
        {"CommentsFolded", Head + Comments(65, "\r\n\t") + "\r\n\r\nx", "comments more than 64 levels"},
        {"CommentsOfTwoFields", Head + Comments(40, "") + "\r\n" + Comments(40, "") + "\r\n\r\nx", nullptr},
        {"CommentsClosedAndOpenedAgain", Head + Comments(40, "") + Comments(40, "").substr(8) + "\r\n\r\nx",
         nullptr},
        {"CommentsQuoted", Head + "X-Quote: \"" + std::string(65, '(') + "\"\r\n\r\nx",
         "comments more than 64 levels"},
        {"CommentsEscapedClose",
         Head + "X-Note: " + std::string(60, '(') + "\\)\\)\\)\\)" + std::string(5, '(') + "\r\n\r\nx",
         "comments more than 64 levels"},
        {"CommentsInAPart",
         Multipart("multipart/mixed", {"Content-Type: text/plain; " + std::string(65, '(') + "\r\n\r\nx"}),
         "comments more than 64 levels"},
        {"CommentsOverflowingTheParser",
         Head + "Date: " + std::string(127000, '(') + std::string(127000, ')') + "\r\n\r\nx",
         "comments more than 64 levels"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Why = TooComplex(Case.Raw);
        if (!Case.Refused) { EXPECT_EQ(Why, ""); }
        else EXPECT_NE(Why.find(Case.Refused), std::string::npos) << Why;
    }
}

// The boundary is found however the parameters are written: behind a quoted ";" or a comment,
// folded, or in sections (plain or percent-encoded), so no deep message passes as a shallow one.
TEST(MimeShape, FindsTheBoundaryHoweverItIsWritten) {
    const struct {
        const char* Name;
        TBoundaryWriter Type;
    } Writings[] = {
        {"QuotedSemicolon",
         [](const std::string& L) { return "multipart/mixed; x=\"a;boundary=zz\"; boundary=\"b" + L + "\""; }},
        {"Comment",
         [](const std::string& L) { return "multipart/mixed (a comment; boundary=zz); boundary=b" + L; }},
        {"Folded", [](const std::string& L) { return "multipart/mixed;\r\n\tboundary=\"b" + L + "\""; }},
        {"Sections",
         [](const std::string& L) { return "multipart/mixed; boundary*0=\"b\"; boundary*1=\"" + L + "\""; }},
        {"EncodedSections",
         [](const std::string& L) { return "multipart/mixed; boundary*1=" + L + "; boundary*0*=us-ascii'en'%62"; }},
        {"Encoded", [](const std::string& L) { return "multipart/mixed; boundary*=utf-8''%62" + L; }},
    };
    for (const auto& Writing : Writings) {
        SCOPED_TRACE(Writing.Name);
        EXPECT_EQ(TooComplex(Nested(MimeShape::MaxDepth, Writing.Type)), "");
        for (const int Depth : {30, 500})
            for (const std::string Decoy : {"", "--b0XYZ"}) {
                const std::string Why = TooComplex(Nested(Depth, Writing.Type, Decoy));
                EXPECT_NE(Why.find("nest more than 24 levels"), std::string::npos)
                    << Depth << Decoy << ": " << Why;
            }
    }
}

// A line is a delimiter as it is one to the parser: "--", the boundary, "--" when it closes, then
// only spaces and tabs. A line that merely begins so is text to the parser, which goes on into
// the levels behind it, so it must not end a part to the walk either. ("--b0--" followed by more
// closes b0 to the parser, which then reads fewer levels: the walk may count more.)
TEST(MimeShape, TakesALineForADelimiterOnlyWhenItIsOne) {
    const struct {
        const char* Line;
        bool Delimiter;
    } Cases[] = {
        {"--b0", true},      {"--b0 \t ", true},   {"--b0--", true},  {"--b0--\t ", true},
        {"--b0XYZ", false},  {"--b0--XYZ", false}, {"--b0 x", false}, {"--b0\tx", false},
        {"--b0-", false},    {"---b0", false},     {" --b0", false},  {"--b0\r", false},
        {"--b0-- x", false}, {"--b", false},       {"--B0", false},   {"-b0", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Line);
        const std::string Why = TooComplex(Nested(30, Quoted, Case.Line));
        if (Case.Delimiter)
            EXPECT_EQ(Why, "");
        else
            EXPECT_NE(Why.find("nest more than 24 levels"), std::string::npos) << Why;
    }
    // The same with lines ending in a line feed alone.
    std::string Bare = Nested(30, Quoted, "--b0XYZ");
    for (size_t At; (At = Bare.find("\r\n")) != std::string::npos;)
        Bare.erase(At, 1);
    EXPECT_NE(TooComplex(Bare).find("nest more than 24 levels"), std::string::npos);
}

// The parser cuts a multipart into its parts before it looks into them: a line naming the
// boundary of an outer multipart and of an inner one (written twice) delimits the outer one, and
// the inner one is closed, so a later line naming a boundary only the inner levels had is text.
TEST(MimeShape, ALineDelimitsTheOutermostMultipartItNames) {
    const std::string Chain = Nested(30, Quoted, "--y");
    const std::string Raw = Head +
                            "Content-Type: multipart/mixed; boundary=x\r\n\r\n--x\r\n"
                            "Content-Type: multipart/mixed; boundary=y\r\n\r\n--y\r\n"
                            "Content-Type: multipart/mixed; boundary=x\r\n\r\n--x\r\n" +
                            Chain.substr(Head.size()) + "--x--\r\n";
    EXPECT_NE(TooComplex(Raw).find("nest more than 24 levels"), std::string::npos);
}

// Multiparts written in a way the parser reads more loosely than the plain delimiter lines: how
// each multipart b<Level> names its kind, and what follows its header up to the next level's.
struct TLooseWriting {
    const char* Name;
    std::function<std::string(const std::string& Level)> Kind;
    std::function<std::string(const std::string& Level)> Opening;
};

std::string PlainKind(const std::string& Level) {
    return "Content-Type: multipart/mixed; boundary=\"b" + Level + "\"\r\n";
}

const TLooseWriting LooseWritings[] = {
    // A part, a closing delimiter, then the next delimiter: the parser passes over the close.
    {"CloseThenDelimiter", PlainKind,
     [](const std::string& L) {
         return "--b" + L + "\r\nContent-Type: application/octet-stream\r\n\r\nx\r\n--b" + L + "--\r\n--b" + L +
                "\r\n";
     }},
    // The first delimiter right after a carriage return standing alone.
    {"BareCarriageReturn", PlainKind, [](const std::string& L) { return "x\r--b" + L + "\r\n"; }},
    // The first delimiter behind one space or tab after a line's end or a carriage return.
    {"SpaceBeforeFirstDelimiter", PlainKind, [](const std::string& L) { return "\r\n --b" + L + "\r\n"; }},
    {"TabAfterPreamble", PlainKind, [](const std::string& L) { return "preamble\n\t--b" + L + "\r\n"; }},
    {"SpaceAfterBareCarriageReturn", PlainKind, [](const std::string& L) { return "x\r --b" + L + "\r\n"; }},
    // The next level's header glued onto the first delimiter.
    {"GluedHeader", PlainKind, [](const std::string& L) { return "--b" + L; }},
    {"FoldBeforeColon",
     [](const std::string& L) { return "Content-Type\r\n : multipart/mixed; boundary=\"b" + L + "\"\r\n"; },
     [](const std::string& L) { return "--b" + L + "\r\n"; }},
    {"CommentBeforeColon",
     [](const std::string& L) { return "Content-Type (a: (kind)): multipart/mixed; boundary=\"b" + L + "\"\r\n"; },
     [](const std::string& L) { return "--b" + L + "\r\n"; }},
};

// Depth multiparts written so, each inside the one before, the innermost holding the text "deep".
std::string LooselyNested(const TLooseWriting& Writing, int Depth) {
    std::string Raw = Head;
    for (int I = 0; I < Depth; ++I)
        Raw += Writing.Kind(std::to_string(I)) + "\r\n" + Writing.Opening(std::to_string(I));
    Raw += "Content-Type: text/plain\r\n\r\ndeep\r\n";
    for (int I = Depth; I-- > 0;)
        Raw += "--b" + std::to_string(I) + "--\r\n";
    return Raw;
}

// However loosely the parser reads a delimiter or a field, the walk finds every level it does:
// the same depth is refused past the bound, and a message within it is read whole.
TEST(MimeShape, FindsTheLevelsTheParserReadsLoosely) {
    const IMailModule* Module = MailModule();
    ASSERT_NE(Module, nullptr);
    for (const TLooseWriting& Writing : LooseWritings) {
        SCOPED_TRACE(Writing.Name);
        for (const int Depth : {MimeShape::MaxDepth + 1, 40}) {
            const std::string Why = TooComplex(LooselyNested(Writing, Depth));
            EXPECT_NE(Why.find("nest more than 24 levels"), std::string::npos) << Depth << ": " << Why;
        }
        for (const int Depth : {1, 3, MimeShape::MaxDepth}) {
            SCOPED_TRACE(Depth);
            const std::string Raw = LooselyNested(Writing, Depth);
            QTemporaryDir Folder;
            TMailMessage Message;
            const TMailStatus Status =
                Module->ReadMessage(Raw.data(), Raw.size(), Folder.path().toStdString(), Message);
            ASSERT_TRUE(Status.Ok) << Status.Reason;
            EXPECT_EQ(Message.TooComplex, "");
            EXPECT_EQ(Message.Text, "deep");
        }
    }
}

// Ordinary messages with these features, and a closing delimiter with only text or other
// boundaries after it, are read whole.
TEST(MimeShape, ReadsOrdinaryMessagesWithLooseFeaturesWhole) {
    const std::string Kind = "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
    const std::string Parts = "--b\r\nContent-Type: text/plain\r\n\r\nHi\r\n--b\r\nContent-Type: "
                              "text/plain\r\n\r\nPS\r\n--b--\r\n";
    const struct {
        const char* Name;
        std::string Raw;
    } Cases[] = {
        {"Epilogue", Head + Kind + Parts + "the end\r\n--b-- \r\n--bx\r\n"},
        {"PreambleWithCarriageReturns", Head + Kind + "This is\ra preamble\r\r\n" + Parts},
        {"FoldedKind", Head + "Content-Type\r\n\t:\r\n multipart/mixed;\r\n boundary=\"b\"\r\n\r\n" + Parts},
        {"CommentedKind", Head + "Content-Type (a: parts): multipart/mixed; boundary=b\r\n\r\n" + Parts},
        {"FieldsNamedAlike", Head + "Content-Types: text/html\r\nContent-Type-X: text/html\r\n" + Kind + Parts},
        {"InnerClosedThenOuterPart",
         Head + Kind + "--b\r\nContent-Type: multipart/alternative; boundary=i\r\n\r\n--i\r\nContent-Type: "
                       "text/plain\r\n\r\nHi\r\n--i--\r\n--i\r\n--b\r\nContent-Type: text/plain\r\n\r\nPS\r\n--b--\r\n"},
    };
    const IMailModule* Module = MailModule();
    ASSERT_NE(Module, nullptr);
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Folder;
        TMailMessage Message;
        const TMailStatus Status =
            Module->ReadMessage(Case.Raw.data(), Case.Raw.size(), Folder.path().toStdString(), Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.TooComplex, "");
        EXPECT_EQ(Message.Text, "Hi");
    }
}

// A message past the bounds is never parsed (thousands of nested parts overflowed the parser's
// stack): its header is read and it says why it is not shown.
TEST(MimeRead, AMessageTooComplexKeepsItsHeaderOnly) {
    const IMailModule* Module = MailModule();
    ASSERT_NE(Module, nullptr);
    QTemporaryDir Folder;
    for (const std::string& Raw : {Nested(50000), Enclosed(50000), Nested(50000, Quoted, "--b0XYZ")}) {
        TMailMessage Message;
        TMailStatus Status =
            Module->ReadMessage(Raw.data(), Raw.size(), Folder.path().toStdString(), Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_NE(Message.TooComplex.find("nest"), std::string::npos) << Message.TooComplex;
        EXPECT_EQ(Message.Envelope.Subject, "s");
        EXPECT_EQ(Message.Envelope.FromAddress, "a@example.org");
        EXPECT_EQ(Message.Text.rfind(Head, 0), 0u);
        EXPECT_LE(Message.Text.size(), MimeShape::MaxHeader);
        EXPECT_TRUE(Message.Attachments.empty());
        EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).isEmpty());
    }
}

// The decoders read a little past a quoted-printable text that ends with "=" and one character:
// a message ending so, right before memory that cannot be read, is still read.
TEST(MimeRead, AnEncodedTextEndingEarlyIsReadWithinItsBytes) {
    const IMailModule* Module = MailModule();
    ASSERT_NE(Module, nullptr);
    const std::string Raw =
        Head + "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nab=4";
    const size_t Page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    void* Pages = ::mmap(nullptr, 2 * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Pages, MAP_FAILED);
    char* End = static_cast<char*>(Pages) + Page;
    ASSERT_EQ(::mprotect(End, Page, PROT_NONE), 0);
    std::memcpy(End - Raw.size(), Raw.data(), Raw.size());
    QTemporaryDir Folder;
    TMailMessage Message;
    TMailStatus Status = Module->ReadMessage(End - Raw.size(), Raw.size(), Folder.path().toStdString(), Message);
    ::munmap(Pages, 2 * Page);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Message.Text.substr(0, 2), "ab");
}

} // namespace
