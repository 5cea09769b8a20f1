#pragma once
// Waits, turning the event loop, until the window's run or sweep under way has ended and what
// it gave is shown; returns at once when none runs.
#include <QEventLoop>
#include <QObject>

#include "ui/window/BackgroundRun.h"
#include "ui/window/MonteCarloForm.h"

inline void waitForRun(const TMonteCarloForm& form) {
    TBackgroundRun* run = form.backgroundRun();
    if (!run->busy()) return;
    QEventLoop loop;
    QObject::connect(run, &TBackgroundRun::finished, &loop, &QEventLoop::quit);
    loop.exec();
}
