#include "CliPlatform.h"

#include <QCoreApplication>

#include "platformlink/DBusPlatformLink.h"

// The link outlives main()'s QCoreApplication; its connection is closed while the
// application still exists, so that no late message from the bus meets a half-ended process.
TDBusPlatformLink& TCliPlatform::link() {
    static TDBusPlatformLink platform;
    static const bool closesWithTheApplication = [] {
        qAddPostRoutine([] { platform.close(); });
        return true;
    }();
    (void)closesWithTheApplication;
    return platform;
}
