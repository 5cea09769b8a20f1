// Entry of the widget tests: they need a QApplication, and they never need a display.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The headless platform reports every raise() of an always-on-top window; that says nothing
// about the program, so it is kept out of the test log.
void FilterPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previousHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(FilterPlatformNoise);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
