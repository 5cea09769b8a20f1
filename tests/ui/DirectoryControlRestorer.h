#pragma once
// Puts the folders singleton back as it was when the restorer was made, so a test that points
// the documents folder elsewhere leaves the next test the folders it found.
#include "ui/support/DirectoryControl.h"

class TDirectoryControlRestorer {
  public:
    TDirectoryControlRestorer() : m_saved(TDirectoryControl::Instance()) {}
    ~TDirectoryControlRestorer() { TDirectoryControl::Instance() = m_saved; }
    TDirectoryControlRestorer(const TDirectoryControlRestorer&) = delete;
    TDirectoryControlRestorer& operator=(const TDirectoryControlRestorer&) = delete;

  private:
    TDirectoryControl m_saved;
};
