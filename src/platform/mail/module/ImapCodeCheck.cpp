#include "platform/mail/module/ImapCodeCheck.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// More than any server's list of flags.
constexpr size_t MaxCode = 64 * 1024;
// The longest word of a line's head kept: more than any status word or "FETCH".
constexpr size_t MaxWord = 16;

bool IsBlank(char Byte) {
    return Byte == ' ' || Byte == '\t' || Byte == '\r' || Byte == '\v' || Byte == '\f';
}

// Literal-like text in a line, outside quoted strings: "{size}" or "{size+}", where libetpan may
// read a literal and makes room for its size at once. Well formed it must end its line (CRLF or
// LF), and then it announces a literal; anything else after its "}" (or blanks inside it), and a
// size longer than a reply may be, is refused.
class TLiterals {
public:
    enum class TVerdict { Fine, Refused, TooLong };
    TVerdict Take(char Byte) {
        if (FQuoted) {
            FQuoted = !(Byte == '"' && !FEscaped);
            FEscaped = !FEscaped && Byte == '\\';
            return TVerdict::Fine;
        }
        if (Byte == '"' && FState != TState::Closed && FState != TState::Return) {
            FQuoted = true;
            FEscaped = false;
            FState = TState::None;
            return TVerdict::Fine;
        }
        if (Byte == '{' && FState != TState::Closed && FState != TState::Return) {
            FState = TState::Size;
            FDigits = 0;
            FSize = 0;
            FProper = true;
            return TVerdict::Fine;
        }
        switch (FState) {
        case TState::None:
            return TVerdict::Fine;
        case TState::Size:
            if (Byte >= '0' && Byte <= '9') {
                ++FDigits;
                FSize = FSize > UINT64_MAX / 100 ? UINT64_MAX : FSize * 10 + static_cast<uint64_t>(Byte - '0');
            } else if (Byte == '+' || Byte == '}') {
                FState = Byte == '+' ? TState::Plus : TState::Closed;
            } else if (IsBlank(Byte)) {
                FProper = false;
            } else {
                FState = TState::None;
            }
            break;
        case TState::Plus:
            if (Byte == '}') FState = TState::Closed;
            else if (IsBlank(Byte)) FProper = false;
            else FState = TState::None;
            break;
        case TState::Closed:
            if (Byte != '\r') return TVerdict::Refused;
            FState = TState::Return;
            return TVerdict::Fine;
        case TState::Return:
            return TVerdict::Refused;
        }
        if (FState == TState::Closed && FSize > MailConnection::MaxReply) return TVerdict::TooLong;
        return TVerdict::Fine;
    }
    // A new line begins.
    void Clear() {
        FState = TState::None;
        FQuoted = false;
    }
    // Whether the line ended in a literal's announcement, well formed or not.
    bool LiteralLike() const { return FState == TState::Closed || FState == TState::Return; }
    // Whether it ended in a well-formed announcement; its size then.
    bool Proper() const { return LiteralLike() && FProper && FDigits > 0; }
    uint64_t Size() const { return FSize; }

private:
    enum class TState { None, Size, Plus, Closed, Return };
    TState FState = TState::None;
    size_t FDigits = 0;
    uint64_t FSize = 0;
    bool FProper = true;
    bool FQuoted = false;  // inside a quoted string
    bool FEscaped = false; // right after its "\\"
};

// libetpan's IMAP parser as this check must see it: a response code is "[" after the status word
// ("<tag> <status> [", "+ [") whatever blanks stand between the words; a literal is read only
// where a string may stand, which in the replies to this client's commands is a FETCH response
// ("* <number> FETCH ...", and its lines after each literal). A literal-like end of any other line
// is text to the parser, and the bytes after it are lines it reads.
class TImapCodeCheck : public TReplyCheck {
public:
    bool Read(const char* Bytes, size_t Size) override {
        for (size_t At = 0; At < Size;) {
            if (FSkip > 0) {
                const size_t Part = static_cast<size_t>(std::min<uint64_t>(FSkip, Size - At));
                FSkip -= Part;
                At += Part;
                continue;
            }
            if (!Take(Bytes[At++])) return false;
        }
        return true;
    }

    bool Overran() const override { return FOverran; }

private:
    // Reads one byte outside a literal; false when the line is one to refuse.
    bool Take(char Byte) {
        // libetpan reads a line as a C string: a zero byte would hide the rest of it.
        if (Byte == '\0') return false;
        if (Byte == '\n') return EndLine();
        if (++FLength > MailConnection::MaxReply) return Overrun();
        if (const TLiterals::TVerdict Verdict = FTail.Take(Byte); Verdict != TLiterals::TVerdict::Fine)
            return Verdict == TLiterals::TVerdict::TooLong ? Overrun() : false;
        if (FInCode) {
            if (Byte != ']') {
                FCode.push_back(Byte);
                return FCode.size() <= MaxCode;
            }
            FInCode = false;
            FHeadDone = true;
            return CodeIsSafe();
        }
        if (!FHeadDone && !FContinued) ReadHead(Byte);
        return true;
    }

    // Follows the words of the line's head until its code starts or no code can. A tag may begin
    // with or hold "[" (libetpan reads it as a tag's character); "*" and "+" are words of their
    // own.
    void ReadHead(char Byte) {
        if (IsBlank(Byte)) {
            FInWord = false;
            return;
        }
        if (Byte == '[' && FWords > 0 && !(FInWord && FWords == 1)) {
            FInCode = StartsCode();
            FHeadDone = !FInCode;
            return;
        }
        if (!FInWord) {
            if (FWords == 3) {
                FHeadDone = true;
                return;
            }
            ++FWords;
            FInWord = true;
        }
        std::string& Word = FWord[FWords - 1];
        if (Word.size() <= MaxWord) Word.push_back(Byte);
        if (FWords == 1 && Word.size() == 1 && (Byte == '*' || Byte == '+')) FInWord = false;
    }

