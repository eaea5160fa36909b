#include "codecs/JpegCodec.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <optional>

#include "codecs/DecodedRows.h"
#include "codecs/LibraryInput.h"
#include "picture/PictureLimits.h"

namespace talvek {

namespace {

// What a progressive picture's coefficients take: libjpeg keeps them all, 64 of two bytes a
// block of each component, until the last scan.
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& info) {
  std::uint64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    // libjpeg rounds each component's blocks up to whole blocks of its sampling factors.
    const std::uint64_t across = (component.width_in_blocks + component.h_samp_factor - 1) /
                                 std::uint64_t(component.h_samp_factor) * std::uint64_t(component.h_samp_factor);
    const std::uint64_t down = (component.height_in_blocks + component.v_samp_factor - 1) /
                               std::uint64_t(component.v_samp_factor) * std::uint64_t(component.v_samp_factor);
    bytes += across * down * DCTSIZE2 * sizeof(JCOEF);
  }
  return bytes;
}

// The warnings that mean the picture's data is damaged: libjpeg would go on and paint the
// rest grey or garbled, which a puzzle must not be made from.
bool IsDamage(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

FaultCause CauseOf(int code, bool headerRead) {
  using enum FaultCause;
  if (code != JWRN_JPEG_EOF && IsDamage(code)) return JpegBadData;
  switch (code) {
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
      return headerRead ? PixelsCutShort : HeaderCut;
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
      return PictureTooLargeForMemory;
    case JERR_IMAGE_TOO_BIG:
      return SideTooLarge;
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOTIMPL:
    case JERR_NOT_COMPILED:
      return JpegUnsupported;
    case JERR_EMPTY_IMAGE:  // a width or height of zero
      return JpegZeroSize;
    case JERR_BAD_DCT_COEF:
    case JERR_BAD_HUFF_TABLE:
    case JERR_NO_HUFF_TABLE:
    case JERR_NO_QUANT_TABLE:
      return JpegBadData;
    default:  // markers, lengths and fields that make no sense
      return JpegBadStructure;
  }
}

// libjpeg's errors end in a jump back to the call that failed, which then throws.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  int code = 0;
};

[[noreturn]] void Exit(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  error->code = error->manager.msg_code;
  std::longjmp(error->jump, 1);
}

void Message(j_common_ptr info, int level) {
  if (level < 0 && IsDamage(info->err->msg_code)) Exit(info);
}

// libjpeg's state, given back however the reader ends, its constructor's throw included.
struct Decompressor {
  explicit Decompressor(ErrorJump& error) {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &Exit;
    error.manager.emit_message = &Message;
    jpeg_create_decompress(&info);  // allocates only its fixed state, so it cannot fail on the file
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct info{};
};

class JpegRows final : public RowDecoder {
 public:
  JpegRows(const ByteSource& bytes, const WholePicture&) : input_(bytes), decompressor_(error_) {
    source_.init_source = [](j_decompress_ptr) {};
    source_.fill_input_buffer = &JpegRows::Fill;
    source_.skip_input_data = &JpegRows::Skip;
    source_.resync_to_restart = jpeg_resync_to_restart;
    source_.term_source = [](j_decompress_ptr) {};
    info_.src = &source_;
    info_.client_data = this;
    info_.mem->max_memory_to_use = long(kPictureMemoryLimit);
    Guarded([&] {
      jpeg_read_header(&info_, TRUE);
      headerRead_ = true;
      switch (info_.jpeg_color_space) {
        case JCS_GRAYSCALE:
          info_.out_color_space = JCS_GRAYSCALE;
          break;
        case JCS_CMYK:
        case JCS_YCCK:
          info_.out_color_space = JCS_CMYK;
          break;
        default:
          info_.out_color_space = JCS_EXT_BGR;
          break;
      }
      // Refused before the coefficients are read: libjpeg would take them first.
      if (jpeg_has_multiple_scans(&info_))
        CheckMemory(FaultCause::JpegProgressiveTooLarge,
                    {info_.image_width, info_.image_height, CoefficientBytes(info_)});
      // Refused before libjpeg starts on the data, which it does for the first rows already.
      CheckSequentialRows(Grey() ? RowKind::Indexed8 : RowKind::Bgr24, info_.image_width, info_.image_height,
                          input_.Size());
      jpeg_start_decompress(&info_);
    });
    const std::size_t width = info_.output_width;
    row_.emplace(width * (Grey() ? 1 : 3));
    if (info_.out_color_space == JCS_CMYK) cmyk_.assign(width * 4, 0);
  }

