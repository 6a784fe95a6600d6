// What the e-mail window's tests share: a mailbox in memory behind the mail client interface, a
// user folder and a cache of their own, the account answered without the dialog, and message
// boxes recorded and answered.
#pragma once

#include "app/Globals.h"
#include "collections/EMail.h"
#include "collections/EMailAccount.h"
#include "collections/EMailFolderRemoval.h"
#include "collections/MailAddr.h"
#include "platform/mail/SecretStore.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace EMailTest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

inline void WriteFile(const fs::path& Path, const std::string& Data) { std::ofstream(Path, std::ios::binary) << Data; }

// The server's side: the inbox, what was asked of it and what it was sent.
struct TMailbox {
    struct TFile {
        std::string Name;          // the name the client gives it in the message's folder
        std::string Data;
        std::string ReportedPath;  // when set, the path reported instead of Folder/Name
    };
    struct TMessage {
        TMailEnvelope Envelope;
        std::string Text;
        std::vector<TFile> Files;
        std::string TooComplex;  // as the client reports a message it did not take apart
        bool Html = false;       // Text is the message's HTML form
    };
    // One copy sent: its recipient and its attachments (name and bytes, kept in Copies), and the
    // message it answers with its thread.
    struct TCopy {
        std::string Recipient;
        std::string Subject;
        std::vector<std::string> Names;
        std::string InReplyTo;
        std::vector<std::string> References;
    };

    std::vector<TMessage> Messages;
    TMailStatus LogOnStatus, EnvelopesStatus, FetchStatus, SendStatus;
    // The fetch of a message by its Uid ends so (the mail reader stopping on that message).
    std::map<std::string, TMailStatus> FetchEnds;
    std::set<std::string> Refused;  // recipients answered 550
    fs::path Copies;                // where sent attachments are copied, Recipient/Name
    int LogOns = 0;
    std::vector<std::string> Fetched, Deleted, Calls;
    std::vector<TCopy> Sent;
    // With HoldSend, sending waits for Cancel, then fails as stopped, or for Release. With
    // HoldFetch, a message whose files are written waits for Cancel or Release, then comes whole;
    // with HoldEnvelopes, so does the listing.
    bool HoldSend = false, HoldFetch = false, HoldEnvelopes = false;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Holding = false, Cancelled = false, Released = false;
    // Listings and fetches under way at once. The window's calls share one mail reader, so a
    // second call beside the first mixes their replies: Overlapped records that it happened. With
    // OverlapWait, a fetch waits that long for another call to begin beside it.
    int Running = 0;
    bool Overlapped = false;
    std::chrono::milliseconds OverlapWait{0};
    void AwaitHolding() {
        std::unique_lock Hold(Lock);
        Changed.wait(Hold, [this] { return Holding; });
    }
    bool IsHolding() {
        std::lock_guard Hold(Lock);
        return Holding;
    }
    // Called by a held call: waits for Cancel or Release; true when cancelled.
    bool Hold() {
        std::unique_lock Hold(Lock);
        Holding = true;
        Changed.notify_all();
        Changed.wait(Hold, [this] { return Cancelled || Released; });
        return Cancelled;
    }
    void Release() {
        std::lock_guard Hold(Lock);
        Released = true;
        Changed.notify_all();
    }

    // A call during which the mail reader ended; MessageAtFault: on the message a fetch read.
    static TMailStatus ReaderEnded(TReaderEnd End, bool MessageAtFault) {
        TMailStatus Status = TMailStatus::Failed("The mail reader ended.");
        Status.ReaderEnd = End;
        Status.MessageAtFault = MessageAtFault;
        return Status;
    }

    // n messages "Subject i" from "Sender i" <si@x>; Unread lists the unread ones.
    void Fill(int Count, const std::set<int>& Unread) {
        for (int I = 0; I < Count; ++I) {
            TMessage M;
            M.Envelope.Uid = "uid" + std::to_string(I);
            M.Envelope.FromName = "Sender " + std::to_string(I);
            M.Envelope.FromAddress = "s" + std::to_string(I) + "@x";
            M.Envelope.To = {"me@x"};
            M.Envelope.Subject = "Subject " + std::to_string(I);
            M.Envelope.Seen = !Unread.count(I);
            M.Text = "Text " + std::to_string(I);
            Messages.push_back(M);
        }
    }
};

// Counts a listing or fetch as under way while it lives.
struct TUnderWay {
    explicit TUnderWay(TMailbox& Box) : Box(Box) {
        std::lock_guard Hold(Box.Lock);
        if (++Box.Running > 1) Box.Overlapped = true;
        Box.Changed.notify_all();
    }
    ~TUnderWay() {
        std::lock_guard Hold(Box.Lock);
        --Box.Running;
    }
    TMailbox& Box;
};

