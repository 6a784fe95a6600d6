/*
 * Turns a caught exception into words for the user by testing its dynamic type, either as a bare
 * clause or as a sentence built from that clause.
 */
#include "rtl/ExceptionText.h"

#include "rtl/Exceptions.h"
#include "rtl/SystemErrors.h"

#include <new>
#include <stdexcept>
#include <system_error>

std::string ExceptionWords(const std::exception& E) {
    if (const auto* Own = dynamic_cast<const Exception*>(&E)) {
        const std::string& Message = Own->Message();
        // Only one full stop goes: "Wait..." becomes "Wait..". The empty test comes first because
        // back() on an empty string is undefined.
        return !Message.empty() && Message.back() == '.' ? Message.substr(0, Message.size() - 1) : Message;
    }
    if (dynamic_cast<const std::bad_alloc*>(&E)) return "there is not enough memory";
    if (dynamic_cast<const std::length_error*>(&E)) return "it is too large to be held in memory";
    if (const auto* System = dynamic_cast<const std::system_error*>(&E)) {
        const std::error_code& Code = System->code();
        // Codes of other categories, such as a stream failure's, are not system error numbers and
        // fall through to the last return.
        if (Code.category() == std::generic_category() || Code.category() == std::system_category())
            return SystemErrorWords(Code.value());
    }
    if (dynamic_cast<const std::invalid_argument*>(&E) || dynamic_cast<const std::out_of_range*>(&E))
        return "a number or a place in the data is not valid";
    return "the program met a fault of its own";
}

std::string ExceptionText(const std::exception& E) {
    // Returned untouched, so its own full stop stays.
    if (const auto* Own = dynamic_cast<const Exception*>(&E)) return Own->Message();
    return AsSentence(ExceptionWords(E));
}