  std::int32_t Width() const { return std::int32_t(info_.output_width); }
  std::int32_t Height() const { return std::int32_t(info_.output_height); }
  bool Grey() const { return info_.out_color_space == JCS_GRAYSCALE; }
  RowKind Kind() const { return Grey() ? RowKind::Indexed8 : RowKind::Bgr24; }
  std::vector<Rgb> Palette() const { return Grey() ? GreyPalette(8) : std::vector<Rgb>{}; }

  void NextRow() override {
    JSAMPROW out = cmyk_.empty() ? row_->Data() : cmyk_.data();
    Guarded([&] { jpeg_read_scanlines(&info_, &out, 1); });
    if (cmyk_.empty()) return;
    // Inverted CMYK: a channel's value is what is left of the paper's white.
    const std::uint8_t* in = cmyk_.data();
    std::uint8_t* bgr = row_->Data();
    for (std::size_t x = 0; x < info_.output_width; ++x, in += 4, bgr += 3) {
      const unsigned k = in[3];
      bgr[0] = std::uint8_t(in[2] * k / 255), bgr[1] = std::uint8_t(in[1] * k / 255),
      bgr[2] = std::uint8_t(in[0] * k / 255);
    }
  }

  const std::uint8_t* Row() override { return row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  static JpegRows& Of(j_decompress_ptr info) { return *static_cast<JpegRows*>(info->client_data); }

  // The file's end is a fault: libjpeg would make up an end of image and go on.
  static boolean Fill(j_decompress_ptr info) {
    JpegRows& self = Of(info);
    std::size_t got = 0;
    const std::uint8_t* bytes = self.input_.Next(LibraryInput::kPiece, got);
    if (got == 0) ERREXIT(info, JWRN_JPEG_EOF);
    self.source_.next_input_byte = bytes;
    self.source_.bytes_in_buffer = got;
    return TRUE;
  }

  static void Skip(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = Of(info).source_;
    while (count > 0) {
      if (source.bytes_in_buffer == 0) Fill(info);
      const std::size_t step = std::min<std::size_t>(std::size_t(count), source.bytes_in_buffer);
      source.next_input_byte += step;
      source.bytes_in_buffer -= step;
      count -= long(step);
    }
  }

  // Runs libjpeg calls; a jump back from an error throws its cause. Nothing with a destructor
  // may live in `step` across the calls, which the jump would skip.
  template <class Step>
  void Guarded(Step step) {
    if (setjmp(error_.jump) != 0) {
      input_.Rethrow();
      Refuse(CauseOf(error_.code, headerRead_));
    }
    step();
  }

  LibraryInput input_;
  ErrorJump error_;
  Decompressor decompressor_;
  jpeg_decompress_struct& info_ = decompressor_.info;
  jpeg_source_mgr source_{};
  bool headerRead_ = false;
  std::optional<LayoutRow> row_;
  std::vector<std::uint8_t> cmyk_;  // a CMYK row before it becomes blue, green, red
};

bool IsJpeg(std::span<const std::uint8_t> head) {
  return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

}  // namespace

const PictureCodec& JpegCodec() {
  static const LibraryCodec<JpegRows> codec(&IsJpeg);
  return codec;
}

}  // namespace talvek
