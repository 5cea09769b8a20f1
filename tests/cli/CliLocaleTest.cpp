// varsolo-cli as a user runs it, in a '.' and a ',' locale (LC_ALL of a child process): the
// tables say the same figures in the locale's notation, with interval bounds kept apart by "; "
// where a comma separates decimals, and the JSON's numbers are the same in both. Its two texts
// for display (the run's title with its date, the histogram's caption) are written as the user's
// locale writes them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

struct TLocaleRun {
    int code = -1;
    QString out;
};

TLocaleRun runIn(const char* locale, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(VARSOLO_SOURCE_DIR));
    p.start(QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-cli"), args);
    TLocaleRun r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// The ',' notation written back in the '.' one: decimal commas and "; " between bounds.
QString inPointNotation(QString text) {
    text.replace(QRegularExpression(QStringLiteral("(\\d),(\\d)")), QStringLiteral("\\1.\\2"));
    text.replace(QRegularExpression(QStringLiteral("\\[([^\\]\\[;]*); ([^\\]\\[;]*)\\]")),
                 QStringLiteral("[\\1, \\2]"));
    return text;
}

const QStringList kSweep = {
    QStringLiteral("sweep"),   QStringLiteral("samples/static-coin-flip.ini"),
    QStringLiteral("--param"), QStringLiteral("Trials"),
    QStringLiteral("--from"),  QStringLiteral("100"),
    QStringLiteral("--to"),    QStringLiteral("200"),
    QStringLiteral("--step"),  QStringLiteral("100")};

TEST(CliLocale, SweepTableKeepsIntervalBoundsApartInACommaLocale) {
    const TLocaleRun point = runIn("C", kSweep);
    const TLocaleRun comma = runIn("de_DE.UTF-8", kSweep);
    ASSERT_EQ(point.code, 0);
    ASSERT_EQ(comma.code, 0);
    // Every interval of the ',' table is "[a; b]" with decimal commas; none is "[a, b]".
    const QRegularExpression commaInterval(QStringLiteral("\\[-?\\d+,\\d\\d; -?\\d+,\\d\\d\\]"));
    const QRegularExpression ambiguous(QStringLiteral("\\[-?\\d+,\\d\\d, "));
    EXPECT_EQ(comma.out.count(commaInterval), 4) << comma.out.toStdString();
    EXPECT_FALSE(comma.out.contains(ambiguous)) << comma.out.toStdString();
    EXPECT_EQ(point.out.count(
                  QRegularExpression(QStringLiteral("\\[-?\\d+\\.\\d\\d, -?\\d+\\.\\d\\d\\]"))),
              4)
        << point.out.toStdString();
    // Apart from the notation the two tables are the same, figure for figure.
    EXPECT_EQ(inPointNotation(comma.out).toStdString(), point.out.toStdString());
}

TEST(CliLocale, JsonNumbersAreTheSameInEveryLocale) {
    for (const QStringList& args :
         {QStringList{QStringLiteral("run"), QStringLiteral("samples/static-coin-flip.ini"),
                      QStringLiteral("--json"), QStringLiteral("-")},
          QStringList(kSweep) << QStringLiteral("--json") << QStringLiteral("-")}) {
        const TLocaleRun point = runIn("C", args);
        const TLocaleRun comma = runIn("de_DE.UTF-8", args);
        ASSERT_EQ(point.code, 0) << args.join(u' ').toStdString();
        ASSERT_EQ(comma.code, 0) << args.join(u' ').toStdString();
        EXPECT_FALSE(point.out.isEmpty());
        const QRegularExpression display(QStringLiteral("\"(title|caption)\":\"[^\"]*\""));
        EXPECT_EQ(QString(comma.out).remove(display).toStdString(),
                  QString(point.out).remove(display).toStdString())
            << args.join(u' ').toStdString();
    }
}

}  // namespace
