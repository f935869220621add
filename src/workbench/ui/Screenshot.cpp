/*
 * Shows a window, runs the event loop until the platform reports it exposed, then grabs its pixels
 * from the screen, counts their colours and writes a PNG. The caller's shot is filled in only once
 * the grab has succeeded, so a failed save still leaves the size and colour count behind.
 */
#include "workbench/ui/Screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <unordered_set>

#include "workbench/ui/WindowData.h"

namespace sv {

bool TakeScreenshot(Window& window, const std::string& pngPath, int timeoutMilliseconds, SScreenshot& shot) {
  QWidget* widget = WidgetOf(window);
  if (widget == nullptr) return false;
  widget->show();
  widget->raise();
  QElapsedTimer timer;
  timer.start();
  // The native handle may not exist yet, so it is tested before each exposure query. The caller's
  // timeout covers this wait alone; the settling time below comes on top.
  while (widget->windowHandle() == nullptr || !widget->windowHandle()->isExposed()) {
    if (timer.elapsed() > timeoutMilliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  // Let the paints reach the display.
  const qint64 settled = timer.elapsed() + 300;
  while (timer.elapsed() < settled) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QScreen* screen = widget->screen();
  if (screen == nullptr) return false;
  const QPixmap pixmap = screen->grabWindow(widget->winId());
  if (pixmap.isNull()) return false;
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  std::unordered_set<uint32_t> colors;
  for (int y = 0; y < image.height() && colors.size() < 4096; ++y) {
    // Format_RGB32 holds one 32-bit word a pixel, which permits this cast; the mask below drops
    // the unused top byte.
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width() && colors.size() < 4096; ++x) colors.insert(line[x] & 0x00FFFFFF);
  }
  shot.size = Size(image.width(), image.height());
  shot.distinctColors = uint32_t(colors.size());
  return image.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace sv
