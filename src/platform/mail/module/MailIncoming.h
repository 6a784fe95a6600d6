// The inbox behind a mail client, over IMAP or POP3: one logged-on connection, held until
// LogOff or a broken connection.
#pragma once

#include "platform/mail/module/MailConnection.h"
#include "platform/mail/module/MailMessageFile.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

// Overwrites a password held in memory before its memory is given back (a write the compiler
// keeps).
inline void Wipe(std::string& Password) {
    ::explicit_bzero(Password.data(), Password.size());
}

class IMailIncoming {
public:
    virtual ~IMailIncoming() = default;
    virtual TMailStatus LogOn() = 0;
    virtual void LogOff() = 0;
    virtual bool LoggedOn() const = 0;
    virtual TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) = 0;
    // Message Uid's whole text, as kept on the server, into Into (emptied first) without
    // marking it read; at most IMailClient::MaxMessageSize bytes, within Limit (every try of one
    // fetch passes the same).
    virtual TMailStatus Message(const std::string& Uid, TMessageFile& Into, TMailEnvelope& Envelope,
                                MailConnection::TTransferLimit& Limit) = 0;
    virtual TMailStatus Delete(const std::string& Uid) = 0;
};

// An IMAP listing asks for its envelopes this many messages at a time: libetpan parses a reply
// whole and keeps every string of it registered until the reply is freed, which costs more per
// string the more a reply holds (5 000 envelopes took the same processor time in ranges of 100
// to 400, half as long again in ranges of 800 and five times as long in one reply). A server may
// answer several ranges asked for together in one reply (Dovecot answers four), so the ranges
// stay small.
inline constexpr uint32_t ImapListingBatch = 100;
// The ranges a listing asks for ahead of the answer it reads: they cost no round trip of their
// own (5 000 messages over a link of 60 ms there and back take two), and their commands are far
// less than a socket's buffer holds, so writing them never waits for the server.
inline constexpr uint32_t ImapListingAhead = 32;

// Puts a listing's Envelopes in the order of their messages' Numbers (one for each), each
// message once, as first told of: a server may answer ranges asked for together in any order,
// and tell of a message again unasked.
inline void ImapInMessageOrder(std::vector<TMailEnvelope>& Envelopes, const std::vector<uint32_t>& Numbers) {
    if (std::adjacent_find(Numbers.begin(), Numbers.end(), std::greater_equal<>()) == Numbers.end()) return;
    std::vector<size_t> Order(Numbers.size());
    std::iota(Order.begin(), Order.end(), size_t(0));
    std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Numbers[A] < Numbers[B]; });
    std::vector<TMailEnvelope> Sorted;
    Sorted.reserve(Order.size());
    for (size_t I = 0; I < Order.size(); ++I)
        if (I == 0 || Numbers[Order[I]] != Numbers[Order[I - 1]]) Sorted.push_back(std::move(Envelopes[Order[I]]));
    Envelopes = std::move(Sorted);
}

// The inbox of User with Password at Peer.
std::unique_ptr<IMailIncoming> NewImapIncoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password);
std::unique_ptr<IMailIncoming> NewPop3Incoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password);
