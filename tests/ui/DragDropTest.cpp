/*
 * Checks drag data both as a plain conversion and as events arriving at a real window. The first
 * tests turn TDragData into MIME data and back, and filter incoming URI lists. The later ones send
 * Qt drag events through DropOn to a shown form, which takes them either as WM_DROPFILES, after
 * DragAcceptFiles, or through a registered TDropTarget. In both cases the window must refuse drops
 * before it has asked for them or after it has withdrawn, and the action DropOn returns shows what
 * the source would be told.
 */
#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/Clipbrd.h"
#include "ui/DragDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what a window's drop target is told and answers with a fixed effect.
class TRecordingTarget : public TDropTarget {
public:
    // The tests change this between drops to have the same target give another answer.
    DWORD Answer = DROPEFFECT_COPY;
    std::vector<std::string> Log;
    TDragData Dropped;
    void DragEnter(const TDragData& Data, DWORD, TPoint, DWORD& Effect) override {
        Log.push_back("enter " + std::to_string(Data.Files().size()));
        // Effect comes in as the set the source allows, and masking keeps the answer within it.
        // With copy and move offered (1 | 2 = 3), an answer of move gives 3 & 2 = 2, while link
        // gives 3 & 4 = 0, no effect at all.
        Effect &= Answer;
    }
    void DragOver(DWORD, TPoint, DWORD& Effect) override {
        Log.push_back("over");
        Effect &= Answer;
    }
    void DragLeave() override { Log.push_back("leave"); }
    void Drop(const TDragData& Data, DWORD, TPoint, DWORD& Effect) override {
        Log.push_back("drop");
        Dropped = Data;
        Effect &= Answer;
    }
};

// Sends a drag enter, a move and a drop of Data to the widget; returns the drop's action.
Qt::DropAction DropOn(QWidget* W, const QMimeData& Data, Qt::DropActions Allowed) {
    const QPointF P(5, 5);
    QDragEnterEvent Enter(P.toPoint(), Allowed, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Enter);
    QDragMoveEvent Move(P.toPoint(), Allowed, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Move);
    QDropEvent Drop(P, Allowed, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Drop);
    // An event nobody accepted may still carry a proposed action, so acceptance is looked at
    // first.
    return Drop.isAccepted() ? Drop.dropAction() : Qt::IgnoreAction;
}

} // namespace

TEST(DragDrop, FilesDraggedOutAsUriList) {
    TDragData Data;
    // The space and the byte 0xFF, which is not valid UTF-8, both need percent escapes in a URI;
    // the byte must survive without passing through a text conversion.
    Data.SetFiles({"/home/user/Pictures/a b.jpg", "/home/user/Pictures/c\xff.png"});
    const UINT Private = RegisterClipboardFormat("Lumivex Organizer Entry");
    Data.SetFormat(Private, "entry-bytes");
    const std::unique_ptr<QMimeData> Mime = Data.ToMimeData();
    ASSERT_TRUE(Mime->hasFormat("text/uri-list"));
    EXPECT_EQ(Mime->data("text/uri-list").toStdString(),
              "file:///home/user/Pictures/a%20b.jpg\r\nfile:///home/user/Pictures/c%FF.png\r\n");
    EXPECT_EQ(Mime->data(QString::fromStdString(ClipboardFormatMimeType(Private))).toStdString(),
              "entry-bytes");

    // And back: the two paths, byte for byte, and the private format.
    const TDragData Back = TDragData::FromMimeData(*Mime);
    EXPECT_EQ(Back.Files(), Data.Files());
    EXPECT_TRUE(Back.HasFormat(CF_HDROP));
    EXPECT_EQ(Back.GetFormat(Private), "entry-bytes");
}

TEST(DragDrop, DroppedUriListsNameOnlyCleanLocalFiles) {
    QMimeData Mime;
    // Of the four entries only the last is kept: the first has no scheme, the second names another
    // host and the third climbs out of its folder with \"..\". The %FF of the last comes back as
    // one raw byte.
    Mime.setData("text/uri-list", "relative.jpg\r\nfile://other.host/a.jpg\r\nfile:///pics/../etc/passwd\r\n"
                                  "file:///pics/ok%FF.jpg\r\n");
    EXPECT_EQ(TDragData::FromMimeData(Mime).Files(), std::vector<std::string>{"/pics/ok\xff.jpg"});
}