class TFakeClient : public IMailClient {
public:
    explicit TFakeClient(std::shared_ptr<TMailbox> Box) : FBox(std::move(Box)) {}
    TMailStatus LogOn() override {
        FBox->Calls.push_back("LogOn");
        ++FBox->LogOns;
        FLoggedOn = FBox->LogOnStatus.Ok;
        return FBox->LogOnStatus;
    }
    // The mail reader's end closes the connection: the next call logs on afresh.
    TMailStatus Ended(TMailStatus Status) {
        if (Status.ReaderEnd != TReaderEnd::None || Status.ServerUnreadable) FLoggedOn = false;
        return Status;
    }
    void LogOff() override { FLoggedOn = false; }
    // A log-on the test makes fail drops the held connection too.
    bool LoggedOn() const override { return FLoggedOn && FBox->LogOnStatus.Ok; }
    TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) override {
        const TUnderWay UnderWay(*FBox);
        FBox->Calls.push_back("Envelopes");
        if (!FBox->EnvelopesStatus) return Ended(FBox->EnvelopesStatus);
        for (const auto& M : FBox->Messages) Result.push_back(M.Envelope);
        if (FBox->HoldEnvelopes) FBox->Hold();
        return {};
    }
    TMailStatus Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) override {
        const TUnderWay UnderWay(*FBox);
        FBox->Calls.push_back("Fetch");
        if (FBox->OverlapWait.count()) {
            std::unique_lock Hold(FBox->Lock);
            FBox->Changed.wait_for(Hold, FBox->OverlapWait, [this] { return FBox->Running > 1; });
        }
        if (!FBox->FetchStatus) return Ended(FBox->FetchStatus);
        FBox->Fetched.push_back(Uid);
        if (const auto End = FBox->FetchEnds.find(Uid); End != FBox->FetchEnds.end()) return Ended(End->second);
        for (const auto& M : FBox->Messages)
            if (M.Envelope.Uid == Uid) {
                Result.Envelope = M.Envelope;
                Result.Text = M.Text;
                Result.TooComplex = M.TooComplex;
                Result.Html = M.Html;
                for (const auto& F : M.Files) {
                    if (!F.Name.empty()) WriteFile(fs::path(Folder) / F.Name, F.Data);
                    // "FOLDER" in a reported path stands for the message's folder.
                    std::string Path = F.ReportedPath.empty() ? Folder + "/" + F.Name : F.ReportedPath;
                    if (Path.rfind("FOLDER", 0) == 0) Path = Folder + Path.substr(6);
                    Result.Attachments.push_back({F.Name, Path, F.Data.size(), ""});
                }
                if (FBox->HoldFetch) FBox->Hold();
                return {};
            }
        return TMailStatus::Failed("No such message.");
    }
    TMailStatus Delete(const std::string& Uid) override {
        FBox->Calls.push_back("Delete");
        FBox->Deleted.push_back(Uid);
        return {};
    }
    TMailStatus Send(const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result) override {
        FBox->Calls.push_back("Send");
        if (FBox->HoldSend && FBox->Hold()) return TMailStatus::Failed(Stopped);
        if (!FBox->SendStatus) return FBox->SendStatus;
        for (const std::string& To : Mail.To) {
            if (FBox->Refused.count(To)) {
                Result.push_back({To, false, "550 No such user here"});
                continue;
            }
            TMailbox::TCopy Copy{To, Mail.Subject, {}, Mail.InReplyTo, Mail.References};
            for (const std::string& File : Mail.Attachments) {
                const std::string Name = fs::path(File).filename();
                if (!FBox->Copies.empty()) {
                    fs::create_directories(FBox->Copies / To);
                    fs::copy_file(File, FBox->Copies / To / Name, fs::copy_options::overwrite_existing);
                }
                Copy.Names.push_back(Name);
            }
            FBox->Sent.push_back(Copy);
            Result.push_back({To, true, ""});
        }
        return {};
    }
    void Cancel() override {
        std::lock_guard Hold(FBox->Lock);
        FBox->Cancelled = true;
        FBox->Changed.notify_all();
    }

private:
    std::shared_ptr<TMailbox> FBox;
    bool FLoggedOn = false;
};

// A message box as recorded: its text; answered with Answer (IDYES, IDNO...) or, for a save
// dialog, with SaveAs as the chosen name. The tests' session has no keyring, so the notice that
// the password is not kept comes with every first account: it is counted apart.
struct TBoxes {
    std::vector<std::string> Texts;
    int PasswordNotices = 0;
    int Answer = IDYES;
    std::string SaveAs;
    std::vector<std::string> Open;
    bool Contains(const std::string& Part) const {
        for (const std::string& T : Texts)
            if (T.find(Part) != std::string::npos) return true;
        return false;
    }
};