    // Refuses a line or literal longer than a reply may be.
    bool Overrun() {
        FOverran = true;
        return false;
    }

    // Whether a "[" read now starts a response code: after "<tag> <status>" or "+".
    bool StartsCode() const {
        if (FWords == 1) return FWord[0] == "+";
        if (FWords != 2) return false;
        for (const char* Known : {"OK", "NO", "BAD", "BYE", "PREAUTH"})
            if (::strcasecmp(FWord[1].c_str(), Known) == 0) return true;
        return false;
    }

    // Whether the line is a FETCH response, the one place a literal may stand.
    bool IsFetch() const {
        return FWords == 3 && FWord[0] == "*" && FWord[1].find_first_not_of("0123456789") == std::string::npos &&
               ::strcasecmp(FWord[2].c_str(), "FETCH") == 0;
    }

    // Whether libetpan may read the code held: in a greeting only atoms, elsewhere parentheses
    // that pair up and a PERMANENTFLAGS list of flags only (it fails on anything else there).
    bool CodeIsSafe() const {
        if (FGreeting) return IsWords(FCode);
        int Depth = 0;
        for (const char Byte : FCode) {
            if (Byte == '(' && ++Depth < 0) return false;
            if (Byte == ')' && --Depth < 0) return false;
        }
        if (Depth != 0) return false;
        // libetpan passes over blanks after the "["; its list must follow one space.
        static const std::string Flags = "PERMANENTFLAGS";
        size_t Start = 0;
        while (Start < FCode.size() && IsBlank(FCode[Start]))
            ++Start;
        if (::strncasecmp(FCode.c_str() + Start, Flags.c_str(), Flags.size()) != 0) return true;
        const std::string Rest = FCode.substr(Start + Flags.size());
        return !Rest.empty() && Rest[0] == ' ' && IsFlagList(Rest.substr(1));
    }

    // "(" [flag *(" " flag)] ")", a flag being "\*", or an atom with or without "\" before it.
    static bool IsFlagList(const std::string& List) {
        if (List.size() < 2 || List.front() != '(' || List.back() != ')') return false;
        const std::string Inner = List.substr(1, List.size() - 2);
        if (Inner.empty()) return true;
        size_t At = 0;
        for (;;) {
            const size_t End = std::min(Inner.find(' ', At), Inner.size());
            const std::string Flag = Inner.substr(At, End - At);
            if (Flag != "\\*" && !IsAtom(Flag[0] == '\\' ? Flag.substr(1) : Flag)) return false;
            if (End == Inner.size()) return true;
            At = End + 1;
        }
    }

    // Atoms with one space between them: all a greeting's code may hold (libetpan fails on
    // anything else there).
    static bool IsWords(const std::string& Code) {
        for (size_t At = 0;;) {
            const size_t End = std::min(Code.find(' ', At), Code.size());
            if (!IsAtom(Code.substr(At, End - At))) return false;
            if (End == Code.size()) return true;
            At = End + 1;
        }
    }

    static bool IsAtom(const std::string& Word) {
        if (Word.empty()) return false;
        for (const char Byte : Word) {
            const unsigned char Code = static_cast<unsigned char>(Byte);
            if (Code <= 0x20 || Code >= 0x7F || std::strchr("(){%*\"\\]", Byte)) return false;
        }
        return true;
    }

    // A line ended: an open code is a fault; a literal announced at the end of a FETCH response's
    // line is passed over (one longer than a reply may be is refused before libetpan makes room
    // for it), and the response goes on after it; literal-like text ending any other line is
    // refused.
    bool EndLine() {
        if (FInCode && FCode.find('(') != std::string::npos) return false;
        if (FTail.LiteralLike()) {
            const bool Fetch = FContinued || (!FGreeting && IsFetch());
            if (!Fetch || !FTail.Proper()) return false;
            FSkip = FTail.Size();
            FContinued = true;
        } else {
            FContinued = false;
        }
        FGreeting = false;
        FLength = 0;
        FTail.Clear();
        FCode.clear();
        FInCode = false;
        FHeadDone = false;
        FInWord = false;
        FWords = 0;
        for (std::string& Word : FWord)
            Word.clear();
        return true;
    }

    bool FOverran = false;    // a line or literal was longer than a reply may be
    bool FGreeting = true;    // the line is the server's first
    uint64_t FSkip = 0;       // the bytes of a literal still to pass over
    bool FContinued = false;  // the line goes on with a FETCH response after a literal
    uint64_t FLength = 0;     // the line's bytes so far
    TLiterals FTail;          // the literal-like text of the line, for a literal's size
    bool FHeadDone = false;   // the line's head is read: its code, if any, has ended
    bool FInCode = false;     // the line's code has begun and not ended
    std::string FCode;        // the code so far, after its "["
    size_t FWords = 0;        // the words of the head begun so far (at most three)
    std::string FWord[3];     // their first bytes
    bool FInWord = false;     // the last byte read belongs to the last word
};

} // namespace

std::unique_ptr<TReplyCheck> NewImapCodeCheck() {
    return std::make_unique<TImapCodeCheck>();
}
