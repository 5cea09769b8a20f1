#pragma once
// The dependence diagnostics of a run in plain words, as the Position Data and Summary pages
// show them: numbers with the given decimal separator, absent figures as "-". Nothing fails.
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/DependenceDiagnostics.h"
#include "engine/RunRequest.h"

class TDependenceText {
  public:
    // The line shown instead of the figures for a source without an order.
    static QString noOrder();
    // The autocorrelation, the runs test and the automatic block length, one line each; one
    // line (noOrder()) when dependence is absent.
    static QStringList measures(const std::optional<TDependence>& dependence, QChar separator);
    // The hint when the trades look dependent, else a line saying no sign was found; empty
    // when dependence is absent.
    static QString verdict(const std::optional<TDependence>& dependence);
    // "Resampling: Blocks, mean block length 3.40" and the like; blockLength is the L a Blocks
    // run used.
    static QString resampling(TResampling mode, double blockLength, QChar separator);
};
