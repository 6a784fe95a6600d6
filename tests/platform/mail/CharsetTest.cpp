// Received mail in the character sets real mail names, taken apart by a real mail reader, behind
// its fence: the text, the subject's encoded words and an attachment's name each come out as the
// text they stand for. The bytes are written by this process's iconv (glibc's tables), the reader
// reads them with its own converters.
#include "MailTestSupport.h"

#include "platform/mail/MailReader.h"
#include "platform/mail/module/CharsetLabels.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

using MailTestSupport::EncodedWord;

// Text written in the character set glibc calls Charset.
std::string Encoded(const char* Charset, const std::string& Text) {
    const iconv_t Conversion = ::iconv_open(Charset, "UTF-8");
    EXPECT_NE(Conversion, reinterpret_cast<iconv_t>(-1)) << Charset;
    if (Conversion == reinterpret_cast<iconv_t>(-1)) return {};
    std::string Bytes(Text.size() * 4 + 16, '\0');
    char* In = const_cast<char*>(Text.data());
    char* Out = Bytes.data();
    size_t Left = Text.size(), Room = Bytes.size();
    const bool Done = ::iconv(Conversion, &In, &Left, &Out, &Room) != static_cast<size_t>(-1) &&
                      ::iconv(Conversion, nullptr, nullptr, &Out, &Room) != static_cast<size_t>(-1);
    ::iconv_close(Conversion);
    EXPECT_TRUE(Done) << Charset;
    Bytes.resize(Bytes.size() - Room);
    return Bytes;
}

std::string Base64(const std::string& Bytes) {
    return QByteArray::fromStdString(Bytes).toBase64().toStdString();
}


// A message with Subject as its header holds it, a text of Bytes in Charset and, unless Name is
// empty, an attachment of that name as its header holds it.
std::string Written(const std::string& Subject, const std::string& Charset, const std::string& Bytes,
                    const std::string& Name = {}) {
    std::string Raw = "From: a@example.org\r\nSubject: " + Subject +
                      "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                      "--b\r\nContent-Type: text/plain; charset=\"" +
                      Charset + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64(Bytes) + "\r\n";
    if (!Name.empty())
        Raw +=
            "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"" +
            Name + "\"\r\n\r\nzz\r\n";
    return Raw + "--b--\r\n";
}

// Raw taken apart by a mail reader.
TMailMessage InAReader(const std::string& Raw) {
    QTemporaryDir Folder;
    TMailMessage Message;
    const TMailStatus Status =
        MailReader::Module()->ReadMessage(Raw.data(), Raw.size(), Folder.path().toStdString(), Message);
    EXPECT_TRUE(Status.Ok) << Status.Reason;
    return Message;
}

