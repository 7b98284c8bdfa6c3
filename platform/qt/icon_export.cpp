// Program icons as PNG files (platform/icons.h).
#include <QImage>
#include <QPixmap>
#include <QString>

#include "platform/icons.h"
#include "window_core.h"

namespace platform::icons {

// False for an icon without a pixmap, a size of 0 or less, or a failed save. The picture is
// stretched to a square, and FastTransformation keeps pixel edges hard.
bool writePng(HICON icon, int size, const char* hostPath) {
    QPixmap pixmap = platform::qt::iconPixmap(icon);
    if (pixmap.isNull() || size <= 0) return false;
    QImage scaled = pixmap.toImage().scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.save(QString::fromLocal8Bit(hostPath), "PNG");
}

}  // namespace platform::icons
