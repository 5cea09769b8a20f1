#pragma once
// What the command line's tests share: the commands, a run of varsolo-cli in the process, a whole
// file read back, and the fixture that runs from the source tree.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>

#include "ConvertCommand.h"
#include "EstimateCommand.h"
#include "PositionsCommand.h"
#include "RunCommand.h"
#include "support/CliRun.h"

inline const TCliCommand kCommands[] = {
    {"run", &TRunCommand::execute, TRunCommand::Usage},
    {"positions", &TPositionsCommand::execute, TPositionsCommand::Usage},
    {"estimate", &TEstimateCommand::execute, TEstimateCommand::Usage},
    {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
};

inline TCliResult cli(const QStringList& args) { return runCli(kCommands, args); }

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The sample setting files name their positions files relative to the source tree.
class CliCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(VARSOLO_SOURCE_DIR)));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

  private:
    QString m_previous;
};

// The JSON document without its "title" line, which carries the time of the run.
inline std::string withoutTitle(const std::string& json) {
    const std::size_t at = json.find("\n\"title\":");
    if (at == std::string::npos) return json;
    return json.substr(0, at) + json.substr(json.find('\n', at + 1));
}
