#include "codecs/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>

#include "codecs/DecodedRows.h"
#include "codecs/LibraryInput.h"

namespace talvek {

namespace {

FaultCause CauseOf(int error, bool headerRead) {
  using enum FaultCause;
  switch (error) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return headerRead ? PixelsCutShort : HeaderCut;
    case D_GIF_ERR_NO_COLOR_MAP:
      return NoPalette;
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return PictureTooLargeForMemory;
    case D_GIF_ERR_DATA_TOO_BIG:
    case D_GIF_ERR_IMAGE_DEFECT:
      return GifBadPixelData;
    default:  // no screen or frame descriptor where one must be, a record of no known kind
      return GifBadStructure;
  }
}

struct GifClose {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

class GifRows final : public RowDecoder {
 public:
  GifRows(const ByteSource& bytes, const WholePicture& whole) : input_(bytes) {
    int error = 0;
    gif_.reset(DGifOpen(this, &GifRows::Read, &error));
    if (!gif_) Fail(error);
    if (gif_->SWidth <= 0 || gif_->SHeight <= 0) Refuse(FaultCause::GifBadStructure);
    FindFirstFrame();
    headerRead_ = true;
    const GifImageDesc& frame = gif_->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif_->SColorMap;
    if (map == nullptr) Refuse(FaultCause::NoPalette);
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
      palette_[std::size_t(i)] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
    colours_ = std::min(map->ColorCount, 256);
    if (transparent_ >= 0 && transparent_ < colours_) palette_[std::size_t(transparent_)] = {255, 255, 255};
    if (frame.Width <= 0 || frame.Height <= 0) Refuse(FaultCause::GifBadStructure);
    // The frame's rows go on as indexes, which the row format counts without turning each into a
    // colour first: as they are where the frame fills the screen, else painted on an index of
    // white (one past the palette, or a white entry of a full one). A full palette without white
    // paints colours on white.
    wholeScreen_ = frame.Left == 0 && frame.Top == 0 && frame.Width == gif_->SWidth && frame.Height == gif_->SHeight;
    if (colours_ < 256) {
      whiteIndex_ = colours_;
    } else {
      const auto white = std::find(palette_.begin(), palette_.end(), Rgb{255, 255, 255});
      if (white != palette_.end()) whiteIndex_ = int(white - palette_.begin());
    }
    if (frame.Interlace) {
      // The passes are kept whole until the last: their indexes, a byte a pixel, or which
      // pixels are white, a bit.
      const std::size_t maskRowBytes = (std::size_t(frame.Width) + 7) / 8;
      mask_ = KeepsWhiteMask(whole, FaultCause::GifInterlacedTooLarge,
                             {frame.Width, frame.Height, std::uint64_t(frame.Width) * std::uint64_t(frame.Height)},
                             std::uint64_t(maskRowBytes) * std::uint64_t(frame.Height));
      for (int i = 0; i < colours_; ++i) white_[std::size_t(i)] = whole.level.IsWhite(palette_[std::size_t(i)]);
      interlaced_.emplace(frame.Height, mask_ ? maskRowBytes : std::size_t(frame.Width));
    }
    line_.assign(wholeScreen_ && !mask_ ? 0 : std::size_t(frame.Width), 0);
    const std::size_t screen = std::size_t(gif_->SWidth);
    row_.emplace(mask_ ? (screen + 7) / 8 : screen * (Painted() ? 3 : 1));
  }

  std::int32_t Width() const { return gif_->SWidth; }
  std::int32_t Height() const { return gif_->SHeight; }
  RowKind Kind() const {
    if (mask_) return RowKind::Indexed1;
    return Painted() ? RowKind::Bgr24 : RowKind::Indexed8;
  }
  std::vector<Rgb> Palette() const {
    if (mask_) return BlackAndWhite();
    if (Painted()) return {};
    std::vector<Rgb> palette(palette_.begin(), palette_.begin() + colours_);
    if (!wholeScreen_ && whiteIndex_ == colours_) palette.push_back({255, 255, 255});
    return palette;
  }

