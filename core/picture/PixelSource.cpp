/*
 * Opens a picture through the first codec that recognizes it, then moves row by row through that
 * codec's decoder while a RowFormat turns the current row into colours or band counts. NextRow
 * must succeed before a row is used, and SeekToStoredRow drops the current row, so NextRow must
 * follow it too. Reading steps run inside Guarded, which turns codec faults and system errors into
 * a PictureError naming the file; misuse by the caller stays a standard logic error.
 */
#include "picture/PixelSource.h"

#include <array>
#include <stdexcept>
#include <system_error>

#include "bands/ColourBand.h"
#include "bands/WhiteBand.h"
#include "picture/ByteSource.h"
#include "picture/PictureCodec.h"
#include "picture/PictureMessages.h"
#include "picture/RowFormat.h"

namespace talvek {

// Runs one step of reading and attaches the file's name to whatever fault it finds. A file
// that shrank under the step gave it zeros for the lost bytes: whatever the step made of
// them, the file is refused as cut short, as it would have been had it been short from the start.
template <class Step>
void PixelSource::Guarded(Step step) {
  try {
    step();
    // Thrown inside the try on purpose: the handler below catches it and adds the file's name. The
    // test follows the step, so a band may already hold counts from a refused row and must not be
    // used after the throw.
    if (bytes_->LostLentBytes()) Refuse(cutShort_);
  } catch (const ReaderFault& fault) {
    // Once the file has shrunk, the fault found may only be a result of the lost bytes, so the
    // cut-short cause replaces it.
    throw Refusal(bytes_->Shrank() ? ReaderFault{cutShort_} : fault, name_);
  } catch (const std::system_error& error) {
    throw ReadFailure(name_, error.code());
  }
}

PixelSource::PixelSource(const std::filesystem::path& file, Codecs codecs, const WholePicture& whole)
    : name_(file), codecs_(codecs) {
  try {
    bytes_ = ByteSource::OpenFile(file);
  } catch (const std::system_error& error) {
    // Kept apart from Guarded, which needs `bytes_` to exist and would report a failure to read
    // instead of a failure to open.
    throw OpenFailure(file, error.code());
  }
  Open(whole);
}

PixelSource::PixelSource(std::span<const std::uint8_t> bytes, const std::filesystem::path& name, Codecs codecs,
                         const WholePicture& whole)
    : name_(name), codecs_(codecs), bytes_(ByteSource::InMemory(bytes)) {
  Open(whole);
}

PixelSource::~PixelSource() = default;

void PixelSource::Open(const WholePicture& whole) {
  Guarded([&] {
    std::array<std::uint8_t, PictureCodec::kSignatureBytes> head{};
    // The span covers only the bytes read, so a codec sees a short file as short and not padded
    // with zeros.
    const std::span<const std::uint8_t> signature(head.data(), bytes_->ReadAt(0, head.data(), head.size()));
    for (const PictureCodec* codec : codecs_) {
      // The first match wins, so the order of `codecs_` matters if two of them accept the same
      // bytes.
      if (!codec->Recognizes(signature)) continue;
      DecodedPicture picture = codec->Open(*bytes_, whole);
      width_ = picture.width;
      height_ = picture.height;
      topDown_ = picture.topDown;
      stride_ = picture.storedRowBytes;
      // Until this assignment a shrunken file is refused with the default PixelsCutShort; from
      // here on, with the codec's own cause.
      cutShort_ = picture.cutShort;
      format_ = std::make_unique<RowFormat>(picture.rowKind, picture.width, picture.palette, picture.masks);
      decoder_ = std::move(picture.rows);
      // Rows that must be decoded one after another, without threads to share them.
      if (!decoder_->CanSeek()) CheckSequentialRows(picture.rowKind, picture.width, picture.height, bytes_->Size());
      return;
    }
    // Only an empty file counts as too short here; a file of one unrecognized byte is NotAPicture.
    Refuse(signature.empty() ? FaultCause::FileTooShort : FaultCause::NotAPicture);
  });
}

PixelSource::Codecs PixelSource::CodecsUsed() const { return codecs_; }
std::int32_t PixelSource::Width() const { return width_; }
std::int32_t PixelSource::Height() const { return height_; }
bool PixelSource::TopDown() const { return topDown_; }

bool PixelSource::NextRow(std::int32_t& y) {
  if (nextStoredRow_ == height_) return false;
  Guarded([this] {
    // Cleared before decoding, so that a row which fails to decode or holds a bad index can't be
    // used as the current one.
    hasRow_ = false;
    row_ = nullptr;
    decoder_->NextRow();
    if (const RleRow* spans = decoder_->Spans()) {
      // `row_` stays null for spans: CurrentRow has the decoder write the pixels out only if
      // someone asks for them.
      format_->CheckIndexes(*spans);
    } else {
      row_ = decoder_->Row();
      format_->CheckIndexes(row_);
    }
    hasRow_ = true;
  });
  // In a bottom-up picture of height 480, stored row 0 is y = 479 and stored row 479 is y = 0.
  y = topDown_ ? nextStoredRow_ : height_ - 1 - nextStoredRow_;
  ++nextStoredRow_;
  return true;
}

void PixelSource::CheckFileWhole() {
  Guarded([this] {
    if (bytes_->Shrank()) Refuse(cutShort_);
  });
}

bool PixelSource::CanSeek() const { return decoder_->CanSeek(); }
std::uint64_t PixelSource::StoredRowBytes() const { return stride_; }

void PixelSource::SeekToStoredRow(std::int32_t index) {
  if (!CanSeek()) throw std::logic_error("this picture's rows cannot be read out of order");
  Guarded([&] { decoder_->SeekToRow(index); });
  // Changed only after the seek succeeds, so a failed one leaves the count of stored rows as it
  // was.
  nextStoredRow_ = index;
  hasRow_ = false;
  row_ = nullptr;
}

const std::uint8_t* PixelSource::CurrentRow() {
  if (!hasRow_) throw std::logic_error("no current row: call NextRow first");
  // The pointer is kept, so a row given as spans is written out once however many times it is
  // used. Both callers are inside Guarded, which covers faults raised here.
  if (row_ == nullptr) row_ = decoder_->Row();
  return row_;
}

void PixelSource::RowColours(std::span<Rgb> out) {
  if (out.size() != std::size_t(width_)) throw std::invalid_argument("RowColours needs exactly Width() colours");
  Guarded([&] { format_->Colours(CurrentRow(), out); });
}

template <class Band>
void PixelSource::AddCurrentRowTo(Band& band) {
  if (band.Width() != width_) throw std::invalid_argument("the band's rows must be as wide as the picture");
  // CurrentRow makes the same check, but the path through spans never calls it.
  if (!hasRow_) throw std::logic_error("no current row: call NextRow first");
  Guarded([&] {
    // Below pure white the row's colours decide, which the spans are written out for.
    const RleRow* spans = decoder_->Spans();
    // The return leaves only the lambda; Guarded still checks for lost bytes afterwards.
    if (spans != nullptr && band.Level().PureWhiteOnly()) return format_->AddRowTo(*spans, band);
    format_->AddRowTo(CurrentRow(), band);
  });
}

void PixelSource::AddWhiteTo(WhiteBand& band) { AddCurrentRowTo(band); }
void PixelSource::AddColoursTo(ColourBand& band) { AddCurrentRowTo(band); }

}  // namespace talvek
