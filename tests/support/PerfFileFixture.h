#pragma once
// Test scaffolding for the system performance file tests: a private temporary folder that
// also serves as TMPDIR while a test runs, so that the loader's temporary files can be
// counted, and helpers to write byte files into it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <string_view>

class PerfFileFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(tempFolder()));
        const char* old = std::getenv("TMPDIR");
        hadTmpDir_ = old != nullptr;
        if (hadTmpDir_) oldTmpDir_ = old;
        setenv("TMPDIR", tempFolder().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (hadTmpDir_)
            setenv("TMPDIR", oldTmpDir_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    QString tempFolder() const { return dir_.filePath(QStringLiteral("tmp")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QString writeBytes(const QString& name, std::string_view bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    QString writeBytes(const QString& name, const QByteArray& bytes) const {
        return writeBytes(
            name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    // Files left in the temporary folder (the loader must leave none).
    QStringList leftoverTempFiles() const {
        return QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

  private:
    QTemporaryDir dir_;
    bool hadTmpDir_ = false;
    std::string oldTmpDir_;
};
