#pragma once

#include <cstdint>

#include "picture/PictureError.h"

namespace talvek {

// Every reason the picture readers refuse a file. Its kind of fault and the phrase the user reads
// are kept together in one table, in FaultCause.cpp, in this order.
enum class FaultCause {
  // the file header
  FileTooShort,
  NotAPicture,  // the first bytes match no kind the codecs read
  Os2BitmapArray,
  UnknownHeaderSize,
  HeaderCut,
  // compressions and bits per pixel
  SixtyFourBits,
  Rle8NotEightBits,
  Rle4NotFourBits,
  HuffmanCompression,
  MasksNotSixteenOrThirtyTwoBits,
  JpegCompression,
  PngCompression,
  UnknownCompression,
  BadBitCount,
  // the picture's size
  PlanesNotOne,
  WidthNotPositive,
  HeightZero,
  HeightInvalid,
  CompressedTopDown,
  SideTooLarge,
  MorePixelsThanBmpHolds,
  // bit fields
  MaskEmpty,
  MaskWiderThanPixel,
  MaskWithHole,
  MasksOverlap,
  MasksCut,
  // palette and pixels
  PixelsInsideHeader,
  PixelsPastEnd,
  PaletteWithoutRoom,
  NoPalette,
  PaletteCut,
  PixelsCutShort,
  IndexPastPalette,
  // RLE streams
  RleCut,
  RleDeltaPastRow,
  RleDeltaPastPicture,
  RleRowTooLong,
  // the file as a whole
  ChangedWhileRead,
  // any other kind of picture
  PictureTooLargeForMemory,
  TooManyPixelsToRead,
  // a picture whose reader needs it whole, past the memory limit: each names the remedy
  PngInterlacedTooLarge,
  GifInterlacedTooLarge,
  JpegProgressiveTooLarge,
  WebpTooLarge,
  TiffBandTooLarge,
  // PNG
  PngBadHeader,
  PngBadChunk,
  PngBadChecksum,
  PngUnknownCriticalChunk,
  PngChunkTooLarge,
  PngBadPixelData,
  // JPEG
  JpegBadStructure,
  JpegBadData,
  JpegUnsupported,
  JpegZeroSize,
  // GIF
  GifBadStructure,
  GifBadPixelData,
  GifNoFrame,
  // WebP
  WebpBadData,
  WebpUnsupported,
  WebpAnimation,
  // TIFF
  TiffBadStructure,
  TiffBadData,
  TiffUnsupported,
};

PictureFault KindOf(FaultCause cause);
// The kind of picture the cause belongs to ("BMP", "PNG", ...), or null for any kind.
const char* PictureKindOf(FaultCause cause);
// A short Russian phrase, without a full stop, that goes inside the message about the file.
const char* PhraseOf(FaultCause cause);

// What a picture would take in memory, read in the way its file asks for.
struct MemoryNeed {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint64_t bytes = 0;
};

// A fault a codec found while parsing or decoding, before the file's name is attached:
// PixelSource turns it into a PictureError.
struct ReaderFault {
  FaultCause cause;
  MemoryNeed memory{};  // for the causes of a picture too large for the memory limit
};

[[noreturn]] inline void Refuse(FaultCause cause) { throw ReaderFault{cause}; }

// Refuses, for `cause`, a picture whose reading would keep more than kPictureMemoryLimit.
void CheckMemory(FaultCause cause, const MemoryNeed& need);

}  // namespace talvek
