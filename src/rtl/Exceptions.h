// The exception classes of the runtime. Every exception carries a message; EAbort is the
// silent exception that the application's error report never shows.
#pragma once

#include "rtl/Format.h"

#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
    // CreateFmt: the message is Format(Fmt, Args).
    Exception(std::string_view Fmt, std::initializer_list<TVarRec> Args) : FMessage(Format(Fmt, Args)) {}
    ~Exception() override = default;

    static Exception CreateFmt(std::string_view Fmt, std::initializer_list<TVarRec> Args) {
        return Exception(Fmt, Args);
    }

    const std::string& Message() const noexcept { return FMessage; }
    void SetMessage(std::string Value) { FMessage = std::move(Value); }
    const char* what() const noexcept override { return FMessage.c_str(); }
    // The class name as the error report shows it.
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string FMessage;
};

#define LUMIVEX_EXCEPTION(Name, Base)                                                   \
    class Name : public Base {                                                          \
    public:                                                                             \
        using Base::Base;                                                               \
        const char* ClassName() const noexcept override { return #Name; }               \
    }

LUMIVEX_EXCEPTION(EAbort, Exception);
LUMIVEX_EXCEPTION(EConvertError, Exception);
LUMIVEX_EXCEPTION(ERangeError, Exception);
LUMIVEX_EXCEPTION(EInvalidOperation, Exception);
LUMIVEX_EXCEPTION(EInvalidPointer, Exception);
LUMIVEX_EXCEPTION(EStreamError, Exception);
LUMIVEX_EXCEPTION(EReadError, EStreamError);
LUMIVEX_EXCEPTION(EWriteError, EStreamError);
LUMIVEX_EXCEPTION(EFilerError, EStreamError);
LUMIVEX_EXCEPTION(EFOpenError, EStreamError);
LUMIVEX_EXCEPTION(EListError, Exception);
LUMIVEX_EXCEPTION(EStringListError, Exception);
LUMIVEX_EXCEPTION(EOutOfMemory, Exception);
LUMIVEX_EXCEPTION(EThread, Exception);
LUMIVEX_EXCEPTION(EInvalidCast, Exception);
// The system has no more of a resource (timers, handles).
LUMIVEX_EXCEPTION(EOutOfResources, EOutOfMemory);
// A property read or written with an index it does not have.
LUMIVEX_EXCEPTION(EInvalidPropertyIndex, Exception);
// Sound data that is not a wave file, and a wave header that cannot be read to its end.
LUMIVEX_EXCEPTION(EInvalidWave, Exception);
LUMIVEX_EXCEPTION(EErrorCheckingWave, Exception);

// An input/output error with the system's error code (errno, or the runtime's own codes).
class EInOutError : public Exception {
public:
    EInOutError(std::string Msg, int Code) : Exception(std::move(Msg)), ErrorCode(Code) {}
    const char* ClassName() const noexcept override { return "EInOutError"; }
    int ErrorCode;
};

// Texts the runtime's exceptions use.
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* SListCountError = "List count out of bounds (%d)";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SFCreateError = "Cannot create file \"%s\". %s";
inline constexpr const char* SFOpenError = "Cannot open file \"%s\". %s";
inline constexpr const char* SNoTimers = "Not enough timers available";
inline constexpr const char* SInvalidPropertyIndex = "Invalid property index %d.";
