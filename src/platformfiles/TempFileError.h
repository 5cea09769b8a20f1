#pragma once
// A load failed for want of a usable temporary file (the folder is missing, cannot be written
// or is full), not because of the file being read: the message names the folder and the
// system's reason.
#include <stdexcept>

class TTempFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
