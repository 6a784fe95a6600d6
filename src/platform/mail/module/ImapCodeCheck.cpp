#include "platform/mail/module/ImapCodeCheck.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// More than any server's list of flags.
constexpr size_t MaxCode = 64 * 1024;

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

private:
    // Reads one byte outside a literal; false when the line's response code is one to refuse.
    bool Take(char Byte) {
        // libetpan reads a line as a C string: a zero byte would hide the rest of it.
        if (Byte == '\0') return false;
        if (Byte == '\n') return EndLine();
        FTail.push_back(Byte);
        if (FTail.size() > 24) FTail.erase(0, 1);
        if (FInCode) {
            if (Byte != ']') {
                FCode.push_back(Byte);
                return FCode.size() <= MaxCode;
            }
            FInCode = false;
            FDone = true;
            return CodeIsSafe();
        }
        if (FDone || FContinued || FHead.size() >= 64) return true;
        FHead.push_back(Byte);
        FInCode = Byte == '[' && StartsCode();
        return true;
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
        static const std::string Flags = "PERMANENTFLAGS ";
        if (FCode.size() < Flags.size() || ::strncasecmp(FCode.c_str(), Flags.c_str(), Flags.size()) != 0)
            return true;
        return IsFlagList(FCode.substr(Flags.size()));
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

    // Whether the line so far is "<tag> <status> [": the start of a response code. libetpan
    // passes over more than one space between them, and so does this.
    bool StartsCode() const {
        const size_t First = FHead.find(' ');
        if (First == std::string::npos || First == 0) return false;
        const size_t Word = FHead.find_first_not_of(' ', First);
        const size_t Second = Word == std::string::npos ? Word : FHead.find(' ', Word);
        if (Second == std::string::npos || FHead.find_first_not_of(' ', Second) + 1 != FHead.size()) return false;
        const std::string Status = FHead.substr(Word, Second - Word);
        for (const char* Known : {"OK", "NO", "BAD", "BYE", "PREAUTH"})
            if (::strcasecmp(Status.c_str(), Known) == 0) return true;
        return false;
    }

    // A line ended: an open code is a fault; a literal announced at its end ("{size}") is passed
    // over, and the reply goes on after it.
    bool EndLine() {
        if (FInCode && FCode.find('(') != std::string::npos) return false;
        FGreeting = false;
        FSkip = LiteralAtEnd();
        FContinued = FSkip > 0;
        FHead.clear();
        FTail.clear();
        FCode.clear();
        FInCode = false;
        FDone = false;
        return true;
    }

    // The size of the literal the line announces at its end ("{size}" or "{size+}"), or 0.
    uint64_t LiteralAtEnd() const {
        std::string Tail = FTail;
        if (!Tail.empty() && Tail.back() == '\r') Tail.pop_back();
        if (Tail.empty() || Tail.back() != '}') return 0;
        Tail.pop_back();
        if (!Tail.empty() && Tail.back() == '+') Tail.pop_back();
        const size_t Open = Tail.find_last_not_of("0123456789");
        if (Open == std::string::npos || Tail[Open] != '{' || Open + 1 == Tail.size()) return 0;
        return std::strtoull(Tail.c_str() + Open + 1, nullptr, 10);
    }

    bool FGreeting = true;    // the line is the server's first
    uint64_t FSkip = 0;       // the bytes of a literal still to pass over
    bool FContinued = false;  // the line goes on with a reply after a literal
    bool FDone = false;       // the line's code has ended
    bool FInCode = false;     // the line's code has begun and not ended
    std::string FCode;        // the code so far, after its "["
    std::string FHead;        // the line's first bytes, until its code starts
    std::string FTail;        // its last bytes, for a literal's size
};

} // namespace

std::unique_ptr<TReplyCheck> NewImapCodeCheck() {
    return std::make_unique<TImapCodeCheck>();
}
