/*
 * Renders the icons of the process-wide cache at one fixed size and keeps their positions equal to
 * the cache's indices. Sync takes the overlay images off the tail, appends the missing icons and
 * puts the overlays back behind them. The constructor runs it once; later calls return early
 * unless the number of icons has changed.
 */
#include "shell/UNavShellControlsTreeImages.h"

#include "platform/shellns/ShFileInfo.h"

#include <QIcon>
#include <QImage>

namespace UNavShellControlsTreeImagesImpl {
QImage IconImage(const QIcon& Icon, int Width, int Height) {
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    if (!Icon.isNull()) Image = Icon.pixmap(Width, Height).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Qt may return a pixmap smaller than asked for, while the list needs images of one size.
    if (Image.width() != Width || Image.height() != Height) Image = Image.scaled(Width, Height);
    return Image;
}
} // namespace UNavShellControlsTreeImagesImpl

TNavSysImageList::TNavSysImageList(TComponent* AOwner, int Size) : TCustomImageList(Size, Size, AOwner) { Sync(); }

void TNavSysImageList::Sync() {
    using namespace UNavShellControlsTreeImagesImpl;
    const int Icons = ShIconCount();
    const int Overlays = 2;
    // With 10 icons the list holds 12 images. If the cache grows to 13, images 10 and 11 go, icons
    // 10 to 12 are added and the overlays land at 13 and 14.
    const int Have = Count() >= Overlays ? Count() - Overlays : 0;
    // The test of Count lets a new list get its overlays even while the cache has no icons.
    if (Count() >= Overlays && Have == Icons) return;
    while (Count() > Have) Delete(Count() - 1);
    for (int I = Have; I < Icons; ++I) AddImage(IconImage(ShIconOf(I), Width(), Height()));
    for (int Slot = 0; Slot < Overlays; ++Slot) {
        const int Index = AddImage(IconImage(ShOverlayIcon(Slot + 1), Width(), Height()));
        Overlay(Index, static_cast<TOverlay>(Slot));
    }
}
