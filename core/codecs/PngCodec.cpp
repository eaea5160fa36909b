#include "codecs/PngCodec.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>

#include "codecs/DecodedRows.h"
#include "codecs/LibraryInput.h"
#include "picture/PictureLimits.h"

namespace talvek {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Text, profiles and the like: far larger ones are an attack, not a picture.
constexpr std::size_t kChunkLimit = std::size_t(16) << 20;
constexpr std::size_t kChunkCacheLimit = std::size_t(64) << 20;

FaultCause CauseOf(int error, bool headerRead) {
  using enum FaultCause;
  switch (error) {
    case SPNG_IO_EOF:
    case SPNG_EOF:
      return headerRead ? PixelsCutShort : HeaderCut;
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT:
      return SideTooLarge;
    case SPNG_EMEM:
    case SPNG_EOVERFLOW:
      return PictureTooLargeForMemory;
    case SPNG_ESIGNATURE:
    case SPNG_EWIDTH:
    case SPNG_EHEIGHT:
    case SPNG_EBIT_DEPTH:
    case SPNG_ECOLOR_TYPE:
    case SPNG_ECOMPRESSION_METHOD:
    case SPNG_EFILTER_METHOD:
    case SPNG_EINTERLACE_METHOD:
    case SPNG_EIHDR_SIZE:
    case SPNG_ENOIHDR:
      return PngBadHeader;
    case SPNG_ECHUNK_CRC:
      return PngBadChecksum;
    case SPNG_ECHUNK_UNKNOWN_CRITICAL:
      return PngUnknownCriticalChunk;
    case SPNG_ECHUNK_LIMITS:
      return PngChunkTooLarge;
    case SPNG_ENOPLTE:
      return NoPalette;
    case SPNG_EPLTE_IDX:
      return IndexPastPalette;
    case SPNG_EIDAT_TOO_SHORT:
    case SPNG_EIDAT_STREAM:
    case SPNG_EZLIB:
    case SPNG_EFILTER:
      return PngBadPixelData;
    default:  // a chunk out of place, of a bad size, or with bad contents
      return PngBadChunk;
  }
}

// How the rows of the file's colour type and depth become rows of a layout.
enum class Conversion {
  None,       // indexes or grey of 1 to 8 bits, used as they come
  Grey16,     // 16-bit grey to 8-bit indexes of a grey palette
  GreyAlpha,  // grey with alpha over white, 8 or 16 bits
  Rgb,        // red, green, blue to blue, green, red, 8 or 16 bits
  RgbAlpha,   // the same with alpha over white
};

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

class PngRows final : public RowDecoder {
 public:
  PngRows(const ByteSource& bytes, const WholePicture& whole)
      : input_(bytes), context_(spng_ctx_new(0)), level_(whole.level) {
    if (!context_) throw std::bad_alloc();
    spng_ctx* context = context_.get();
    Check(spng_set_png_stream(context, &PngRows::Read, this));
    Check(spng_set_image_limits(context, kMaxPictureSide, kMaxPictureSide));
    Check(spng_set_chunk_limits(context, kChunkLimit, kChunkCacheLimit));
    Check(spng_get_ihdr(context, &header_));
    headerRead_ = true;
    ChooseLayout();
    Check(spng_decode_image(context, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE));
    const int channels = Channels();
    storedRowBytes_ = (std::size_t(header_.width) * std::size_t(channels) * header_.bit_depth + 7) / 8;
    if (conversion_ == Conversion::None) {
      row_.emplace(storedRowBytes_);
    } else {
      stored_.assign(storedRowBytes_, 0);
      row_.emplace(std::size_t(header_.width) * (rowKind_ == RowKind::Bgr24 ? 3 : 1));
    }
    if (header_.interlace_method != SPNG_INTERLACE_NONE) {
      // Every row is kept until the last pass that writes to it: as stored, or which of its
      // pixels are white.
      const std::size_t maskRowBytes = (std::size_t(header_.width) + 7) / 8;
      const auto kept = [&](std::size_t rowBytes) {
        return std::uint64_t(rowBytes + ChunkReader::kReadableAfter) * header_.height;
      };
      mask_ = KeepsWhiteMask(whole, FaultCause::PngInterlacedTooLarge, {Width(), Height(), kept(storedRowBytes_)},
                             kept(maskRowBytes));
      interlaced_.emplace(Height(), mask_ ? maskRowBytes : storedRowBytes_);
      indexWhite_.fill(kPastPalette);
      for (std::size_t i = 0; i < palette_.size(); ++i) indexWhite_[i] = level_.IsWhite(palette_[i]);
    }
  }

