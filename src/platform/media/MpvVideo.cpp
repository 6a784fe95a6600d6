/*
 * Three kinds of thread meet here. mpv's callback and the widget's size and visibility events only
 * set flags under FLock and wake RenderLoop. That loop takes the flags, renders without the lock
 * and queues the finished image to the GUI thread, where the widget paints it. FWidget is touched
 * on the GUI thread alone, while FSize, FShown and the flags are shared under the lock once the
 * render thread runs.
 */
#include "platform/media/MpvVideo.h"

#include "rtl/Exceptions.h"
#include "rtl/ThreadCheck.h"

#include <QMetaObject>
#include <QPainter>
#include <QEvent>
#include <QPaintEvent>

#include <mpv/render.h>

#include <functional>
#include <utility>

namespace MpvVideoImpl {

// The widget: covers its parent (following its size), paints the last frame rendered (stretched
// to its size until the frame of the new size comes), black before the first, and tells its
// owner when its size or visibility changes.
class TSurface : public QWidget {
public:
    explicit TSurface(QWidget* Parent) : QWidget(Parent) {
        // paintEvent fills the whole rectangle in both its branches, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (Parent) {
            Parent->installEventFilter(this);
            setGeometry(Parent->rect());
        }
        show();
    }

    std::function<void(QSize, bool)> OnChanged;

    void SetFrame(QImage Frame) {
        FFrame = std::move(Frame);
        update();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Returning false below lets the parent still handle its own resize.
        if (Watched == parent() && Event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        if (FFrame.isNull()) Painter.fillRect(rect(), Qt::black);
        else Painter.drawImage(rect(), FFrame);
    }
    void resizeEvent(QResizeEvent*) override { Tell(); }
    void showEvent(QShowEvent*) override { Tell(); }
    void hideEvent(QHideEvent*) override { Tell(); }

private:
    void Tell() {
        // Device pixels, not Qt's logical ones: 400 by 300 at a ratio of 1.5 is told as 600 by
        // 450.
        if (OnChanged) OnChanged(size() * devicePixelRatio(), isVisible());
    }

    QImage FFrame;
};

// mpv's pixel layout of QImage::Format_RGB32 on a little-endian machine.
constexpr const char* PixelFormat = "bgr0";

}  // namespace MpvVideoImpl

using MpvVideoImpl::PixelFormat;
using MpvVideoImpl::TSurface;

TMpvVideo::TMpvVideo(mpv_handle* Mpv, QWidget* Parent) : FReceiver(std::make_unique<QObject>()) {
    char Api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param Params[] = {{MPV_RENDER_PARAM_API_TYPE, Api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&FContext, Mpv, Params) < 0)
        throw Exception("The media player cannot show video.");
    auto* Surface = new TSurface(Parent);
    FWidget = Surface;
    // The surface showed itself before OnChanged was set, so its first size and visibility are
    // read here.
    FSize = Surface->size() * Surface->devicePixelRatio();
    FShown = Surface->isVisible();
    Surface->OnChanged = [this](QSize Size, bool Shown) { SurfaceChanged(Size, Shown); };
    // Called on mpv's threads, which must not be kept waiting: it only wakes the renderer.
    mpv_render_context_set_update_callback(
        FContext,
        [](void* Data) {
            auto* Self = static_cast<TMpvVideo*>(Data);
            {
                const std::lock_guard Guard(Self->FLock);
                Self->FFrameDue = true;
            }
            Self->FWake.notify_one();
        },
        this);
    // Started last, since the loop reads the context, size and visibility set above; a frame
    // announced earlier is kept in FFrameDue.
    FThread = std::thread([this] { RenderLoop(); });
}

TMpvVideo::~TMpvVideo() {
    {
        const std::lock_guard Guard(FLock);
        FStop = true;
    }
    FWake.notify_one();
    // The loop uses the context and the receiver, so it must have ended before either is freed.
    FThread.join();
    mpv_render_context_set_update_callback(FContext, nullptr, nullptr);
    mpv_render_context_free(FContext);
    // Images still queued are dropped with the receiver; their calls hold this object's pointer.
    FReceiver.reset();
    delete FWidget.data();
}

void TMpvVideo::SurfaceChanged(QSize Size, bool Shown) {
    {
        const std::lock_guard Guard(FLock);
        FSize = Size;
        FShown = Shown;
        // Hiding also cancels a redraw not yet taken up. Several changes before the loop wakes end
        // in one redraw at the latest size.
        FRedraw = Shown;
    }
    FWake.notify_one();
}

void TMpvVideo::RenderLoop() {
    std::unique_lock Guard(FLock);
    for (;;) {
        FWake.wait(Guard, [this] { return FStop || FFrameDue || FRedraw; });
        if (FStop) return;
        // Both flags are cleared while the lock is held, so a change that comes during the
        // rendering sets them anew and gets another round.
        const bool Due = std::exchange(FFrameDue, false);
        const bool Redraw = std::exchange(FRedraw, false);
        // A hidden widget gives an empty size, which makes Render skip the drawing.
        const QSize Size = FShown ? FSize : QSize();
        // Rendering can take long; holding the lock would stall mpv's callback and the GUI thread.
        Guard.unlock();
        const bool NewFrame = Due && (mpv_render_context_update(FContext) & MPV_RENDER_UPDATE_FRAME);
        if (NewFrame || Redraw) {
            QImage Frame = Render(Size);
            // A null image, from a skipped or failed rendering, leaves the widget's last frame in
            // place.
            if (!Frame.isNull())
                QMetaObject::invokeMethod(
                    FReceiver.get(),
                    ThreadCheck::HandedCall([this, Frame = std::move(Frame)]() mutable {
                        if (auto* Surface = static_cast<TSurface*>(FWidget.data())) Surface->SetFrame(std::move(Frame));
                    }),
                    Qt::QueuedConnection);
        }
        Guard.lock();
    }
}

QImage TMpvVideo::Render(QSize Size) {
    // The frame is taken at once, not held back to its display time: the player's clock keeps
    // the pace, and a late frame is better than a stalled one.
    int NoWait = 0;
    if (Size.isEmpty()) {
        int Skip = 1;
        mpv_render_param Params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &Skip},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &NoWait},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(FContext, Params);
        return {};
    }
    QImage Frame(Size, QImage::Format_RGB32);
    int Extent[2] = {Size.width(), Size.height()};
    // Bytes from one row to the next: at four bytes a pixel, a width of 600 gives 2400.
    size_t Stride = static_cast<size_t>(Frame.bytesPerLine());
    mpv_render_param Params[] = {{MPV_RENDER_PARAM_SW_SIZE, Extent},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(PixelFormat)},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &Stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, Frame.bits()},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &NoWait},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(FContext, Params) < 0) return {};
    // The fourth byte is left undefined by mpv; Format_RGB32 wants it opaque.
    for (int Y = 0; Y < Frame.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Frame.scanLine(Y));
        // Only the alpha byte changes: 0x00123456 becomes 0xFF123456.
        for (int X = 0; X < Frame.width(); ++X) Line[X] |= 0xFF000000u;
    }
    return Frame;
}
