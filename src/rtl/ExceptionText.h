// What an exception says to the user. The program's own exceptions carry their message; the
// standard library's say only where they came from ("std::bad_alloc", "basic_string::_M_create",
// "stoi"), so they are told in the program's words instead.
#pragma once

#include <exception>
#include <string>

// Why E stopped the work, as a clause that follows a colon ("there is not enough memory"); the
// program's own exception gives its message without its last full stop, which the caller's
// sentence ends with.
std::string ExceptionWords(const std::exception& E);

// E as a message of its own: the program's own exception's message, or a sentence ("There is not
// enough memory.").
std::string ExceptionText(const std::exception& E);