  std::int32_t Width() const { return std::int32_t(header_.width); }
  std::int32_t Height() const { return std::int32_t(header_.height); }
  RowKind Kind() const { return mask_ ? RowKind::Indexed1 : rowKind_; }
  std::vector<Rgb> Palette() const { return mask_ ? BlackAndWhite() : palette_; }

  void NextRow() override {
    if (mask_) {
      if (nextRow_ == 0) DecodeAllPasses();
      if (nextRow_ > 0) interlaced_->Release(nextRow_ - 1);
      maskRow_ = interlaced_->Row(nextRow_++);
      return;
    }
    std::uint8_t* stored = conversion_ == Conversion::None ? row_->Data() : stored_.data();
    if (interlaced_) {
      if (nextRow_ == 0) DecodeAllPasses();
      if (nextRow_ > 0) interlaced_->Release(nextRow_ - 1);
      const std::uint8_t* whole = interlaced_->Row(nextRow_);
      std::memcpy(stored, whole, storedRowBytes_);
    } else {
      Decoded(spng_decode_row(context_.get(), stored, storedRowBytes_));
    }
    ++nextRow_;
    Convert(stored, row_->Data());
  }

  const std::uint8_t* Row() override { return mask_ ? maskRow_ : row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  static int Read(spng_ctx*, void* user, void* out, std::size_t length) {
    auto* self = static_cast<PngRows*>(user);
    return self->input_.ReadExact(static_cast<std::uint8_t*>(out), length) ? 0 : SPNG_IO_EOF;
  }

  void Check(int error) const {
    if (error == 0) return;
    input_.Rethrow();
    Refuse(CauseOf(error, headerRead_));
  }
  // The last row's call reports the image's end, which is no fault.
  void Decoded(int error) const {
    if (error != SPNG_EOI) Check(error);
  }

  int Channels() const {
    switch (header_.color_type) {
      case SPNG_COLOR_TYPE_TRUECOLOR:
        return 3;
      case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return 2;
      case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
        return 4;
      default:
        return 1;
    }
  }

  void ChooseLayout() {
    spng_trns trns{};
    const int trnsRead = spng_get_trns(context_.get(), &trns);
    if (trnsRead != SPNG_ECHUNKAVAIL) Check(trnsRead);
    const bool hasTrns = trnsRead == 0;
    const int depth = header_.bit_depth;
    switch (header_.color_type) {
      case SPNG_COLOR_TYPE_INDEXED: {
        spng_plte plte{};
        Check(spng_get_plte(context_.get(), &plte));
        for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
          const spng_plte_entry& e = plte.entries[i];
          const unsigned alpha = hasTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
          palette_.push_back({OverWhite(e.red, alpha), OverWhite(e.green, alpha), OverWhite(e.blue, alpha)});
        }
        rowKind_ = IndexedKindOf(depth);
        break;
      }
      case SPNG_COLOR_TYPE_GRAYSCALE:
        if (depth == 16) {
          conversion_ = Conversion::Grey16;
          palette_ = GreyPalette(8);
          rowKind_ = RowKind::Indexed8;
        } else {
          palette_ = GreyPalette(depth);
          if (hasTrns && trns.gray < palette_.size()) palette_[trns.gray] = {255, 255, 255};
          rowKind_ = IndexedKindOf(depth);
        }
        break;
      case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        conversion_ = Conversion::GreyAlpha;
        palette_ = GreyPalette(8);
        rowKind_ = RowKind::Indexed8;
        break;
      case SPNG_COLOR_TYPE_TRUECOLOR:
        conversion_ = Conversion::Rgb;
        rowKind_ = RowKind::Bgr24;
        break;
      default:
        conversion_ = Conversion::RgbAlpha;
        rowKind_ = RowKind::Bgr24;
        break;
    }
    if (hasTrns) transparent_ = trns;
  }

  void DecodeAllPasses() {
    spng_row_info info{};
    for (;;) {
      const int error = spng_get_row_info(context_.get(), &info);
      if (error == SPNG_EOI) return;
      Check(error);
      if (info.row_num >= header_.height || info.pass < 0 || info.pass > 6) Refuse(FaultCause::PngBadPixelData);
      std::uint8_t* kept = interlaced_->Row(std::int32_t(info.row_num));
      std::uint8_t* stored = conversion_ == Conversion::None ? row_->Data() : stored_.data();
      // libspng ORs the pixels of fewer than 8 bits into the row it is given.
      if (mask_) std::memset(stored, 0, storedRowBytes_);
      const int decoded = spng_decode_row(context_.get(), mask_ ? stored : kept, storedRowBytes_);
      if (mask_ && (decoded == 0 || decoded == SPNG_EOI)) {
        Convert(stored, row_->Data());
        MarkWhitePixels(info.pass, kept);
      }
      if (decoded == SPNG_EOI) return;
      Check(decoded);
    }
  }