TEST(DragDrop, DroppedUriListReachesTheWindowAsDroppedFiles) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 100);
    Form->Show();
    std::vector<std::string> Names;
    TPoint At;
    const HWND Wnd = Form->Handle();
    // Old gets its value from this very call, hence the capture by reference; the lambda reads it
    // only when a message arrives. WM_DROPFILES is dealt with here and not passed on.
    const TWndProc Old = SubclassWindow(Wnd, [&](TMessage& M) {
        if (M.Msg == WM_DROPFILES) {
            const HDROP Drop = static_cast<HDROP>(M.WParam);
            // The index 0xFFFFFFFF asks for the number of files instead of a name.
            const UINT Count = DragQueryFile(Drop, 0xFFFFFFFFu, nullptr, 0);
            for (UINT I = 0; I < Count; ++I) {
                char Buffer[257];
                const UINT Len = DragQueryFile(Drop, I, Buffer, sizeof(Buffer));
                // With no buffer the call returns the length of the name without its terminator,
                // which must equal the length copied above.
                EXPECT_EQ(Len, DragQueryFile(Drop, I, nullptr, 0));
                Names.push_back(Buffer);
            }
            DragQueryPoint(Drop, At);
            DragFinish(Drop);
            EXPECT_EQ(DragQueryFile(Drop, 0xFFFFFFFFu, nullptr, 0), 0u); // gone
            return;
        }
        Old(M);
    });
    QMimeData Data;
    // The web address travels in the same list but names no local file, so only two names are
    // expected.
    Data.setUrls({QUrl::fromLocalFile("/tmp/one.jpg"), QUrl::fromLocalFile("/tmp/two words.bmp"),
                  QUrl("https://example.com/not-a-file.png")});
    QWidget* W = GetWindowWidget(Wnd);
    // Not accepted until asked for.
    EXPECT_EQ(DropOn(W, Data, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_TRUE(Names.empty());
    DragAcceptFiles(Wnd, 1);
    // Move is on offer too, yet a window that takes files this way answers copy.
    EXPECT_EQ(DropOn(W, Data, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(Names, (std::vector<std::string>{"/tmp/one.jpg", "/tmp/two words.bmp"}));
    EXPECT_EQ(At, TPoint(5, 5));
    // Text alone is not a file drop.
    QMimeData Text;
    Text.setText("plain");
    EXPECT_EQ(DropOn(W, Text, Qt::CopyAction), Qt::IgnoreAction);
    DragAcceptFiles(Wnd, 0);
    Names.clear();
    EXPECT_EQ(DropOn(W, Data, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_TRUE(Names.empty());
    // The hook refers to locals that end before Form does, so the old procedure goes back first.
    SubclassWindow(Wnd, Old);
}

TEST(DragDrop, DropTargetChoosesTheEffect) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->Show();
    const HWND Wnd = Form->Handle();
    TRecordingTarget Target;
    ASSERT_EQ(RegisterDragDrop(Wnd, &Target), 1);
    EXPECT_EQ(RegisterDragDrop(Wnd, &Target), 0); // one target per window
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/b.jpg")});
    QWidget* W = GetWindowWidget(Wnd);
    Target.Answer = DROPEFFECT_MOVE;
    EXPECT_EQ(DropOn(W, Data, Qt::CopyAction | Qt::MoveAction), Qt::MoveAction);
    // One drop gives one call of each kind, in this order, and the target sees both files already
    // on entering.
    EXPECT_EQ(Target.Log, (std::vector<std::string>{"enter 2", "over", "drop"}));
    EXPECT_EQ(Target.Dropped.Files(), (std::vector<std::string>{"/tmp/a.jpg", "/tmp/b.jpg"}));
    Target.Answer = DROPEFFECT_LINK; // not offered by the source: refused
    EXPECT_EQ(DropOn(W, Data, Qt::CopyAction | Qt::MoveAction), Qt::IgnoreAction);
    // Target is destroyed before Form, so it must be unregistered while it still exists. The
    // second call finds nothing to remove.
    EXPECT_EQ(RevokeDragDrop(Wnd), 1);
    EXPECT_EQ(RevokeDragDrop(Wnd), 0);
    // The two drops above left entries here, which would hide whether the last one still reached
    // the target.
    Target.Log.clear();
    DropOn(W, Data, Qt::CopyAction);
    EXPECT_TRUE(Target.Log.empty());
}
