// The e-mail window's account: the servers, their security, the user and the address last sent
// from, kept in MailAccount.Ini in the user's folder; the password only in the secret store (never
// in a file). The first log-on asks for all of it through the account dialog; a log-on without a
// known password asks again.
#pragma once

#include "platform/mail/MailClient.h"

#include <functional>
#include <memory>
#include <string>

class TComponent;

// The settings file's path.
std::string MailAccountFileName();
// The account kept in the settings: false when none is kept or it is incomplete.
bool LoadMailAccount(TMailAccount& Account);
// Keeps Account (never a password) in the settings: false with the reason in Error.
bool SaveMailAccount(const TMailAccount& Account, std::string& Error);
// What is wrong with Account before it is kept ("" when nothing is).
std::string MailAccountProblem(const TMailAccount& Account);

// The secret store's key of Account's password.
std::string MailPasswordServer(const TMailAccount& Account);

// Makes the client the window uses; tests put a fake in (an empty function goes back to the
// real client).
using TMailClientFactory = std::function<std::unique_ptr<IMailClient>(const TMailAccount&, const std::string& Password)>;
void SetMailClientFactory(TMailClientFactory Factory);
std::unique_ptr<IMailClient> MakeMailClient(const TMailAccount& Account, const std::string& Password);

// Asks the user for the account and the password, starting from what Account and Password hold,
// in a dialog of Owner (the window asking): true when confirmed. Tests answer instead of the dialog (an empty function goes back to it).
using TMailAccountAsker = std::function<bool(TMailAccount& Account, std::string& Password)>;
void SetMailAccountAsker(TMailAccountAsker Asker);
bool AskMailAccount(TMailAccount& Account, std::string& Password, TComponent* Owner);
