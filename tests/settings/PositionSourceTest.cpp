/*
 * Checks how a run loads its positions from the settings form: from a text file, a system
 * performance file, the Corvantis platform through a TPlatformLink, or a static model built from
 * percentages and amounts. TRunSettingsReader reads the form and TPositionSource does the loading.
 * On failure, showFailure puts one error message on the form and may move the focus to the control
 * at fault. Each failure leaves the list empty and the day count at 0. The fake platform records
 * what it was asked and how often.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "engine/PlatformLink.h"
#include "engine/PositionSource.h"
#include "settings/ControlNames.h"
#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"
#include "support/LocalText.h"

namespace {
// The data source the form describes, loaded as a run loads it; a failure is shown through the
// form as a run shows it.
bool loadFromForm(TMapSettingsForm& form, MyDoubleList& positions, double& days,
                  TPlatformLink* platform, QString* shown = nullptr) {
    // On success the form is left untouched. On failure the message goes to the form first and
    // then into shown, if given, so a test can compare the two.
    TRunFailure failure;
    if (TPositionSource::loadSourcePositions(TRunSettingsReader::readSourceSpec(form), platform,
                                             positions, days, failure))
        return true;
    TRunSettingsReader::showFailure(form, failure);
    if (shown) *shown = failure.message;
    return false;
}

// Builds only the static model from the form's source settings, whichever source button is
// checked.
bool buildStaticFromForm(TMapSettingsForm& form, MyDoubleList& positions) {
    TRunFailure failure;
    if (TPositionSource::buildStaticModelPositions(TRunSettingsReader::readSourceSpec(form).model,
                                                   positions, failure))
        return true;
    TRunSettingsReader::showFailure(form, failure);
    return false;
}

// A platform with a fixed answer. On each fetch it counts the call, records the chart and system
// it was given, fills three positions and 120.5 days, and returns succeed.
class FakePlatform : public TPlatformLink {
  public:
    bool running = true;
    bool succeed = true;
    QString chart;
    QString system;
    int calls = 0;

    bool isCorvantisRunning() override { return running; }
    bool getChartSystemPositions(const QString& c, const QString& s, MyDoubleList& positions,
                                 double& sourceDays) override {
        ++calls;
        chart = c;
        system = s;
        // The list is filled even when succeed is false. The failing case can then show that it is
        // the loader that empties it.
        positions = {3, -1, 2};
        sourceDays = 120.5;
        return succeed;
    }
};

// Writes the bytes as given, with no change to line endings; the file closes when f goes out of
// scope.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

struct SourceFailure {
    const char* name;
    std::function<void(TMapSettingsForm&)> setUp;
    bool withPlatform;
    const char* message;
    QLatin1String focus;  // empty when the focus must not move
};

TEST(PositionSource, FailuresShowTheirMessageAndLeaveTheListEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kUnreadable = QStringLiteral("/proc/self/mem");
    // source checks one position-source button through TFormRules, and text puts an edit's text in
    // as given.
    const auto source = [](TMapSettingsForm& f, QLatin1String button) {
        TFormRules::setFlag(f, button, true);
    };
    const auto text = [](TMapSettingsForm& f, QLatin1String edit, const QString& t) {
        f.setControlText(edit, t);
    };
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));

    // Each case spoils one setting of a form left otherwise at its defaults. The cases that never
    // pick a source rely on the static model being checked by default.
    const SourceFailure cases[] = {
        {"text file name of blanks",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_Position_File);
             // A name made of blanks counts as empty, so the name is trimmed before the check.
             text(f, Ctl::Edit_PosFile, QStringLiteral("   "));
         },
         false, "Text File field is empty", Ctl::Edit_PosFile},
        {"text file missing",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_Position_File);
             text(f, Ctl::Edit_PosFile, missing);
         },
         false, "Text File specified does not exist", Ctl::Edit_PosFile},
        {"text file name is a folder",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_Position_File);
             // A folder is reported as not existing, just like a missing file.
             text(f, Ctl::Edit_PosFile, dir.path());
         },
         false, "Text File specified does not exist", Ctl::Edit_PosFile},
        {"performance file name empty",
         [&](TMapSettingsForm& f) { source(f, Ctl::RB_Position_SysPerformanceFile); }, false,
         "System Performance File field is empty", Ctl::Edit_SysPerformance},
        {"performance file missing",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_Position_SysPerformanceFile);
             text(f, Ctl::Edit_SysPerformance, missing);
         },
         false, "System Performance File specified does not exist", Ctl::Edit_SysPerformance},
        // A file that opens but cannot be read: reading the process's own memory at offset 0
        // fails with an input/output error, even for the superuser.
        {"text file unreadable",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_Position_File);
             text(f, Ctl::Edit_PosFile, kUnreadable);
         },
         false,
         "Error reading position text file",
         {}},
        {"chart and system empty",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_CorvantisChartSystem);
             // A chart name of one blank counts as empty. Here a platform is given but reports
             // that it is not running, so the empty names are checked before the running state.
             text(f, Ctl::Edit_Chart, QStringLiteral(" "));
         },
         true, "Chart and System name are empty", Ctl::Edit_Chart},
        {"no platform",
         [&](TMapSettingsForm& f) {
             source(f, Ctl::RB_CorvantisChartSystem);
             // withPlatform is false, so the link is null and this is reported as the platform not
             // running.
             text(f, Ctl::Edit_Chart, QStringLiteral("ES"));
         },
         false,
         "Cannot obtain data when Corvantis is not running",
         {}},
        {"winners not whole",
         [&](TMapSettingsForm& f) { text(f, Ctl::Edit_Winners, localText("50.5")); },
         false,
         "Winning Percentage must be integer from 0 to 100",
         {}},
        {"winners above 100",
         [&](TMapSettingsForm& f) { text(f, Ctl::Edit_Winners, "101"); },
         false,
         "Winning Percentage must be integer from 0 to 100",
         {}},
        {"losers negative",
         [&](TMapSettingsForm& f) { text(f, Ctl::Edit_Losers, "-1"); },
         false,
         "Losing Percentage must be integer from 0 to 100",
         {}},
        {"winning amount 0",
         [&](TMapSettingsForm& f) { text(f, Ctl::Edit_WinningAmount, "0"); },
         false,
         "Winning Amount must be real number",
         {}},
        {"losing amount letters",
         [&](TMapSettingsForm& f) { text(f, Ctl::Edit_LosingAmount, "x"); },
         false,
         "Losing Amount must be real number",
         {}},
        {"percentages above 100",
         [&](TMapSettingsForm& f) {
             // 60 + 41 = 101, which is more than 100. The next case, 0 + 0, fails with the same
             // message.
             text(f, Ctl::Edit_Winners, "60");
             text(f, Ctl::Edit_Losers, "41");
         },
         false,
         "Sum of Winning and Losing Percentage cannot be greater than 100",
         {}},
        {"percentages both 0",
         [&](TMapSettingsForm& f) {
             text(f, Ctl::Edit_Winners, "0");
             text(f, Ctl::Edit_Losers, "0");
         },
         false,
         "Sum of Winning and Losing Percentage cannot be greater than 100",
         {}},
    };
    // Every case starts with three positions and 9 days, so that the clearing of both can be seen.
    for (const SourceFailure& c : cases) {
        TMapSettingsForm form;
        c.setUp(form);
        FakePlatform notRunning;
        // The not-running fake is passed only in the withPlatform case; every other case passes
        // null.
        notRunning.running = false;
        MyDoubleList positions = {1, 2, 3};
        double days = 9;
        QString shown;
        EXPECT_FALSE(
            loadFromForm(form, positions, days, c.withPlatform ? &notRunning : nullptr, &shown))
            << c.name;
        // Exactly one message: an error whose only button, and default button, is Abort.
        ASSERT_EQ(form.messages().size(), 1) << c.name;
        const TMapSettingsForm::Message& m = form.messages().front();
        EXPECT_EQ(m.text, QLatin1String(c.message)) << c.name;
        EXPECT_EQ(m.kind, MessageKind::Error) << c.name;
        EXPECT_EQ(m.buttons, MsgButton::Abort) << c.name;
        EXPECT_EQ(m.defaultButton, MsgButton::Abort) << c.name;
        // A case with an empty focus expects focusedControl to stay empty on the new form.
        EXPECT_EQ(form.focusedControl(), QLatin1String(c.focus)) << c.name;
        EXPECT_EQ(shown, m.text) << c.name;
        EXPECT_TRUE(positions.empty()) << c.name;
        EXPECT_EQ(days, 0) << c.name;
    }
}

TEST(PositionSource, RunningPlatform) {
    TMapSettingsForm form;
    TFormRules::setFlag(form, Ctl::RB_CorvantisChartSystem, true);
    form.setControlText(Ctl::Edit_Chart, QStringLiteral("  ES Daily "));
    MyDoubleList positions;
    double days = 0;

    FakePlatform stopped;
    stopped.running = false;
    EXPECT_FALSE(loadFromForm(form, positions, days, &stopped));
    EXPECT_EQ(form.messages().back().text,
              QStringLiteral("Cannot obtain data when Corvantis is not running"));
    // The running check comes before the fetch, so a stopped platform is never asked for
    // positions.
    EXPECT_EQ(stopped.calls, 0);

    FakePlatform failing;
    failing.succeed = false;
    // The failing fake fills the list, yet the loader leaves it empty with 0 days and moves the
    // focus nowhere.
    EXPECT_FALSE(loadFromForm(form, positions, days, &failing));
    EXPECT_EQ(form.messages().back().text,
              QStringLiteral("Error encountered while obtaining data from Corvantis"));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(days, 0);
    EXPECT_TRUE(form.focusedControl().isEmpty());

    // A chart name alone goes ahead, trimmed.
    form.clearMessages();
    FakePlatform link;
    // With the system name left empty, the chart alone is used. The spaces around "ES Daily" are
    // trimmed before the platform is asked.
    ASSERT_TRUE(loadFromForm(form, positions, days, &link));
    EXPECT_TRUE(form.messages().isEmpty());
    EXPECT_EQ(link.chart, QStringLiteral("ES Daily"));
    EXPECT_EQ(link.system, QString());
    EXPECT_EQ(positions, (MyDoubleList{3, -1, 2}));
    // The platform's day count passes through unchanged.
    EXPECT_EQ(days, 120.5);
}

TEST(PositionSource, TextFileInFileOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Lines end in CR LF. The values come back in file order, and a text file gives 0 days,
    // overwriting the 4 set before.
    const QString path = writeFile(dir, "positions.txt", "250\r\n-100\r\n75\r\n");
    TMapSettingsForm form;
    TFormRules::setFlag(form, Ctl::RB_Position_File, true);
    form.setControlText(Ctl::Edit_PosFile, path);
    MyDoubleList positions;
    double days = 4;
    ASSERT_TRUE(loadFromForm(form, positions, days, nullptr));
    EXPECT_EQ(positions, (MyDoubleList{250, -100, 75}));
    EXPECT_EQ(days, 0);
}

TEST(PositionSource, StaticModel) {
    struct Case {
        const char* winners;
        const char* losers;
        const char* win;
        const char* loss;
        int w, l;
        double a, b;
    };
    // The model gives w entries of a, then l entries of -b, then zeros for the rest of 100. For
    // example, 60 and 30 give 60 entries of 100, 30 entries of -50 and 10 zeros. Spaces around "
    // 50" and " 12.5 " are trimmed.
    const Case cases[] = {
        {"60", "30", "100", "50", 60, 30, 100, 50},
        {"100", "0", "100", "100", 100, 0, 100, 100},
        {"0", "1", "1", "99.5", 0, 1, 1, 99.5},
        {" 50", "50", " 12.5 ", "99.5", 50, 50, 12.5, 99.5},
    };
    for (const Case& c : cases) {
        TMapSettingsForm form;
        form.setControlText(Ctl::Edit_Winners, QLatin1String(c.winners));
        form.setControlText(Ctl::Edit_Losers, QLatin1String(c.losers));
        form.setControlText(Ctl::Edit_WinningAmount, localText(c.win));
        form.setControlText(Ctl::Edit_LosingAmount, localText(c.loss));
        MyDoubleList positions;
        ASSERT_TRUE(buildStaticFromForm(form, positions)) << c.winners;
        MyDoubleList expected(static_cast<std::size_t>(c.w), c.a);
        expected.insert(expected.end(), static_cast<std::size_t>(c.l), -c.b);
        // Filling up to 100 entries means the case with 0 winners and 1 loser holds one -99.5
        // followed by 99 zeros.
        expected.insert(expected.end(), static_cast<std::size_t>(100 - c.w - c.l), 0.0);
        EXPECT_EQ(positions, expected) << c.winners << '/' << c.losers;
    }
}

TEST(PositionSource, NoSourceCheckedGivesAnEmptyList) {
    TMapSettingsForm form;
    // Unchecks the static-model button, which is checked by default, leaving no source at all.
    // Loading then succeeds with an empty list and 0 days.
    form.setCheckedRaw(Ctl::RB_Position_StaticModel, false);
    MyDoubleList positions = {1};
    double days = 3;
    EXPECT_TRUE(loadFromForm(form, positions, days, nullptr));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(days, 0);
    EXPECT_TRUE(form.messages().isEmpty());
}
}  // namespace