// Opens the mail module (it lies beside the program, not beside the tests) before anything asks
// for it, so that the tests against real servers find it whichever test runs first. The secret
// service is pointed nowhere: passwords stay in memory, never in the desktop's keyring.
inline bool LoadMailModule() {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumivex-tests-bus", 1);
    return ::dlopen(LUMIVEX_RESOURCE_FOLDER "/liblumivex_mail.so", RTLD_NOW | RTLD_GLOBAL) != nullptr;
}

// A user folder and a cache of their own, the fake mailbox behind the window and the account
// answered by the test (counting the questions).
struct TEMailFixture {
    TEMailFixture() {
        static const bool ModuleLoaded = LoadMailModule();
        EXPECT_TRUE(ModuleLoaded) << ::dlerror();
        setenv("LUMIVEX_HOME", (Root / "user").c_str(), 1);
        setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
        fs::create_directories(Root / "user");
        Box->Copies = Root / "copies";
        SetMailClientFactory([Box = Box](const TMailAccount&, const std::string&) {
            return std::make_unique<TFakeClient>(Box);
        });
        SetMailAccountAsker([this](TMailAccount& Account, std::string& Password) {
            ++Asked;
            Account.Incoming = {"mail.test", 993, TMailSecurity::Tls};
            Account.Outgoing = {"mail.test", 465, TMailSecurity::Tls};
            Account.User = "me";
            Password = "secret";
            return true;
        });
        SecretStore::Forget("mail.test", "me");
        SetMessageBoxHook([this](const TMessageBoxRequest& R) {
            if (R.Dialog && R.Kind == TMessageBoxRequest::SaveDialogCall) {
                if (Boxes.SaveAs.empty()) return IDCANCEL;
                R.Dialog->FileName = Boxes.SaveAs;
                return IDOK;
            }
            if (R.Dialog) {
                if (Boxes.Open.empty()) return IDCANCEL;
                R.Dialog->FileName = Boxes.Open.front();
                R.Dialog->Files = Boxes.Open;
                return IDOK;
            }
            if (R.Text == PasswordNotKeptText) {
                ++Boxes.PasswordNotices;
                return IDOK;
            }
            Boxes.Texts.push_back(R.Text);
            return Boxes.Answer;
        });
        Globals().FromAddress = "me@x";
        Globals().DefaultTo = {};
        EMail1 = Window.get();
        MailAddr1 = Book.get();
    }
    ~TEMailFixture() {
        Window.reset();
        // The window's folders go on the removal's thread: gone before the test's folder goes.
        MailFolderRemoval().Await(std::chrono::minutes(1));
        Book.reset();
        EMail1 = nullptr;
        MailAddr1 = nullptr;
        SetMessageBoxHook(nullptr);
        SetMailClientFactory(nullptr);
        SetMailAccountAsker(nullptr);
        SecretStore::Forget("mail.test", "me");
        Globals().FromAddress.clear();
        Restore("XDG_CACHE_HOME", OldCache);
        Restore("LUMIVEX_HOME", OldHome);
    }
    static std::optional<std::string> Saved(const char* Name) {
        const char* Value = std::getenv(Name);
        return Value ? std::optional<std::string>(Value) : std::nullopt;
    }
    static void Restore(const char* Name, const std::optional<std::string>& Value) {
        if (Value) setenv(Name, Value->c_str(), 1);
        else unsetenv(Name);
    }
    // Shows the window in Mode ("S" or "R") and waits for the inbox.
    void Show(const char* Mode) {
        Globals().EMailMode = Mode;
        Window->Show();
        Window->WaitForMail();
    }
    TEMail1& W() { return *Window; }
    fs::path MailCache() const { return Root / "cache" / "lumivex" / "mail"; }

    QTemporaryDir Temp;
    fs::path Root{Temp.path().toStdString()};
    std::optional<std::string> OldHome = Saved("LUMIVEX_HOME"), OldCache = Saved("XDG_CACHE_HOME");
    std::shared_ptr<TMailbox> Box = std::make_shared<TMailbox>();
    TBoxes Boxes;
    int Asked = 0;
    std::unique_ptr<TMailAddr1> Book{new TMailAddr1(nullptr)};
    std::unique_ptr<TEMail1> Window{new TEMail1(nullptr)};
};

// Clicks Node in the window's tree, as the user does, and waits for what that starts.
inline void ClickNode(TEMail1& W, TTreeNode* Node) {
    W.TreeView1->SetSelected(Node);
    W.TreeView1Click(W.TreeView1);
    W.WaitForMail();
}

}  // namespace EMailTest
