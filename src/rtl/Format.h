// Format and its argument record: printf-like formatting with the directives
// %s %d %u %x %f %e %g %n %m, optional index ("%1:s"), left justification ("-"),
// width and precision (either may be "*", taken from the next argument).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct TFormatSettings;

// One argument of Format: an integer, unsigned integer, real, string, character, Boolean or pointer.
class TVarRec {
public:
    enum class TKind { Integer, Unsigned, Real, String, Char, Boolean, Pointer };

    TVarRec(int v) : Kind(TKind::Integer), IntValue(v) {}
    TVarRec(long v) : Kind(TKind::Integer), IntValue(v) {}
    TVarRec(long long v) : Kind(TKind::Integer), IntValue(v) {}
    TVarRec(unsigned v) : Kind(TKind::Unsigned), UIntValue(v) {}
    TVarRec(unsigned long v) : Kind(TKind::Unsigned), UIntValue(v) {}
    TVarRec(unsigned long long v) : Kind(TKind::Unsigned), UIntValue(v) {}
    TVarRec(double v) : Kind(TKind::Real), RealValue(v) {}
    TVarRec(long double v) : Kind(TKind::Real), RealValue(static_cast<double>(v)) {}
    TVarRec(bool v) : Kind(TKind::Boolean), IntValue(v ? 1 : 0) {}
    TVarRec(char v) : Kind(TKind::Char), StrValue(1, v) {}
    TVarRec(const char* v) : Kind(TKind::String), StrValue(v ? v : "") {}
    TVarRec(std::string_view v) : Kind(TKind::String), StrValue(v) {}
    TVarRec(const std::string& v) : Kind(TKind::String), StrValue(v) {}
    TVarRec(const void* v) : Kind(TKind::Pointer), PtrValue(v) {}

    TKind Kind;
    int64_t IntValue = 0;
    uint64_t UIntValue = 0;
    double RealValue = 0.0;
    std::string StrValue;
    const void* PtrValue = nullptr;
};

// Raises EConvertError ("Format '%s' invalid or incompatible with argument") on a directive
// that does not fit its argument or on missing arguments.
std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args);
// The same with the given separators and currency settings instead of the global FormatSettings.
std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings);
