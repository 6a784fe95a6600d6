// A form's normal (restored) bounds: read and set in every window state.
#include "TestControls.h"

#include "platform/win/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

TEST(FormPlacement, NormalBoundsSurviveMaximizingAndTakeEffectOnRestore) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(30, 40, 300, 200);
    EXPECT_EQ(Form->NormalBounds(), Bounds(30, 40, 300, 200));
    Form->Show();
    QCoreApplication::processEvents();
    // In the normal state the normal bounds are the form's bounds: setting them moves the form.
    Form->SetNormalBounds(Bounds(50, 60, 320, 220));
    EXPECT_EQ(Form->BoundsRect(), Bounds(50, 60, 320, 220));

    Form->SetWindowState(wsMaximized);
    QCoreApplication::processEvents();
    ASSERT_TRUE(IsZoomed(Form->Handle()));
    EXPECT_NE(Form->BoundsRect(), Bounds(50, 60, 320, 220));
    EXPECT_EQ(Form->NormalBounds(), Bounds(50, 60, 320, 220));

    // Set while maximised: the form stays maximised and restores to the new rectangle.
    Form->SetNormalBounds(Bounds(70, 80, 340, 240));
    QCoreApplication::processEvents();
    EXPECT_TRUE(IsZoomed(Form->Handle()));
    EXPECT_EQ(Form->NormalBounds(), Bounds(70, 80, 340, 240));
    Form->SetWindowState(wsNormal);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->WindowState(), wsNormal);
    EXPECT_EQ(Form->BoundsRect(), Bounds(70, 80, 340, 240));
    EXPECT_EQ(Form->NormalBounds(), Bounds(70, 80, 340, 240));
}
