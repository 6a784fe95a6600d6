// Mouse cursors over Qt's cursor shapes and cursor files.
#include "platform/win/Cursors.h"

#include "platform/win/IcoImage.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "rtl/Exceptions.h"

#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <map>

namespace CursorsImpl {

// Handles are keys into Cursors, which owns the Qt cursors; Ids and Shapes only refer to those
// keys. Numbering starts at 1 because 0 stands for the hidden cursor, and NextHandle only counts
// up, so a handle left over after DestroyCursor finds nothing rather than a different cursor.
struct TCursorTable {
    std::map<HCURSOR, QCursor> Cursors;
    std::map<TCursor, HCURSOR> Ids;
    // Handles of the built-in shapes, which DestroyCursor keeps.
    std::map<Qt::CursorShape, HCURSOR> Shapes;
    HCURSOR NextHandle = 1;
    HCURSOR Current = 0;
    // Tells "SetCursor was never called" apart from a Current of 0, which is a deliberately hidden
    // cursor.
    bool CurrentSet = false;
};

TCursorTable& Table() {
    static TCursorTable Instance;
    return Instance;
}

// The default branch covers crDefault, crArrow and any id without a case, so every id yields a
// shape.
Qt::CursorShape ShapeForId(TCursor Id) {
    switch (Id) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crSQLWait: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// Creates the handle on first use and caches it by shape, so ids with the same shape share one:
// crHourGlass and crSQLWait both get the WaitCursor handle.
HCURSOR ShapeHandle(Qt::CursorShape Shape) {
    TCursorTable& T = Table();
    auto It = T.Shapes.find(Shape);
    if (It != T.Shapes.end())
        return It->second;
    const HCURSOR Handle = T.NextHandle++;
    T.Cursors.emplace(Handle, QCursor(Shape));
    T.Shapes.emplace(Shape, Handle);
    return Handle;
}

// Built-in ids run downwards from 0 to -22, hence the reversed-looking comparison; -5 lies in the
// range although no constant names it.
bool IsBuiltInId(TCursor Id) {
    return Id <= crDefault && Id >= crSizeAll;
}

// The window whose cursor SetCursor changes: the capture window, else the one under the mouse.
QWidget* CursorWidget() {
    HWND Wnd = GetCapture();
    if (!Wnd)
        Wnd = MouseWindow();
    return GetWindowWidget(Wnd);
}

} // namespace CursorsImpl

HCURSOR GetCursorForId(TCursor Id) {
    using namespace CursorsImpl;
    TCursorTable& T = Table();
    auto It = T.Ids.find(Id);
    // SetCursorForId stores handles unchecked, so the handle must still exist in Cursors;
    // otherwise the id falls back to its shape.
    if (It != T.Ids.end() && T.Cursors.count(It->second))
        return It->second;
    return ShapeHandle(ShapeForId(Id));
}

void SetCursorForId(TCursor Id, HCURSOR Cursor) {
    using namespace CursorsImpl;
    // For a built-in id, 0 changes nothing, and a cursor already put there stays; for other ids, 0
    // removes the entry.
    if (IsBuiltInId(Id) && Cursor == 0)
        return;
    if (Cursor == 0)
        Table().Ids.erase(Id);
    else
        Table().Ids[Id] = Cursor;
}

HCURSOR LoadCursorFromFile(const std::string& FileName) {
    using namespace CursorsImpl;
    const HCURSOR Arrow = ShapeHandle(Qt::ArrowCursor);
    QFile File(QString::fromStdString(FileName));
    if (!File.open(QIODevice::ReadOnly))
        return Arrow;
    const QByteArray Data = File.readAll();
    QImage Image;
    int HotX = 0;
    int HotY = 0;
    try {
        const TIconFile Cursor = ReadIcon(reinterpret_cast<const uint8_t*>(Data.constData()), static_cast<size_t>(Data.size()));
        if (Cursor.Type != IcoTypeCursor || Cursor.Entries.empty())
            return Arrow;
        // The first image, as the desktop shows cursors at one size.
        const TIconEntry& Entry = Cursor.Entries.front();
        Image = IconEntryImage(Entry);
        // Keeps the hot spot inside the image: with a 32-pixel width, a stored 40 becomes 31.
        HotX = std::min<int>(Entry.HotSpotX, Image.width() - 1);
        HotY = std::min<int>(Entry.HotSpotY, Image.height() - 1);
    } catch (const EReadError&) {
        return Arrow;
    }
    TCursorTable& T = Table();
    // A handle is taken only once decoding has succeeded. It is not entered in Shapes, which is
    // what lets DestroyCursor free it.
    const HCURSOR Handle = T.NextHandle++;
    T.Cursors.emplace(Handle, QCursor(QPixmap::fromImage(Image), HotX, HotY));
    return Handle;
}

BOOL DestroyCursor(HCURSOR Cursor) {
    using namespace CursorsImpl;
    TCursorTable& T = Table();
    // Built-in handles report success but stay, since Shapes would otherwise keep handing out a
    // handle with no cursor behind it.
    for (const auto& [Shape, Handle] : T.Shapes)
        if (Handle == Cursor)
            return 1;
    if (T.Cursors.erase(Cursor) == 0)
        return 0;
    // Drops every id that used the freed handle; erase returns the next valid iterator, so the
    // loop advances in either case.
    for (auto It = T.Ids.begin(); It != T.Ids.end();)
        It = It->second == Cursor ? T.Ids.erase(It) : std::next(It);
    return 1;
}

QCursor CursorToQt(HCURSOR Cursor) {
    using namespace CursorsImpl;
    if (Cursor == 0)
        return QCursor(Qt::BlankCursor);
    auto It = Table().Cursors.find(Cursor);
    return It != Table().Cursors.end() ? It->second : QCursor(Qt::ArrowCursor);
}

HCURSOR SetCursor(HCURSOR Cursor) {
    using namespace CursorsImpl;
    TCursorTable& T = Table();
    // Read before Current is overwritten. The first call returns the arrow, not 0, so a caller
    // that later restores the result does not hide the cursor.
    const HCURSOR Previous = T.CurrentSet ? T.Current : ShapeHandle(Qt::ArrowCursor);
    T.Current = Cursor;
    T.CurrentSet = true;
    if (QWidget* Widget = CursorWidget())
        Widget->setCursor(CursorToQt(Cursor));
    return Previous;
}

HCURSOR GetCursor() {
    using namespace CursorsImpl;
    return Table().CurrentSet ? Table().Current : ShapeHandle(Qt::ArrowCursor);
}
