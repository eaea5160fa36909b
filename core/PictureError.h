#pragma once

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

class PictureError : public std::runtime_error {
 public:
  PictureError(PictureFault fault, const std::string& message)
      : std::runtime_error(message), fault_(fault) {}
  PictureFault Fault() const { return fault_; }

 private:
  PictureFault fault_;
};

}  // namespace talvek
