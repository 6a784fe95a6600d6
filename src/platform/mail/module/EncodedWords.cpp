#include "platform/mail/module/EncodedWords.h"

#include "platform/mail/module/MailCharsets.h"

#include <strings.h>

namespace {

int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

int Base64Digit(char C) {
    if (C >= 'A' && C <= 'Z') return C - 'A';
    if (C >= 'a' && C <= 'z') return C - 'a' + 26;
    if (C >= '0' && C <= '9') return C - '0' + 52;
    if (C == '+') return 62;
    if (C == '/') return 63;
    return -1;
}

// The bytes of an encoded word's text: B (base64, up to its padding; other characters passed
// over) or Q (quoted-printable, "_" a blank).
std::string Bytes(char Encoding, std::string_view Text) {
    std::string Result;
    if (Encoding == 'B' || Encoding == 'b') {
        unsigned Bits = 0;
        int Count = 0;
        for (const char C : Text) {
            if (C == '=') break;
            const int Digit = Base64Digit(C);
            if (Digit < 0) continue;
            Bits = (Bits << 6 | static_cast<unsigned>(Digit)) & 0xFFFF;
            if ((Count += 6) >= 8) {
                Count -= 8;
                Result += static_cast<char>(Bits >> Count & 0xFF);
            }
        }
        return Result;
    }
    for (size_t At = 0; At < Text.size(); ++At) {
        if (Text[At] == '_')
            Result += ' ';
        else if (Text[At] == '=' && At + 2 < Text.size() && HexDigit(Text[At + 1]) >= 0 &&
                 HexDigit(Text[At + 2]) >= 0) {
            Result += static_cast<char>(HexDigit(Text[At + 1]) * 16 + HexDigit(Text[At + 2]));
            At += 2;
        } else
            Result += Text[At];
    }
    return Result;
}

struct TWord {
    std::string_view Charset;
    std::string Bytes;
    size_t End = 0; // just after its "?="
};

// The encoded word at At (its "=?"); false when none starts there.
bool WordAt(std::string_view Text, size_t At, TWord& Word) {
    if (Text.compare(At, 2, "=?") != 0) return false;
    const size_t Named = Text.find('?', At + 2);
    if (Named == std::string_view::npos || Named + 3 > Text.size() || Text[Named + 2] != '?') return false;
    const char Encoding = Text[Named + 1];
    if (std::string_view("BbQq").find(Encoding) == std::string_view::npos) return false;
    const size_t Start = Named + 3, Stop = Text.find("?=", Start);
    if (Stop == std::string_view::npos) return false;
    const std::string_view Encoded = Text.substr(Start, Stop - Start);
    // An encoded word holds no line break (a longer span is no word).
    if (Encoded.find_first_of("\r\n") != std::string_view::npos) return false;
    std::string_view Charset = Text.substr(At + 2, Named - At - 2);
    // Blanks around the name are passed over by MailCharsets.
    Charset = Charset.substr(0, Charset.find('*'));
    if (Charset.empty()) return false;
    Word = {Charset, Bytes(Encoding, Encoded), Stop + 2};
    return true;
}

} // namespace

namespace EncodedWords {

std::string Decoded(std::string_view Text) {
    std::string Result;
    // The run of adjacent words in one character set not yet converted: its bytes, and where it
    // stands in Text (shown as written when it cannot be converted).
    std::string_view Charset;
    std::string Run;
    size_t RunStart = 0, RunEnd = 0;
    const auto Flush = [&] {
        if (Charset.empty()) return;
        std::string Converted;
        if (MailCharsets::ToUtf8(Charset, Run, Converted))
            Result += Converted;
        else
            Result += Text.substr(RunStart, RunEnd - RunStart);
        Charset = {};
        Run.clear();
    };
    // Where the text after the last word (or the start) begins.
    size_t Plain = 0;
    bool AfterWord = false;
    for (size_t At = Text.find("=?"); At != std::string_view::npos; At = Text.find("=?", At + 1)) {
        TWord Word;
        if (!WordAt(Text, At, Word)) continue;
        const std::string_view Between = Text.substr(Plain, At - Plain);
        const bool OnlyBlanks = Between.find_first_not_of(" \t\r\n") == std::string_view::npos;
        const bool SameRun = AfterWord && OnlyBlanks && Charset.size() == Word.Charset.size() &&
                             strncasecmp(Charset.data(), Word.Charset.data(), Charset.size()) == 0;
        if (!SameRun) {
            Flush();
            if (!AfterWord || !OnlyBlanks) Result += Between;
            Charset = Word.Charset;
            RunStart = At;
        }
        Run += Word.Bytes;
        RunEnd = Plain = Word.End;
        AfterWord = true;
        At = Word.End - 1;
    }
    Flush();
    Result += Text.substr(Plain);
    return Result;
}

} // namespace EncodedWords
