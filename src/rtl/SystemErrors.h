// The system's error codes (errno) in the program's words, for every message that tells the user
// why a file, a folder or a connection failed. The system's own texts ("No such file or
// directory") are never shown.
#pragma once

#include <string>

// Why, as a clause that follows a colon: lower case, without a full stop ("the disk is full").
std::string SystemErrorWords(int Code);

// Why, as a sentence of its own ("The disk is full.").
std::string SystemErrorSentence(int Code);

// A clause in lower case made a sentence of its own: its first letter a capital, a full stop after it.
std::string AsSentence(std::string Clause);
