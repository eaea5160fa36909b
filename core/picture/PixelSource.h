#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "bands/Rgb.h"
#include "picture/FaultCause.h"
#include "picture/WholePicture.h"

namespace talvek {

class ByteSource;
class PictureCodec;
class RowDecoder;
class ColourBand;
class RowFormat;
class WhiteBand;

// Streaming reader of a picture of any kind that one of `codecs` reads (the first that
// recognizes the file's signature). It holds one stored row at a time, never the whole
// picture where the kind allows, and hands the rows out in the order the file keeps them.
// Every fault in the file is a PictureError with a message for the user.
class PixelSource {
 public:
  using Codecs = std::span<const PictureCodec* const>;

  // Opens the file and checks its headers; the pixels are read by NextRow. `whole` says what a
  // reader that needs the whole picture keeps of it.
  explicit PixelSource(const std::filesystem::path& file, Codecs codecs, const WholePicture& whole = {});
  // The same over bytes already in memory (tests, the fuzzer); `name` stands in messages.
  PixelSource(std::span<const std::uint8_t> bytes, const std::filesystem::path& name, Codecs codecs,
              const WholePicture& whole = {});
  ~PixelSource();
  PixelSource(const PixelSource&) = delete;
  PixelSource& operator=(const PixelSource&) = delete;

  // The codecs it chose from, for another reader of the same file.
  Codecs CodecsUsed() const;
  std::int32_t Width() const;
  std::int32_t Height() const;
  // Whether the file stores the top row first.
  bool TopDown() const;

  // Moves to the next stored row. Returns false once every row has been read.
  // `y` receives that row's index counted from the top of the picture.
  bool NextRow(std::int32_t& y);

  // Refuses the picture, as cut short, if its file lost bytes while it was read. Call it once
  // the last row has been used: another program may shrink the file meanwhile, and the bytes
  // past its new end may have read as zeros without any other sign.
  void CheckFileWhole();

  // Whether rows can be read from any point (uncompressed pictures), and the jump itself:
  // the next NextRow reads stored row `index` (0 = the first row the file stores).
  // Lets several readers of one file share the rows out between threads.
  bool CanSeek() const;
  void SeekToStoredRow(std::int32_t index);
  // Where rows can be sought: the bytes each stored row takes in the file.
  std::uint64_t StoredRowBytes() const;

  // The colours of the current row, left to right; `out.size()` must be Width().
  void RowColours(std::span<Rgb> out);

  // Adds the current row's white pixels (at the band's level) to `band`, whose rows are Width()
  // pixels wide.
  void AddWhiteTo(WhiteBand& band);
  // Adds the current row's colours to `band`, whose rows are Width() pixels wide.
  void AddColoursTo(ColourBand& band);

 private:
  void Open(const WholePicture& whole);
  template <class Step>
  void Guarded(Step step);
  template <class Band>
  void AddCurrentRowTo(Band& band);
  // The current row in the layout's bytes, written out first where it comes as spans.
  const std::uint8_t* CurrentRow();

  std::filesystem::path name_;
  Codecs codecs_;
  std::unique_ptr<ByteSource> bytes_;
  std::unique_ptr<RowDecoder> decoder_;
  std::unique_ptr<RowFormat> format_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool topDown_ = false;
  std::uint64_t stride_ = 0;
  std::int32_t nextStoredRow_ = 0;
  bool hasRow_ = false;
  const std::uint8_t* row_ = nullptr;                 // once asked for
  FaultCause cutShort_ = FaultCause::PixelsCutShort;  // what a file that shrinks while read is refused for
};

}  // namespace talvek
