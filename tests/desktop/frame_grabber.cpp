// MIT-SHM images are set up once and checked at every step: a segment that cannot be made or
// attached falls back to XGetImage instead of leaving every grab empty.
#include "frame_grabber.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace desktop {

FrameGrabber::~FrameGrabber() {
  DropShared();
  if (copy_ != nullptr) XDestroyImage(copy_);
}

void FrameGrabber::DropShared() {
  if (shared_ == nullptr) return;
  if (segment_.shmaddr != nullptr) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
  }
  shared_->data = nullptr;  // the segment is not XDestroyImage's to free
  XDestroyImage(shared_);
  shared_ = nullptr;
  segment_ = {};
}

bool FrameGrabber::ShareImage(int width, int height) {
  if (shared_ != nullptr || shareFailed_) return shared_ != nullptr;
  shareFailed_ = true;  // until every step below has worked
  if (!XShmQueryExtension(display_)) return false;
  Screen* screen = DefaultScreenOfDisplay(display_);
  shared_ = XShmCreateImage(display_, DefaultVisualOfScreen(screen), DefaultDepthOfScreen(screen),
                            ZPixmap, nullptr, &segment_, width, height);
  if (shared_ == nullptr) return false;
  segment_.shmid = shmget(IPC_PRIVATE, shared_->bytes_per_line * shared_->height, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    DropShared();
    return false;
  }
  void* address = shmat(segment_.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    DropShared();
    return false;
  }
  segment_.shmaddr = shared_->data = static_cast<char*>(address);
  segment_.readOnly = False;
  const bool attached = XShmAttach(display_, &segment_);
  XSync(display_, False);
  shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  if (!attached) {
    DropShared();
    return false;
  }
  shareFailed_ = false;
  return true;
}

XImage* FrameGrabber::Grab(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) {
    return nullptr;
  }
  const int width = attributes.width, height = attributes.height;
  // Another window, or the same program started at another scale: a shared image of its size.
  if (shared_ != nullptr && (shared_->width != width || shared_->height != height)) DropShared();
  if (ShareImage(width, height)) {
    if (XShmGetImage(display_, window, shared_, 0, 0, AllPlanes)) return shared_;
    // The server could not read into the segment (it may not see it at all): stop asking it to.
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable) {
      DropShared();
      shareFailed_ = true;
    }
  }
  if (copy_ != nullptr) XDestroyImage(copy_);
  copy_ = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
  return copy_;
}

}  // namespace desktop
