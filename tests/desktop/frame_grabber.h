// Grabs one window's content over and over, as a poll of a starting program does: through
// MIT-SHM where the server offers it, so no poll copies the whole image down the socket.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace desktop {

class FrameGrabber {
 public:
  explicit FrameGrabber(Display* display) : display_(display) {}
  ~FrameGrabber();
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  // The window's content, valid until the next Grab; nullptr when it cannot be read (not
  // viewable yet, gone).
  XImage* Grab(Window window);

 private:
  // A shared image of the given size, made on the first grab of that size; false when MIT-SHM
  // cannot be had (no extension, no segment, the server cannot attach it): every grab then uses
  // XGetImage.
  bool ShareImage(int width, int height);
  void DropShared();

  Display* display_;
  bool shareFailed_ = false;
  XImage* shared_ = nullptr;  // reused while grabs keep its size
  XShmSegmentInfo segment_{};
  XImage* copy_ = nullptr;  // the last XGetImage answer
};

}  // namespace desktop
