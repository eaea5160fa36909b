/*
 * Turns the cause of a failed picture read into what can be told about it: a broad kind, a Russian
 * phrase and the name of the format concerned. All three come from one constant table indexed by
 * the cause's own number, and a compile-time check ties the table's order to the enum, so the
 * lookups need no search. CheckMemory stands beside them as the one function here that raises a
 * fault, carrying the cause its caller chose.
 */
#include "picture/FaultCause.h"

#include <cstddef>

#include "picture/PictureLimits.h"

namespace talvek {

namespace {

// Rows fill these fields by position, so a new field belongs at the end, with a default, unless
// every row is to change.
struct CauseEntry {
  FaultCause cause;
  // Malformed marks data that breaks its format, Unsupported a form that is not read, TooBig a
  // size over some limit.
  PictureFault kind;
  // A fragment without a capital or a full stop, to be set into a longer message. For some TooBig
  // causes it is advice on how to save the picture instead of a description.
  const char* phrase;
  // Rows that leave this out are reported as BMP; that includes JpegCompression and
  // PngCompression, which name a compression and not the file's format. Null marks a cause tied to
  // no single format, such as NotAPicture.
  const char* pictureKind = "BMP";
};

using enum PictureFault;
using enum FaultCause;

// A row's position must equal its cause's number, so a new cause goes at the same place here as in
// the enum. Limits quoted in the phrases, such as 16 МБ or 30 с, are plain text and do not follow
// a constant when it changes.
constexpr CauseEntry kCauses[] = {
    {FileTooShort, Malformed, "файл слишком короткий"},
    {NotAPicture, Unsupported, "это не BMP, PNG, JPEG, GIF, WebP или TIFF — других рисунков Talvek не знает", nullptr},
    {Os2BitmapArray, Unsupported, "набор рисунков OS/2"},
    {UnknownHeaderSize, Malformed, "неизвестный размер заголовка"},
    {HeaderCut, Malformed, "файл обрывается в заголовке"},

    {SixtyFourBits, Unsupported, "64 бита на точку"},
    {Rle8NotEightBits, Malformed, "сжатие RLE8 не для 8 бит на точку"},
    {Rle4NotFourBits, Malformed, "сжатие RLE4 не для 4 бит на точку"},
    {HuffmanCompression, Unsupported, "сжатие Huffman 1D"},
    {MasksNotSixteenOrThirtyTwoBits, Malformed, "битовые маски не для 16 или 32 бит на точку"},
    {JpegCompression, Unsupported, "сжатие JPEG"},
    {PngCompression, Unsupported, "сжатие PNG"},
    {UnknownCompression, Unsupported, "неизвестный способ сжатия"},
    {BadBitCount, Malformed, "недопустимое число бит на точку"},

    {PlanesNotOne, Malformed, "число плоскостей не равно 1"},
    {WidthNotPositive, Malformed, "ширина рисунка не больше нуля"},
    {HeightZero, Malformed, "высота рисунка равна нулю"},
    {HeightInvalid, Malformed, "недопустимая высота рисунка"},
    {CompressedTopDown, Malformed, "сжатый рисунок записан сверху вниз"},
    {SideTooLarge, TooBig, "ширина или высота больше 1000000 точек"},
    {MorePixelsThanBmpHolds, TooBig, "точек больше, чем вмещает файл BMP"},

    {MaskEmpty, Malformed, "пустая маска цвета"},
    {MaskWiderThanPixel, Malformed, "маска цвета шире точки"},
    {MaskWithHole, Malformed, "маска цвета с разрывами"},
    {MasksOverlap, Malformed, "маски цветов пересекаются"},
    {MasksCut, Malformed, "файл обрывается в масках цветов"},

    {PixelsInsideHeader, Malformed, "точки рисунка начинаются внутри заголовка"},
    {PixelsPastEnd, Malformed, "точки рисунка начинаются за концом файла"},
    {PaletteWithoutRoom, Malformed, "палитра не помещается перед точками рисунка"},
    {NoPalette, Malformed, "нет палитры"},
    {PaletteCut, Malformed, "файл обрывается в палитре"},
    {PixelsCutShort, Malformed, "файл короче, чем нужно для всех точек"},
    {IndexPastPalette, Malformed, "номер цвета за пределами палитры"},

    {RleCut, Malformed, "сжатые данные обрываются"},
    {RleDeltaPastRow, Malformed, "смещение в сжатых данных выходит за строку"},
    {RleDeltaPastPicture, Malformed, "смещение в сжатых данных выходит за рисунок"},
    {RleRowTooLong, Malformed, "сжатая строка длиннее рисунка"},
    {ChangedWhileRead, Malformed, "файл изменился во время чтения"},

    {PictureTooLargeForMemory, TooBig, "рисунок не помещается в память", nullptr},
    {TooManyPixelsToRead, TooBig,
     "столько сжатых точек читались бы дольше 30 с; уменьшите рисунок или сохраните его как BMP", nullptr},
    {PngInterlacedTooLarge, TooBig, "сохраните его без чересстрочной развёртки (interlace)", "PNG"},
    {GifInterlacedTooLarge, TooBig, "сохраните его без чересстрочной развёртки (interlace)", "GIF"},
    {JpegProgressiveTooLarge, TooBig, "сохраните его как обычный JPEG, не прогрессивный", "JPEG"},
    {WebpTooLarge, TooBig, "сохраните его в PNG или JPEG", "WebP"},
    {TiffBandTooLarge, TooBig, "сохраните его в TIFF полосами по нескольку строк, без плиток", "TIFF"},

    {PngBadHeader, Malformed, "неверный заголовок PNG", "PNG"},
    {PngBadChunk, Malformed, "повреждённый блок PNG", "PNG"},
    {PngBadChecksum, Malformed, "неверная контрольная сумма блока PNG", "PNG"},
    {PngUnknownCriticalChunk, Unsupported, "неизвестный обязательный блок PNG", "PNG"},
    {PngChunkTooLarge, TooBig, "служебный блок PNG больше 16 МБ", "PNG"},
    {PngBadPixelData, Malformed, "повреждены сжатые точки PNG", "PNG"},

    {JpegBadStructure, Malformed, "нарушено строение файла JPEG", "JPEG"},
    {JpegBadData, Malformed, "повреждены сжатые данные JPEG", "JPEG"},
    {JpegUnsupported, Unsupported, "12 бит на канал или редкий способ сжатия", "JPEG"},
    {JpegZeroSize, Malformed, "ширина или высота рисунка JPEG равна нулю", "JPEG"},

    {GifBadStructure, Malformed, "нарушено строение файла GIF", "GIF"},
    {GifBadPixelData, Malformed, "повреждены сжатые точки GIF", "GIF"},
    {GifNoFrame, Malformed, "в файле GIF нет ни одного кадра", "GIF"},

    {WebpBadData, Malformed, "повреждены данные WebP", "WebP"},
    {WebpUnsupported, Unsupported, "неизвестная возможность WebP", "WebP"},
    {WebpAnimation, Unsupported, "анимация", "WebP"},

    {TiffBadStructure, Malformed, "нарушено строение файла TIFF", "TIFF"},
    {TiffBadData, Malformed, "повреждены данные точек TIFF", "TIFF"},
    {TiffUnsupported, Unsupported, "такого сочетания цветов, глубины или сжатия libtiff не читает", "TIFF"},
};

// Two swapped rows, a duplicate or a row missing from the middle leave some entry whose cause
// differs from its index, which the loop finds.
constexpr bool EveryCauseInItsPlace() {
  for (std::size_t i = 0; i < std::size(kCauses); ++i)
    if (std::size_t(kCauses[i].cause) != i) return false;
  // A row missing at the very end passes the loop, so the length is compared too. TiffUnsupported
  // stands here as the last cause: when another is added after it, this line must name the new
  // one.
  return std::size(kCauses) == std::size_t(TiffUnsupported) + 1;
}
// The lookups below rely on this: with a row out of place they would return another cause's kind
// and phrase.
static_assert(EveryCauseInItsPlace(), "kCauses lists every cause once, in the order of the enum");

}  // namespace

// A need exactly equal to the limit still passes. The whole need travels with the fault, so that
// whoever catches it can see how much was asked for.
void CheckMemory(FaultCause cause, const MemoryNeed& need) {
  if (need.bytes > kPictureMemoryLimit) throw ReaderFault{cause, need};
}

// The index is not checked at run time, so the cause must be one of the enumerators, not a number
// cast from elsewhere.
PictureFault KindOf(FaultCause cause) { return kCauses[std::size_t(cause)].kind; }

// Points at a string literal, so the caller may keep it and must not free it.
const char* PhraseOf(FaultCause cause) { return kCauses[std::size_t(cause)].phrase; }

// May be null, so callers must test it before using it as text.
const char* PictureKindOf(FaultCause cause) { return kCauses[std::size_t(cause)].pictureKind; }

}  // namespace talvek
