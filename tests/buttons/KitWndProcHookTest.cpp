// Hook components on forms: chaining, MDI client hooks, unhooking, and the theme manager's
// answer to a theme change that its own broadcast sends back.
#include "buttons/KitApplication.h"
#include "buttons/KitThemeManager.h"

#include "platform/win/Themes.h"
#include "platform/win/Window.h"
#include "ui/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Logs every message of WM_USER + n it sees as its letter.
class TLoggingHook : public TKitWndProcComponent {
public:
    TLoggingHook(TComponent* AOwner, std::string& ALog, char ALetter)
        : TKitWndProcComponent(AOwner), Log(ALog), Letter(ALetter) {}
    // A reference, so several hooks write into one string and its letters show the order in which
    // they ran.
    std::string& Log;
    char Letter;

protected:
    void OwnerWndProc(TMessage& Message) override {
        if (Message.Msg == WM_USER + 1) Log += Letter;
        // Passing the message on keeps the chain going; without it the hooks set earlier would not
        // see the message.
        TKitWndProcComponent::OwnerWndProc(Message);
    }
};

TEST(KitWndProcHook, TwoHooksChainAndUnhookPutsTheProcedureBack) {
    auto Form = std::make_unique<TForm>(nullptr);
    std::string Log;
    Form->HandleNeeded();
    auto* First = new TLoggingHook(Form.get(), Log, 'a');
    auto* Second = new TLoggingHook(Form.get(), Log, 'b');
    EXPECT_TRUE(First->HookOwner());
    EXPECT_FALSE(First->HookOwner());  // already hooked
    EXPECT_TRUE(Second->HookOwner());
    Form->Perform(WM_USER + 1, 0, 0);
    // The hook set last runs first and then hands over to the one before it.
    EXPECT_EQ(Log, "ba");
    // Freeing a hook also removes it. The two go in the reverse order of hooking, so each puts
    // back the procedure it found.
    Second->Free();
    First->UnhookOwner();
    Form->Perform(WM_USER + 1, 0, 0);
    EXPECT_EQ(Log, "ba");
}

TEST(KitWndProcHook, NoOwnerMeansNoHook) {
    TKitXPThemeManager* Manager = KitThemeManager();
    // The shared manager belongs to no component, so there is no window to hook.
    EXPECT_EQ(Manager->Owner(), nullptr);
    EXPECT_FALSE(Manager->HookOwner());
    EXPECT_FALSE(Manager->IsHooked());
}

TEST(KitWndProcHook, MDIMainFormHooksItsClientWindow) {
    auto Form = std::make_unique<TForm>(nullptr);
    // Set before the handle is made, so that the window is created with its MDI client.
    Form->SetFormStyle(fsMDIForm);
    Form->HandleNeeded();
    std::string Log;
    auto* Hook = new TLoggingHook(Form.get(), Log, 'c');
    EXPECT_EQ(Hook->MDIKind(), 2);
    ASSERT_TRUE(Hook->HookOwner());
    EXPECT_EQ(Hook->OwnerHandle(), Form->ClientHandle());
    // Sent straight to the client window, because that is the one hooked here and not the form's
    // own.
    SendMessage(Form->ClientHandle(), WM_USER + 1);
    EXPECT_EQ(Log, "c");
    Hook->Free();
    SendMessage(Form->ClientHandle(), WM_USER + 1);
    EXPECT_EQ(Log, "c");
}

TEST(KitThemeManager, ThemeChangeOnItsFormReappliesOnceWithoutEndlessRecursion) {
    SetThemeActive(true);
    KitApplication()->SetThemesEnabled(true);
    auto Form = std::make_unique<TForm>(nullptr);
    Form->Show();
    int ThemeMessages = 0;
    auto Previous = Form->WindowProc;
    // Installed before the manager hooks the form, and taken out after the manager is freed.
    Form->WindowProc = [&](TMessage& Message) {
        if (Message.Msg == WM_THEMECHANGED) ++ThemeMessages;
        Previous(Message);
    };
    auto* Manager = new TKitXPThemeManager(Form.get());
    ASSERT_TRUE(Manager->HookOwner());
    SendMessage(Form->Handle(), WM_THEMECHANGED);
    // The original message and the two broadcasts of switching off and on again.
    EXPECT_EQ(ThemeMessages, 3);
    EXPECT_TRUE(KitApplication()->ThemesEnabled());
    Manager->Free();
    // The counting procedure refers to locals that are destroyed before Form, so it must be gone
    // by then.
    Form->WindowProc = Previous;
    SetThemeActive(false);
}

} // namespace
