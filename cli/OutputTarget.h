#pragma once
// Where a command's output goes: the given stream ("-" or no file), or a file written through
// TSafeFile (a regular file atomically, renamed by finish(), so a failed run never leaves a
// half-written file behind; a pipe or device directly). Writes are buffered; errors are kept and
// reported by finish().
#include <QString>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "common/SafeFile.h"

class TOutputTarget {
  public:
    // fileName empty or "-": the stream; otherwise that file.
    TOutputTarget(const QString& fileName, std::ostream& stream);
    ~TOutputTarget();
    TOutputTarget(const TOutputTarget&) = delete;
    TOutputTarget& operator=(const TOutputTarget&) = delete;

    // False (with error() set) when the file cannot be created.
    bool open();
    void write(std::string_view bytes);
    // Flushes, and for a file commits it. False with error() set on any failure.
    bool finish();
    const QString& error() const { return m_error; }
    bool toFile() const { return m_file != nullptr; }

  private:
    void flush();
    QString m_fileName;
    std::ostream& m_stream;
    std::unique_ptr<TSafeFile> m_file;
    std::string m_buffer;
    QString m_error;
};
