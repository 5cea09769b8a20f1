#pragma once
// Owns a temporary file for the length of one load: closes it and deletes it from disk when
// it goes out of scope, whether the load succeeded or threw. Deletion errors are ignored.
#include <QFile>
#include <QString>
#include <memory>

class TTempFileGuard {
  public:
    TTempFileGuard() = default;
    TTempFileGuard(const TTempFileGuard&) = delete;
    TTempFileGuard& operator=(const TTempFileGuard&) = delete;
    ~TTempFileGuard() {
        file.reset();
        if (!path.isEmpty()) QFile::remove(path);
    }

    QString path;                 // empty: nothing to delete
    std::unique_ptr<QFile> file;  // the open file, when one was handed over
};