  void NextRow() override {
    if (mask_) return NextMaskRow();
    if (wholeScreen_) return NextIndexRow();
    if (!Painted()) return NextFramedIndexRow();
    const GifImageDesc& frame = gif_->Image;
    const std::int32_t y = nextRow_++;
    std::uint8_t* out = row_->Data();
    std::memset(out, 255, std::size_t(gif_->SWidth) * 3);
    if (y < frame.Top || y >= frame.Top + frame.Height) return;
    const std::int32_t frameRow = y - frame.Top;
    const std::uint8_t* indexes = FrameIndexes(frameRow);
    const std::int32_t last = std::min(frame.Left + frame.Width, gif_->SWidth);
    for (std::int32_t x = std::max(frame.Left, 0); x < last; ++x) {
      const unsigned index = indexes[x - frame.Left];
      if (int(index) >= colours_) Refuse(FaultCause::IndexPastPalette);
      const Rgb colour = palette_[index];
      std::uint8_t* pixel = out + 3 * std::size_t(x);
      pixel[0] = colour.b, pixel[1] = colour.g, pixel[2] = colour.r;
    }
    if (interlaced_) interlaced_->Release(frameRow);
  }

  const std::uint8_t* Row() override { return indexRow_ != nullptr ? indexRow_ : row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  static int Read(GifFileType* gif, GifByteType* out, int length) {
    auto* self = static_cast<GifRows*>(gif->UserData);
    return self->input_.ReadExact(out, std::size_t(length)) ? length : 0;
  }

  [[noreturn]] void Fail(int error) const {
    input_.Rethrow();
    Refuse(CauseOf(input_.RanOut() ? D_GIF_ERR_EOF_TOO_SOON : error, headerRead_));
  }

  // Skips the extensions before the first frame, keeping its transparent colour.
  void FindFirstFrame() {
    for (;;) {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_.get(), &record) != GIF_OK) Fail(gif_->Error);
      if (record == IMAGE_DESC_RECORD_TYPE) {
        if (DGifGetImageDesc(gif_.get()) != GIF_OK) Fail(gif_->Error);
        return;
      }
      if (record == TERMINATE_RECORD_TYPE) Refuse(FaultCause::GifNoFrame);
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif_.get(), &code, &block) != GIF_OK) Fail(gif_->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent_ = control.TransparentColor;
      }
      while (block != nullptr)
        if (DGifGetExtensionNext(gif_.get(), &block) != GIF_OK) Fail(gif_->Error);
    }
  }

  // A row of the frame that fills the screen: its indexes as they are, which the row format
  // checks against the palette.
  void NextIndexRow() {
    const std::int32_t y = nextRow_++;
    if (!interlaced_) {
      if (DGifGetLine(gif_.get(), row_->Data(), gif_->SWidth) != GIF_OK) Fail(gif_->Error);
      return;
    }
    if (!passesRead_) ReadAllPasses();
    if (y > 0) interlaced_->Release(y - 1);
    indexRow_ = interlaced_->Row(y);
  }

  // Row `frameRow` of the frame's indexes, the passes read first where it is interlaced.
  const std::uint8_t* FrameIndexes(std::int32_t frameRow) {
    if (interlaced_) {
      if (!passesRead_) ReadAllPasses();
      return interlaced_->Row(frameRow);
    }
    if (DGifGetLine(gif_.get(), line_.data(), gif_->Image.Width) != GIF_OK) Fail(gif_->Error);
    return line_.data();
  }

  // Whether rows go on as colours: a frame on a part of the screen with a full palette and no white.
  bool Painted() const { return !mask_ && !wholeScreen_ && whiteIndex_ < 0; }

  // A row of the screen as indexes, the frame's on the index of white.
  void NextFramedIndexRow() {
    const GifImageDesc& frame = gif_->Image;
    const std::int32_t y = nextRow_++;
    std::uint8_t* out = row_->Data();
    std::memset(out, whiteIndex_, std::size_t(gif_->SWidth));
    if (y < frame.Top || y >= frame.Top + frame.Height) return;
    const std::int32_t frameRow = y - frame.Top;
    const std::uint8_t* indexes = FrameIndexes(frameRow);
    const std::int32_t first = std::max(frame.Left, 0), last = std::min(frame.Left + frame.Width, gif_->SWidth);
    if (first < last) {
      const std::uint8_t* shown = indexes + (first - frame.Left);
      // Checked here: the index of white may lie past the palette the file gives.
      std::uint8_t largest = 0;
      for (std::int32_t x = 0; x < last - first; ++x) largest = std::max(largest, shown[x]);
      if (int(largest) >= colours_) Refuse(FaultCause::IndexPastPalette);
      std::memcpy(out + first, shown, std::size_t(last - first));
    }
    if (interlaced_) interlaced_->Release(frameRow);
  }

  // A row of the screen from the frame's white mask, white around the frame.
  void NextMaskRow() {
    const GifImageDesc& frame = gif_->Image;
    const std::int32_t y = nextRow_++;
    std::uint8_t* out = row_->Data();
    std::memset(out, 0xFF, (std::size_t(gif_->SWidth) + 7) / 8);
    if (y < frame.Top || y >= frame.Top + frame.Height) return;
    if (!passesRead_) ReadAllPasses();
    const std::int32_t frameRow = y - frame.Top;
    const std::uint8_t* mask = interlaced_->Row(frameRow);
    if (wholeScreen_) {
      std::memcpy(out, mask, (std::size_t(frame.Width) + 7) / 8);
    } else {
      const std::int32_t last = std::min(frame.Left + frame.Width, gif_->SWidth);
      for (std::int32_t x = std::max(frame.Left, 0); x < last; ++x)
        if (!IsMarkedWhite(mask, std::size_t(x - frame.Left))) out[x >> 3] &= std::uint8_t(~(0x80 >> (x & 7)));
    }
    interlaced_->Release(frameRow);
  }

  void ReadAllPasses() {
    constexpr std::array<std::int32_t, 4> kFirst{0, 4, 2, 1}, kStep{8, 8, 4, 2};
    const GifImageDesc& frame = gif_->Image;
    for (std::size_t pass = 0; pass < kFirst.size(); ++pass)
      for (std::int32_t row = kFirst[pass]; row < frame.Height; row += kStep[pass]) {
        std::uint8_t* kept = interlaced_->Row(row);
        if (DGifGetLine(gif_.get(), mask_ ? line_.data() : kept, frame.Width) != GIF_OK) Fail(gif_->Error);
        if (mask_) MarkWhitePixels(kept);
      }
    passesRead_ = true;
  }

  // The white pixels of the line just read into the frame's mask row `mask`; the indexes are
  // checked here, as the mask keeps none.
  void MarkWhitePixels(std::uint8_t* mask) const {
    for (std::size_t x = 0; x < line_.size(); ++x) {
      const unsigned index = line_[x];
      if (int(index) >= colours_) Refuse(FaultCause::IndexPastPalette);
      if (white_[index]) MarkWhite(mask, x);
    }
  }

  LibraryInput input_;
  std::unique_ptr<GifFileType, GifClose> gif_;
  bool headerRead_ = false;
  int transparent_ = NO_TRANSPARENT_COLOR;
  std::array<Rgb, 256> palette_{};
  int colours_ = 0;
  std::vector<std::uint8_t> line_;
  std::optional<LayoutRow> row_;
  std::optional<InterlacedRows> interlaced_;
  bool passesRead_ = false;
  bool wholeScreen_ = false;
  int whiteIndex_ = -1;                     // the index that paints white around a frame, -1 for none
  bool mask_ = false;                       // an interlaced frame kept as its white mask
  std::array<bool, 256> white_{};           // for the mask: the palette entries white at its level
  const std::uint8_t* indexRow_ = nullptr;  // an interlaced frame's row, where it fills the screen
  std::int32_t nextRow_ = 0;
};

bool IsGif(std::span<const std::uint8_t> head) {
  return head.size() >= 6 && std::memcmp(head.data(), "GIF8", 4) == 0 && (head[4] == '7' || head[4] == '9') &&
         head[5] == 'a';
}

}  // namespace

const PictureCodec& GifCodec() {
  static const LibraryCodec<GifRows> codec(&IsGif);
  return codec;
}

}  // namespace talvek
