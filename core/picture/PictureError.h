#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace talvek {

// Why a picture was refused. The message is meant for the user and names the file.
enum class PictureFault {
  CannotOpen,   // the file is missing or unreadable
  Malformed,    // the file claims to be a BMP but its fields or pixel data are wrong
  Unsupported,  // a valid BMP of a kind this program does not read (JPEG inside, Huffman, ...)
  TooBig,       // the picture is larger than the program accepts
};

enum class FaultCause;  // FaultCause.h

class PictureError : public std::runtime_error {
 public:
  PictureError(PictureFault fault, const std::string& message, std::optional<FaultCause> cause = std::nullopt)
      : std::runtime_error(message), fault_(fault), cause_(cause) {}
  PictureFault Fault() const { return fault_; }
  // What the reader found wrong in the file; none when it could not be opened or read, or
  // when the picture is readable but the puzzle cannot hold it.
  std::optional<FaultCause> Cause() const { return cause_; }

 private:
  PictureFault fault_;
  std::optional<FaultCause> cause_;
};

}  // namespace talvek