// Each label, written as mail writes it, with a text in it: the text, the subject (an encoded
// word) and the attachment's name (one as well) come out as that text.
TEST(Charsets, EachLabelReadsAsTheTextItStandsFor) {
    const struct {
        const char* Label;
        const char* Glibc; // glibc's name for the same character set
        std::string Text;
    } Cases[] = {
        {"windows-874", "WINDOWS-874", "สวัสดีครับ"},
        {"tis-620", "TIS-620", "ภาษาไทย"},
        {"cp866", "CP866", "Привет, мир"},
        {"cp850", "CP850", "Grüße aus Zürich"},
        {"koi8-ru", "KOI8-RU", "Прывітанне ў Мінску"},
        {"koi8-r", "KOI8-R", "Привет"},
        {"big5-hkscs", "BIG5-HKSCS", "香港增補字符集"},
        {"big5", "BIG5", "中文郵件"},
        {"macintosh", "MACINTOSH", "Café crème"},
        {"x-sjis", "SJIS", "日本語のメール"},
        {"shift_jis", "SHIFT_JIS", "こんにちは"},
        {"euc-jp", "EUC-JP", "日本語"},
        {"iso-2022-jp", "ISO-2022-JP", "こんにちは"},
        {"ks_c_5601-1987", "CP949", "안녕하세요"},
        {"euc-kr", "EUC-KR", "한국어"},
        {"iso-2022-kr", "ISO-2022-KR", "안녕"},
        {"gb2312", "GB2312", "你好"},
        {"gb18030", "GB18030", "中文"},
        {"iso-8859-1", "ISO-8859-1", "Grüße"},
        {"iso-8859-2", "ISO-8859-2", "Zażółć gęślą jaźń"},
        {"iso-8859-3", "ISO-8859-3", "Ħal Għargħur"},
        {"iso-8859-4", "ISO-8859-4", "Latviešu valoda"},
        {"iso-8859-5", "ISO-8859-5", "Здравствуйте"},
        {"iso-8859-6", "ISO-8859-6", "مرحبا"},
        {"iso-8859-7", "ISO-8859-7", "Καλημέρα"},
        {"iso-8859-8", "ISO-8859-8", "שלום"},
        {"iso-8859-8-i", "ISO-8859-8", "עברית"},
        {"iso-8859-9", "ISO-8859-9", "Günaydın"},
        {"iso-8859-10", "ISO-8859-10", "Íslenska þjóð"},
        {"iso-8859-11", "ISO-8859-11", "สวัสดี"},
        {"iso-8859-13", "ISO-8859-13", "Lietuvių kalba"},
        {"iso-8859-14", "ISO-8859-14", "Ŵyl Ddewi"},
        {"iso-8859-15", "ISO-8859-15", "Prix 15 €"},
        {"iso-8859-16", "ISO-8859-16", "Bună ziua, România"},
        {"windows-1250", "WINDOWS-1250", "Příliš žluťoučký kůň"},
        {"windows-1251", "WINDOWS-1251", "Привет"},
        {"windows-1252", "WINDOWS-1252", "Prix “15 €”"},
        {"windows-1253", "WINDOWS-1253", "Γειά σου"},
        {"windows-1254", "WINDOWS-1254", "Günaydın"},
        {"windows-1255", "WINDOWS-1255", "שלום"},
        {"windows-1256", "WINDOWS-1256", "مرحبا"},
        {"windows-1257", "WINDOWS-1257", "Labas rytas, Ūla"},
        {"windows-1258", "WINDOWS-1258", "Đơn Ưu"},
        {"x-mac-cyrillic", "MAC-CYRILLIC", "Привет"},
        {"UTF-16", "UTF-16", "Grüße ☺"},
        {"utf-16be", "UTF-16BE", "Grüße"},
        {"UTF-32", "UTF-32", "Grüße 😀"},
        {"UTF-7", "UTF-7", "Grüße"},
        {"IBM037", "IBM037", "Hello"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Label);
        const std::string Bytes = Encoded(Case.Glibc, Case.Text);
        const TMailMessage Message =
            InAReader(Written(EncodedWord(Case.Label, Bytes), Case.Label, Bytes,
                              EncodedWord(Case.Label, Encoded(Case.Glibc, Case.Text + ".txt"))));
        EXPECT_EQ(Message.Envelope.Subject, Case.Text);
        EXPECT_EQ(Message.Text, Case.Text);
        ASSERT_EQ(Message.Attachments.size(), 1u);
        EXPECT_EQ(Message.Attachments[0].Name, Case.Text + ".txt");
    }
}

