// WIC decoding: stream over a copy of the bytes, first frame, converted to premultiplied BGRA,
// copied into a DIB section. Only ole32 is imported; WIC itself comes through COM.
#include "platform/win32/picture.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>

namespace zelkoria::win32 {
namespace {

// Owns one COM reference.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  // Copying is deleted, so each wrapped reference is released exactly once, here, when the wrapper
  // goes out of scope.
  ~Com() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // Hands the empty slot to a creating call. Each wrapper below is filled once, so no earlier
  // pointer is ever overwritten.
  T** out() { return &p_; }
  void** void_out() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// CreateStreamOnHGlobal wants movable global memory, so the stream gets its own copy.
bool OpenStream(std::span<const unsigned char> bytes, Com<IStream>& stream) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return false;
  void* target = ::GlobalLock(memory);
  if (target != nullptr) std::memcpy(target, bytes.data(), bytes.size());
  ::GlobalUnlock(memory);
  // With fDeleteOnRelease TRUE, the stream frees the memory once it exists. The memory is freed
  // here only when no stream took it over.
  if (target == nullptr || FAILED(::CreateStreamOnHGlobal(memory, TRUE, stream.out()))) {
    ::GlobalFree(memory);
    return false;
  }
  return true;
}

// The pixels are premultiplied: each colour channel is already scaled by alpha. Adding the matte's
// share of what alpha leaves uncovered therefore composes "over" in one step, and the +127 rounds
// to nearest. For example, channel 64 at alpha 128 over a matte of 200 gives uncovered 127,
// (200*127+127)/255 = 100, and 64+100 = 164. While a channel is at most its alpha, the sum stays
// within 255.
void ComposeOverMatte(unsigned char* bgra, std::size_t pixels, COLORREF matte) {
  const unsigned char matteBgr[3] = {GetBValue(matte), GetGValue(matte), GetRValue(matte)};
  for (std::size_t i = 0; i < pixels; ++i, bgra += 4) {
    const unsigned uncovered = 255u - bgra[3];
    for (int c = 0; c < 3; ++c) {
      bgra[c] = static_cast<unsigned char>(bgra[c] + (matteBgr[c] * uncovered + 127) / 255);
    }
    bgra[3] = 255;
  }
}

}  // namespace

// Each step runs only if the one before it succeeded. On any failure an empty picture is returned,
// and the wrappers release whatever was already made.
DecodedPicture DecodePicture(std::span<const unsigned char> bytes, COLORREF matte) {
  // COM is needed only here; a second initialisation is harmless, so no bookkeeping.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  Com<IWICImagingFactory> factory;
  Com<IStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.void_out())) ||
      !OpenStream(bytes, stream) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) {
    return {};
  }

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, like WIC's rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return {};
  // At 32 bits per pixel a row is width*4 bytes. That is already a multiple of four, so WIC's rows
  // and the DIB's rows line up without padding.
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    ::DeleteObject(bitmap);
    return {};
  }
  // Widening before the multiply keeps width*height from being computed in UINT.
  ComposeOverMatte(static_cast<unsigned char*>(bits), std::size_t{width} * height, matte);
  // The caller now owns the bitmap.
  return {bitmap, static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace zelkoria::win32
