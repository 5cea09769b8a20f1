// varsolo-platform-standin as a program: a bad description or command line ends it with a
// message and status 2 before it takes the bus name; a taken name ends it with status 1.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "LinkFixture.h"

namespace {

struct Refused {
    int status;
    QString stderrText;
};

Refused runStandin(const TPrivateBus& bus, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(bus.environment());
    p.start(standinProgram(), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

struct BadDescription {
    const char* json;
    const char* message;  // the part of the message that says what is wrong
};

TEST_F(LinkFixture, StandinRefusesABadDescriptionClearly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each description has exactly one fault. Its expected text is the part of the message that
    // names that fault, including the path into the JSON, such as
    // charts[0].systems[0].netProfits[1].
    const BadDescription cases[] = {
        {"{\"busName\": \"Corvantis.CoreReady\", \"charts\": [", "not JSON"},
        {"[1, 2]", "the description must be an object"},
        {"{\"busName\": \"org.example.Other\", \"charts\": []}", "busName: must be"},
        {"{\"busName\": \"Corvantis.CoreReady\"}", "charts: must be an array"},
        {"{\"busName\": \"Corvantis.CoreReady\", \"charts\": [{\"systems\": []}]}",
         "charts[0]: \"name\" must be a non-empty string"},
        {"{\"busName\": \"Corvantis.CoreReady\", \"charts\": [{\"name\": \"A\", \"systems\": "
         "[{\"name\": \"S\", \"netProfits\": [1, {\"x\": 2}]}]}]}",
         "charts[0].systems[0].netProfits[1]: must be a number or a string"},
        {"{\"busName\": \"Corvantis.CoreReady\", \"charts\": [{\"name\": \"A\", \"systems\": "
         "[{\"name\": \"S\", \"lowBound\": 1.5}]}]}",
         "charts[0].systems[0]: \"lowBound\" must be a 32-bit whole number"},
        {"{\"busName\": \"Corvantis.CoreReady\", \"charts\": [{\"name\": \"A\", \"systems\": "
         "[{\"name\": \"S\", \"netprofits\": [1]}]}]}",
         "charts[0].systems[0]: unknown key \"netprofits\""},
        {"{\"busName\": \"Corvantis.CoreReady\", \"charts\": [{\"name\": \"A\", \"systems\": "
         "[{\"name\": \"S\", \"failStats\": \"yes\"}]}]}",
         "\"failStats\" must be true or false"},
    };
    int n = 0;
    for (const BadDescription& c : cases) {
        // Each case gets a file of its own in the temporary folder: bad0.json, bad1.json and so
        // on.
        const QString path = dir.filePath(QStringLiteral("bad%1.json").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.json);
        f.close();
        const Refused r = runStandin(m_bus, {path});
        EXPECT_EQ(r.status, 2) << c.json;
        EXPECT_TRUE(r.stderrText.startsWith("varsolo-platform-standin: ")) << c.json;
        EXPECT_TRUE(r.stderrText.contains(QLatin1String(c.message))) << c.json << "\n"
                                                                     << r.stderrText.toStdString();
    }

    // Files that cannot be a description, and a wrong command line.
    for (const QString& path : {dir.filePath("missing.json"), dir.path()}) {
        // A missing file and a folder get the same "cannot read" message, which quotes the path
        // exactly as it was given.
        const Refused r = runStandin(m_bus, {path});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.stderrText.contains(QStringLiteral("cannot read \"%1\"").arg(path)))
            << r.stderrText.toStdString();
    }
    // No argument and two arguments both count as a wrong command line and get the usage line.
    for (const QStringList& args : {QStringList{}, QStringList{"a.json", "b.json"}}) {
        const Refused r = runStandin(m_bus, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.stderrText.contains("usage: varsolo-platform-standin DESCRIPTION.json"));
    }
    // Nothing of it took the platform's name.
    EXPECT_FALSE(m_link->isCorvantisRunning());
}

TEST_F(LinkFixture, StandinDoesNotShareTheNameWithAnotherPlatform) {
    startStandin();
    const Refused second = runStandin(m_bus, {fixturePath("platform.json")});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.stderrText.contains("owned by another program"));
    // The first one still serves.
    QStringList charts;
    EXPECT_TRUE(m_link->chartNames(charts));
    EXPECT_EQ(charts.size(), 3);
}

TEST(StandinLifetimeTest, EndsWhenItsBusGoesAway) {
    TPrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    TStandinProcess standin;
    ASSERT_TRUE(standin.start(standinProgram(), bus, fixturePath("platform.json")))
        << standin.error().toStdString();
    bus.end();
    EXPECT_EQ(standin.waitForExit(), 1);
}

}  // namespace
