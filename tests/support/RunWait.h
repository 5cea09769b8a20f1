#pragma once
// Waits, turning the event loop, until the window's work under way in the background has ended
// and what it gave is shown; returns at once when none runs.
#include <QEventLoop>
#include <QObject>

#include "ui/commands/ImportCommands.h"
#include "ui/dialogs/ChartIndicatorSelectorForm.h"
#include "ui/window/BackgroundRun.h"
#include "ui/window/MonteCarloForm.h"

// Until sender emits signal, when busy.
template <typename Sender>
void waitForSignal(bool busy, const Sender* sender, void (Sender::*signal)()) {
    if (!busy) return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

// A run or sweep.
inline void waitForRun(const TMonteCarloForm& form) {
    TBackgroundRun* run = form.backgroundRun();
    waitForSignal(run->busy(), run, &TBackgroundRun::finished);
}

// An import from the running platform.
inline void waitForImport(const TMonteCarloForm& form) {
    TImportCommands* import = form.importCommands();
    waitForSignal(import->importing(), import, &TImportCommands::importFinished);
}

// The chart and system selector's lists.
inline void waitForLists(const TChartIndicatorSelectorForm& selector) {
    waitForSignal(selector.filling(), &selector, &TChartIndicatorSelectorForm::listsFilled);
}
