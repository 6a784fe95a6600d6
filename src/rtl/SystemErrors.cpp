/*
 * Maps an errno value to a clause by one switch, and makes a sentence of it by raising the first
 * letter and adding a full stop. SystemErrorSentence is just the two steps in turn, so a new code
 * needs only a case in SystemErrorWords, worded in lower case and without a full stop.
 */
#include "rtl/SystemErrors.h"

#include <cerrno>

std::string SystemErrorWords(int Code) {
    switch (Code) {
    case ENOENT: return "it does not exist";
    case ENOTDIR: return "a part of its path is not a folder";
    case EISDIR: return "it is a folder";
    case EEXIST: return "it exists already";
    case ENOTEMPTY: return "the folder is not empty";
    case EACCES:
    case EPERM: return "you have no permission for it";
    case EROFS: return "the disk can only be read";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "your share of the disk is used up";
    case EFBIG: return "the file would grow too large";
    case EIO: return "the disk could not be read or written";
    case ENAMETOOLONG: return "its name is too long";
    case ELOOP: return "its links lead round in a circle";
    case EXDEV: return "it is on another disk";
    case EBUSY:
    case ETXTBSY: return "it is in use";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case ENOMEM: return "there is not enough memory";
    case ENXIO:
    case ENODEV: return "the device is not there";
    // EWOULDBLOCK is the same number as EAGAIN on Linux, so a label of its own would be a
    // duplicate case and not compile.
    case EAGAIN: return "the system is busy, try again";
    case EINTR: return "it was interrupted";
    case ECONNREFUSED: return "the server refused the connection";
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE: return "the connection was broken off";
    case ETIMEDOUT: return "there was no answer in time";
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN: return "the network cannot reach it";
    case ENOTCONN: return "there is no connection";
    // Any other code ends here, 0 included, so callers always get a clause that is not empty.
    default: return "the system refused it";
    }
}

std::string SystemErrorSentence(int Code) {
    return AsSentence(SystemErrorWords(Code));
}

std::string AsSentence(std::string Clause) {
    // Only a to z is changed, so a clause that begins with a digit, a quote or a capital stays as
    // it is. An empty clause gives just ".".
    if (!Clause.empty() && Clause[0] >= 'a' && Clause[0] <= 'z') Clause[0] = static_cast<char>(Clause[0] - 'a' + 'A');
    return Clause + ".";
}
