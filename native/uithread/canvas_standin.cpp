/*
 * Moves regions of a canvas image from the VM thread to the window's picture and from there to the
 * screen. showStandInCanvas sends the main window a request that lives on its own stack; show, on
 * the UI thread, copies the region into an off-screen bitmap, answers, and then draws from that
 * bitmap. Later repaints come from the bitmap alone and never touch the source again. The bitmap
 * and its context are made for one client size and replaced together when that size changes.
 */
#include "uithread/canvas_standin.h"

#include <algorithm>
#include <atomic>

#include "window/gdi_drawing.h"
#include "window/message_queue.h"
#include "window/window_position.h"

namespace brevanic::uithread {

namespace {

// Written by the UI thread and read by the VM thread, hence the release store and the acquire
// load.
std::atomic<window::Hwnd> standInWindow{window::kNoWindow};

}  // namespace

void setStandInWindow(window::Hwnd window) {
  standInWindow.store(window, std::memory_order_release);
}

bool showStandInCanvas(const graphics::ImageSurface& source, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height) {
  const window::Hwnd target = standInWindow.load(std::memory_order_acquire);
  if (target == window::kNoWindow) return false;
  StandInShow request{&source, x, y, width, height};
  return window::sendMessage(target, kUiShowCanvas, 0, reinterpret_cast<window::LParam>(&request)) != 0;
}

StandInCanvas::~StandInCanvas() { drop(); }

void StandInCanvas::drop() {
  // The context goes first, because the bitmap is still selected into it and GDI does not delete a
  // selected bitmap.
  if (pictureDc_ != window::kNoDc) window::deleteDC(pictureDc_);
  if (picture_ != window::kNoObject) window::deleteObject(picture_);
  pictureDc_ = window::kNoDc;
  picture_ = window::kNoObject;
  width_ = height_ = 0;
}

void StandInCanvas::show(window::Hwnd window, const StandInShow& request) {
  const window::Rect client = window::getClientRect(window);
  if (client.width() != width_ || client.height() != height_) {
    drop();
    picture_ = window::createCompatibleBitmap(client.width(), client.height());
    // The stored size is still 0 by 0 after drop, so the next show tries again.
    if (picture_ == window::kNoObject) return;
    pictureDc_ = window::createCompatibleDC(window::kNoDc);
    window::selectObject(pictureDc_, picture_);
    width_ = client.width();
    height_ = client.height();
  }
  const graphics::ImageSurface& source = *request.source;
  // Cut to the source, then to the picture: with both 240 by 268, a request for 100 by 50 at (200,
  // 250) leaves 40 by 18.
  const window::Rect region = window::intersect(
      window::intersect({request.x, request.y, request.x + request.width, request.y + request.height},
                        {0, 0, source.width, source.height}),
      {0, 0, width_, height_});
  if (region.empty()) return;
  // The bitmap stands for the source only while the VM thread waits for this answer.
  const window::Hbitmap over =
      window::createBitmapOverSurface(const_cast<graphics::ImageSurface*>(&source));
  const window::Hdc sourceDc = window::createCompatibleDC(window::kNoDc);
  window::selectObject(sourceDc, over);
  window::bitBlt(pictureDc_, region.left, region.top, region.width(), region.height(), sourceDc,
                 region.left, region.top, window::SRCCOPY);
  // Both are released before the answer below, since the bitmap reads the source's own memory and
  // the VM thread may move the image once it runs on.
  window::deleteDC(sourceDc);
  window::deleteObject(over);
  // The source has been read: the VM thread goes on while the picture reaches the screen,
  // drawn through the window's context (what windows above cover stays theirs).
  window::replyMessage(1);
  const window::Hdc dc = window::getDC(window);
  window::bitBlt(dc, region.left, region.top, region.width(), region.height(), pictureDc_,
                 region.left, region.top, window::SRCCOPY);
  window::releaseDC(window, dc);
}

bool StandInCanvas::covers(window::Hwnd window) const {
  const window::Rect client = window::getClientRect(window);
  return picture_ != window::kNoObject && client.width() == width_ && client.height() == height_;
}

bool StandInCanvas::paint(window::Hwnd window) {
  if (picture_ == window::kNoObject) return false;
  const window::Rect client = window::getClientRect(window);
  // Checked before beginPaint, so that on false the damaged area is still marked for the caller's
  // own painting.
  if (client.width() != width_ || client.height() != height_) {
    drop();
    return false;
  }
  window::PaintStruct ps;
  const window::Hdc dc = window::beginPaint(window, ps);
  window::bitBlt(dc, ps.paint.left, ps.paint.top, ps.paint.width(), ps.paint.height(), pictureDc_,
                 ps.paint.left, ps.paint.top, window::SRCCOPY);
  window::endPaint(window, ps);
  return true;
}

}  // namespace brevanic::uithread
