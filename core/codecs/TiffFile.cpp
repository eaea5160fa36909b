/*
 * Lets libtiff read a picture's bytes through callbacks and turns its failures into faults. The
 * handle libtiff passes back is the TiffFile itself, so Read, Seek and Size all work on its one
 * LibraryInput and share its position. The error handler only raises failed_; the row readers look
 * at the flag after their libtiff calls and throw through Fail.
 */
#include "codecs/TiffFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "picture/PictureLimits.h"

namespace talvek {

namespace {

struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

TiffFile& Of(thandle_t handle) { return *static_cast<TiffFile*>(handle); }

}  // namespace

TiffFile::TiffFile(const ByteSource& bytes) : input_(bytes) {
  const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) throw std::bad_alloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kPictureMemoryLimit));
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &TiffFile::OnError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &TiffFile::OnWarning, this);
  // Opening already runs the callbacks. It stays in the body because OnError may set failed_,
  // which is initialized after tiff_ and would be reset to false if the open were in the
  // initializer list. The "m" turns memory mapping off, in keeping with Map's 0.
  tiff_.reset(TIFFClientOpenExt("picture", "rm", this, &TiffFile::Read, &TiffFile::Write, &TiffFile::Seek,
                                &TiffFile::CloseHandle, &TiffFile::Size, &TiffFile::Map, &TiffFile::Unmap,
                                options.get()));
  if (!tiff_) Fail(FaultCause::TiffBadStructure);
}

void TiffFile::Fail(FaultCause cause) const {
  // The order matters: a fault met while reading explains the failure better than the shortage it
  // leaves, and a shortage better than the caller's cause.
  input_.Rethrow();
  if (input_.RanOut()) Refuse(headerRead_ ? FaultCause::PixelsCutShort : FaultCause::HeaderCut);
  Refuse(cause);
}

std::uint32_t TiffFile::Field32(ttag_t tag) const {
  // The variable must be as wide as the type libtiff stores for the tag, hence two getters. It
  // stays 0 when the tag has neither a value nor a default.
  std::uint32_t value = 0;
  TIFFGetFieldDefaulted(tiff_.get(), tag, &value);
  return value;
}

std::uint16_t TiffFile::Field16(ttag_t tag) const {
  std::uint16_t value = 0;
  TIFFGetFieldDefaulted(tiff_.get(), tag, &value);
  return value;
}

int TiffFile::OnError(TIFF*, void* self, const char*, const char*, va_list) {
  static_cast<TiffFile*>(self)->failed_ = true;
  return 1;  // handled: nothing goes to standard error
}

int TiffFile::OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

tmsize_t TiffFile::Read(thandle_t handle, void* out, tmsize_t size) {
  LibraryInput& input = Of(handle).input_;
  auto* bytes = static_cast<std::uint8_t*>(out);
  tmsize_t done = 0;
  while (done < size) {
    std::size_t got = 0;
    const std::uint8_t* piece = input.Next(std::size_t(size - done), got);
    // A piece may be shorter than asked, so the loop goes on until nothing more comes; libtiff
    // learns of the end from the short count.
    if (got == 0) break;
    std::memcpy(bytes + done, piece, got);
    done += tmsize_t(got);
  }
  return done;
}

tmsize_t TiffFile::Write(thandle_t, void*, tmsize_t) { return 0; }

toff_t TiffFile::Seek(thandle_t handle, toff_t offset, int whence) {
  LibraryInput& input = Of(handle).input_;
  const toff_t base = whence == SEEK_CUR ? input.Offset() : whence == SEEK_END ? input.Size() : 0;
  // Offsets are unsigned, so a step back arrives as a huge number and the sum wraps: from 100, a
  // step of -10 gives 90.
  input.Seek(base + offset);
  return input.Offset();
}

int TiffFile::CloseHandle(thandle_t) { return 0; }
toff_t TiffFile::Size(thandle_t handle) { return Of(handle).input_.Size(); }
int TiffFile::Map(thandle_t, void**, toff_t*) { return 0; }
void TiffFile::Unmap(thandle_t, void*, toff_t) {}

}  // namespace talvek