  // The white pixels of pass `pass` in the layout's row just decoded, into the row's mask; the
  // indexes are checked here, as the mask keeps none.
  void MarkWhitePixels(int pass, std::uint8_t* mask) const {
    constexpr int kFirstColumn[] = {0, 4, 0, 2, 0, 1, 0}, kColumnStep[] = {8, 8, 4, 4, 2, 2, 1};
    const std::uint8_t* row = row_->Data();
    const int bits = rowKind_ == RowKind::Bgr24 ? 24 : IndexBitsOf(rowKind_);
    for (std::size_t x = std::size_t(kFirstColumn[pass]); x < header_.width; x += std::size_t(kColumnStep[pass])) {
      if (bits == 24) {
        if (level_.IsWhite({row[3 * x + 2], row[3 * x + 1], row[3 * x]})) MarkWhite(mask, x);
        continue;
      }
      const std::uint8_t white = indexWhite_[bits == 8 ? row[x] : IndexAt(row, x, bits)];
      if (white == kPastPalette) Refuse(FaultCause::IndexPastPalette);
      if (white) MarkWhite(mask, x);
    }
  }

  // The stored sample at `i` of a row of 8- or 16-bit samples, scaled to 8 bits, and raw.
  std::uint8_t Sample(const std::uint8_t* stored, std::size_t i) const {
    return header_.bit_depth == 16 ? ScaleChannel(Raw(stored, i), 16) : stored[i];
  }
  unsigned Raw(const std::uint8_t* stored, std::size_t i) const {
    if (header_.bit_depth != 16) return stored[i];
    std::uint16_t sample;
    std::memcpy(&sample, stored + 2 * i, 2);  // libspng gives host order
    return sample;
  }

  void Convert(const std::uint8_t* in, std::uint8_t* out) const {
    const std::size_t width = header_.width;
    switch (conversion_) {
      case Conversion::None:
        return;
      case Conversion::Grey16:
        for (std::size_t x = 0; x < width; ++x)
          out[x] = transparent_ && Raw(in, x) == transparent_->gray ? 255 : Sample(in, x);
        return;
      case Conversion::GreyAlpha:
        for (std::size_t x = 0; x < width; ++x) out[x] = OverWhite(Sample(in, 2 * x), Sample(in, 2 * x + 1));
        return;
      case Conversion::Rgb:
        if (header_.bit_depth == 8 && !transparent_) {
          for (std::size_t x = 0; x < width; ++x, in += 3, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
          return;
        }
        for (std::size_t x = 0; x < width; ++x, out += 3) {
          if (transparent_ && Raw(in, 3 * x) == transparent_->red && Raw(in, 3 * x + 1) == transparent_->green &&
              Raw(in, 3 * x + 2) == transparent_->blue) {
            out[0] = out[1] = out[2] = 255;
          } else {
            out[0] = Sample(in, 3 * x + 2), out[1] = Sample(in, 3 * x + 1), out[2] = Sample(in, 3 * x);
          }
        }
        return;
      case Conversion::RgbAlpha:
        for (std::size_t x = 0; x < width; ++x, out += 3) {
          const unsigned alpha = Sample(in, 4 * x + 3);
          out[0] = OverWhite(Sample(in, 4 * x + 2), alpha);
          out[1] = OverWhite(Sample(in, 4 * x + 1), alpha);
          out[2] = OverWhite(Sample(in, 4 * x), alpha);
        }
        return;
    }
  }

  LibraryInput input_;
  std::unique_ptr<spng_ctx, ContextFree> context_;
  spng_ihdr header_{};
  bool headerRead_ = false;
  RowKind rowKind_ = RowKind::Bgr24;
  Conversion conversion_ = Conversion::None;
  std::vector<Rgb> palette_;
  std::optional<spng_trns> transparent_;
  std::size_t storedRowBytes_ = 0;
  std::vector<std::uint8_t> stored_;  // a stored row, where it is converted
  std::optional<LayoutRow> row_;
  std::optional<InterlacedRows> interlaced_;
  WhiteLevel level_;   // of the mask
  bool mask_ = false;  // an interlaced picture kept as its white mask
  static constexpr std::uint8_t kPastPalette = 2;
  std::array<std::uint8_t, 256> indexWhite_{};  // for the mask: 1 where an index is white, kPastPalette past it
  const std::uint8_t* maskRow_ = nullptr;       // the current row of the mask
  std::int32_t nextRow_ = 0;
};

bool IsPng(std::span<const std::uint8_t> head) {
  return head.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), head.begin());
}

}  // namespace

const PictureCodec& PngCodec() {
  static const LibraryCodec<PngRows> codec(&IsPng);
  return codec;
}

}  // namespace talvek
