// The picture of an mpv player inside a widget of ours: mpv renders each frame through its
// software renderer into an image the widget paints, so the video shows in the page that holds
// the widget on every platform (and on the offscreen one), never in a window of mpv's own.
//
// Frames are rendered on a thread of their own, as mpv asks of a renderer: it waits for mpv's
// word that a frame is due, renders at the widget's size in device pixels (mpv scales the video
// and adds the black bars) and hands the image to the GUI thread. While the widget is hidden the
// frames are taken without drawing, so playback keeps its pace; showing or resizing it draws the
// frame on show again.
#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct mpv_handle;
struct mpv_render_context;

class TMpvVideo {
public:
    // Mpv must have been started with the video output "libmpv" and outlive this object. The
    // widget is made a child of Parent. Raises Exception when mpv has no software renderer.
    TMpvVideo(mpv_handle* Mpv, QWidget* Parent);
    // Stops the rendering and frees the widget unless its parent freed it first.
    ~TMpvVideo();
    TMpvVideo(const TMpvVideo&) = delete;
    TMpvVideo& operator=(const TMpvVideo&) = delete;

    // The widget the video shows in; null once its parent has freed it.
    QWidget* Widget() const { return FWidget; }

private:
    // What the surface tells of itself: its size in device pixels, whether it is shown.
    void SurfaceChanged(QSize Size, bool Shown);
    void RenderLoop();
    // Renders the frame on show into an image of Size; skips the drawing when Size is empty.
    QImage Render(QSize Size);

    mpv_render_context* FContext = nullptr;
    QPointer<QWidget> FWidget;
    // Takes the rendered frames on the GUI thread; queued frames go with it.
    std::unique_ptr<QObject> FReceiver;

    std::mutex FLock;
    std::condition_variable FWake;
    bool FStop = false;
    bool FFrameDue = false;
    bool FRedraw = false;
    QSize FSize;
    bool FShown = false;
    std::thread FThread;
};