// UTF-16 as MIME registers it: a text without a byte order mark is big-endian under every name of
// UTF-16 and UCS-2 but those that say little-endian, and a mark, either way round, wins over the
// name. The subject, the text and an attachment's name each read so.
TEST(Charsets, Utf16WithoutAMarkIsBigEndianAndAMarkWins) {
    // "Köln" and ".txt" in either order of each unit's two bytes.
    const std::string Big("\0K\0\xF6\0l\0n", 8), Little("K\0\xF6\0l\0n\0", 8);
    const std::string BigTxt("\0.\0t\0x\0t", 8), LittleTxt(".\0t\0x\0t\0", 8);
    const struct {
        const char* Label;
        std::string Mark;
        bool BigEndian;
    } Cases[] = {
        {"utf-16", "", true},
        {"UTF-16", "", true},
        {"iso-10646-ucs-2", "", true},
        {"ucs-2", "", true},
        {"csUnicode", "", true},
        {"utf-16be", "", true},
        {"utf-16le", "", false},
        {"unicode", "", false},
        {"utf-16", "\xFE\xFF", true},
        {"utf-16", "\xFF\xFE", false},
        {"ucs-2", "\xFF\xFE", false},
        {"utf-16le", "\xFE\xFF", true},
        {"utf-16be", "\xFF\xFE", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Label) +
                     (Case.Mark.empty()
                          ? ", no mark"
                          : ", mark " + QByteArray::fromStdString(Case.Mark).toHex().toStdString()));
        const std::string Bytes = Case.Mark + (Case.BigEndian ? Big : Little);
        const std::string Name = Bytes + (Case.BigEndian ? BigTxt : LittleTxt);
        const TMailMessage Message = InAReader(
            Written(EncodedWord(Case.Label, Bytes), Case.Label, Bytes, EncodedWord(Case.Label, Name)));
        EXPECT_EQ(Message.Envelope.Subject, "Köln");
        EXPECT_EQ(Message.Text, "Köln");
        ASSERT_EQ(Message.Attachments.size(), 1u);
        EXPECT_EQ(Message.Attachments[0].Name, "Köln.txt");
    }
    // As a sender's program wrote it.
    EXPECT_EQ(InAReader(Written("=?UTF-16?B?AEsA9gBsAG4=?=", "us-ascii", "x")).Envelope.Subject, "Köln");
}

// Every label of the table names a converter the reader has behind its fence: a text in it
// (ASCII, which each writes as itself but UTF-16) comes out, in a subject of a word in each label
// of an encoding and in a text labelled with its first.
TEST(Charsets, EveryLabelOfTheTableConvertsInAReader) {
    const std::string Text = "Letter 42, sent on 1 May.";
    for (const CharsetLabels::TEncoding& Encoding : CharsetLabels::Encodings) {
        SCOPED_TRACE(Encoding.Labels);
        const std::string Converter = Encoding.Converter;
        const std::string Bytes = Converter.starts_with("UTF-16") ? Encoded(Encoding.Converter, Text) : Text;
        const std::string Expected =
            Encoding.Kind == CharsetLabels::TKind::Replacement ? "\xEF\xBF\xBD" : Text;
        std::string Subject, Subjects, First;
        for (std::string_view Labels = Encoding.Labels; !Labels.empty();) {
            const std::string Label(Labels.substr(0, Labels.find(' ')));
            Labels.remove_prefix(Label.size() + 1);
            if (First.empty())
                First = Label;
            else
                Subject += " | ", Subjects += " | ";
            Subject += EncodedWord(Label, Bytes);
            Subjects += Expected;
        }
        const TMailMessage Message = InAReader(Written(Subject, First, Bytes));
        EXPECT_EQ(Message.Envelope.Subject, Subjects);
        EXPECT_EQ(Message.Text, Expected);
    }
}

