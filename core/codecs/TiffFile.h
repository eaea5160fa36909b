#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>

#include "codecs/LibraryInput.h"
#include "picture/ByteSource.h"
#include "picture/FaultCause.h"

namespace talvek {

// The first page of a TIFF opened through libtiff over a picture's bytes, with libtiff's
// allocations capped by the memory limit and its errors kept instead of printed.
class TiffFile {
 public:
  // Throws ReaderFault when libtiff cannot read the file's header and first directory.
  explicit TiffFile(const ByteSource& bytes);
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* Get() const { return tiff_.get(); }
  // Whether libtiff has reported an error since the file was opened.
  bool Failed() const { return failed_; }
  // Marks the header read: a file that runs out after it is cut short in its pixels.
  void HeaderRead() { headerRead_ = true; }

  // Throws what a read met, else the file cut short where it ran out, else `cause`.
  [[noreturn]] void Fail(FaultCause cause) const;

  std::uint32_t Field32(ttag_t tag) const;
  std::uint16_t Field16(ttag_t tag) const;

 private:
  struct Close {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
  };

  static int OnError(TIFF*, void* self, const char*, const char*, va_list);
  static int OnWarning(TIFF*, void*, const char*, const char*, va_list);
  static tmsize_t Read(thandle_t handle, void* out, tmsize_t size);
  static tmsize_t Write(thandle_t, void*, tmsize_t);
  static toff_t Seek(thandle_t handle, toff_t offset, int whence);
  static int CloseHandle(thandle_t);
  static toff_t Size(thandle_t handle);
  static int Map(thandle_t, void**, toff_t*);
  static void Unmap(thandle_t, void*, toff_t);

  LibraryInput input_;
  std::unique_ptr<TIFF, Close> tiff_;
  bool failed_ = false;
  bool headerRead_ = false;
};

}  // namespace talvek
