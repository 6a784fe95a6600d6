/*
 * Checks the two texts made from a caught exception: a phrase that can stand inside a longer
 * sentence, and a whole sentence with a capital and a full stop. A table pairs each exception with
 * both texts, and a loop throws every entry again and compares them inside the handler.
 * EInOutError passes its own message through, while the standard exceptions are told by their type
 * or error code.
 */
#include "rtl/ExceptionText.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <future>
#include <system_error>

// The program's own exception keeps its message; the standard library's are told in the program's
// words, never with their own text.
TEST(ExceptionText, EachKindIsToldInTheProgramsWords) {
    const struct {
        // An exception_ptr keeps the thrown object's real type, so one table can hold unrelated
        // classes.
        std::exception_ptr Thrown;
        // For EInOutError the phrase is the message without its last full stop; the one after the
        // file name stays.
        const char* Words;
        const char* Text;
    } Cases[] = {
        {std::make_exception_ptr(EInOutError("Cannot create file \"a\". The disk is full.", ENOSPC)),
         "Cannot create file \"a\". The disk is full", "Cannot create file \"a\". The disk is full."},
        {std::make_exception_ptr(std::bad_alloc()), "there is not enough memory", "There is not enough memory."},
        {std::make_exception_ptr(std::bad_array_new_length()), "there is not enough memory",
         "There is not enough memory."},
        {std::make_exception_ptr(std::length_error("basic_string::_M_create")), "it is too large to be held in memory",
         "It is too large to be held in memory."},
        {std::make_exception_ptr(std::invalid_argument("stoi")), "a number or a place in the data is not valid",
         "A number or a place in the data is not valid."},
        {std::make_exception_ptr(std::out_of_range("vector::_M_range_check")),
         "a number or a place in the data is not valid", "A number or a place in the data is not valid."},
        {std::make_exception_ptr(std::system_error(EACCES, std::system_category())), "you have no permission for it",
         "You have no permission for it."},
        {std::make_exception_ptr(std::system_error(std::make_error_code(std::future_errc::no_state))),
         "the program met a fault of its own", "The program met a fault of its own."},
        {std::make_exception_ptr(std::runtime_error("vector::_M_realloc_insert")), "the program met a fault of its own",
         "The program met a fault of its own."},
    };
    for (const auto& Case : Cases) {
        try {
            std::rethrow_exception(Case.Thrown);
        } catch (const std::exception& E) {
            // The original text appears only in a failure's output, to tell which entry failed.
            SCOPED_TRACE(E.what());
            EXPECT_EQ(ExceptionWords(E), Case.Words);
            EXPECT_EQ(ExceptionText(E), Case.Text);
        }
    }
}