// Encoded words as mail writes them, well and less well.
TEST(Charsets, EncodedWordsDecodeAsWritten) {
    const std::string Privet = Encoded("WINDOWS-1251", "Привет");
    const std::string Utf16 = Encoded("UTF-16", "Grüße ☺");
    const struct {
        const char* Name;
        std::string Subject;
        std::string Text;
    } Cases[] = {
        {"BlankBeforeTheQuestionMark", EncodedWord("Windows-1251 ", Privet), "Привет"},
        {"BlankAfterTheStart", "=? windows-1251?Q?=CF=F0=E8=E2=E5=F2?=", "Привет"},
        // Names only the table knows (ICU's own lookup passes over blanks too).
        {"BlankBeforeTheQuestionMarkOfKoi8Ru", EncodedWord("koi8-ru ", Encoded("KOI8-RU", "Прывітанне ў Мінску")),
         "Прывітанне ў Мінску"},
        {"BlankAfterTheStartOfIso8859_16", "=?\tiso-8859-16?Q?Bun=E3?=", "Bună"},
        {"Utf16", EncodedWord("UTF-16", Utf16), "Grüße ☺"},
        {"Utf16SplitBetweenWords", EncodedWord("utf-16", Utf16.substr(0, 5)) + " " + EncodedWord("utf-16", Utf16.substr(5)),
         "Grüße ☺"},
        {"Utf8SplitBetweenWords",
         EncodedWord("utf-8", "Gr\xC3") + "\r\n " +
             EncodedWord("UTF-8", "\xBC\xC3\x9F"
                           "e"),
         "Grüße"},
        {"QuotedPrintable", "=?iso-8859-1?q?Gr=FC=DFe_aus_Bern?=", "Grüße aus Bern"},
        {"TwoCharacterSets", "=?iso-8859-1?Q?=FC?= =?koi8-r?Q?=F0?=", "üП"},
        {"TextAroundWordsKept", "Re: =?utf-8?Q?Gr=C3=BC=C3=9Fe?= und mehr", "Re: Grüße und mehr"},
        {"Language", "=?utf-8*en?Q?Hi?=", "Hi"},
        {"UnknownCharacterSetStaysAsWritten", "Re: =?x-unknown-42?Q?abc?= ok",
         "Re: =?x-unknown-42?Q?abc?= ok"},
        {"BytesNotOfTheCharacterSetStayAsWritten", "=?utf-8?Q?=FF?=", "=?utf-8?Q?=FF?="},
        {"NoWord", "a =? b =?utf-8?X?c?=", "a =? b =?utf-8?X?c?="},
        // A header text is one line: folds go, and a control character left is a blank.
        {"FoldedWordsOfAnUnknownCharacterSetStayOnOneLine", "=?x-unknown-42?Q?abc?=\r\n =?x-unknown-42?Q?d?=",
         "=?x-unknown-42?Q?abc?= =?x-unknown-42?Q?d?="},
        {"FoldedText", "Re: a long\r\n\tsubject\n more", "Re: a long subject more"},
        {"ControlCharactersOfAWord", "=?utf-8?Q?a=0D=0Ab=09c=7F?=", "a  b c "},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(InAReader(Written(Case.Subject, "us-ascii", "x")).Envelope.Subject, Case.Text);
    }
}

// The sender's name is one line too, as the message list shows it: a name of encoded words in a
// character set no table knows, folded over two lines, stays as written on one.
TEST(Charsets, ASendersNameOfWordsNoTableKnowsIsOneLine) {
    const std::string Raw = "From: =?x-unknown-42?Q?abc?=\r\n =?x-unknown-42?Q?def?= <a@example.org>\r\n"
                            "Subject: s\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\nx\r\n";
    const TMailMessage Message = InAReader(Raw);
    EXPECT_EQ(Message.Envelope.FromName, "=?x-unknown-42?Q?abc?= =?x-unknown-42?Q?def?=");
    EXPECT_EQ(Message.Envelope.FromAddress, "a@example.org");
}

// A text in a character set no table knows cannot be converted: it is shown as its bytes, under
// a line that says so.
TEST(Charsets, ATextInAnUnknownCharacterSetIsShownAsItsBytesAndSaysSo) {
    const TMailMessage Message = InAReader(Written("s", "x-unknown-42", "\xC8\x89"));
    EXPECT_EQ(Message.Text,
              "[This text could not be converted from its character set \"x-unknown-42\"; it is shown "
              "as its bytes.]\n\n\xC8\x89");
}

} // namespace
