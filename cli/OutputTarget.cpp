/*
 * Collects written bytes in m_buffer and passes them on whenever it reaches FlushSize, to a
 * TSafeFile when open() created one and to the stream otherwise. The first error is kept in
 * m_error, and every later flush drops its bytes. finish() commits or cancels the file; the
 * destructor cancels one that finish() has not released.
 */
#include "OutputTarget.h"

namespace {
constexpr std::size_t FlushSize = 1 << 16;
}

// "-" is stored as an empty name, which open() treats as the stream.
TOutputTarget::TOutputTarget(const QString& fileName, std::ostream& stream)
    : m_fileName(fileName == QLatin1String("-") ? QString() : fileName), m_stream(stream) {}

TOutputTarget::~TOutputTarget() {
    if (m_file) m_file->cancel();
}

bool TOutputTarget::open() {
    m_buffer.reserve(FlushSize * 2);
    if (m_fileName.isEmpty()) return true;
    m_file = std::make_unique<TSafeFile>(m_fileName);
    if (!m_file->open()) {
        m_error = m_file->error();
        m_file.reset();
        return false;
    }
    return true;
}

void TOutputTarget::write(std::string_view bytes) {
    m_buffer.append(bytes);
    if (m_buffer.size() >= FlushSize) flush();
}

void TOutputTarget::flush() {
    // Once an error is kept, the buffer is discarded so nothing more is written.
    if (m_buffer.empty() || !m_error.isEmpty()) {
        m_buffer.clear();
        return;
    }
    if (m_file) {
        if (!m_file->write(m_buffer.data(), qint64(m_buffer.size()))) m_error = m_file->error();
    } else {
        m_stream.write(m_buffer.data(), std::streamsize(m_buffer.size()));
        if (!m_stream) m_error = QStringLiteral("cannot write to standard output");
    }
    m_buffer.clear();
}

bool TOutputTarget::finish() {
    flush();
    if (m_file) {
        if (!m_error.isEmpty()) {
            m_file->cancel();
            m_file.reset();
            return false;
        }
        const bool committed = m_file->commit();
        if (!committed) m_error = m_file->error();
        m_file.reset();
        return committed;
    }
    m_stream.flush();
    // A stream failure first seen at the final flush is reported too.
    if (!m_stream && m_error.isEmpty()) m_error = QStringLiteral("cannot write to standard output");
    return m_error.isEmpty();
}
