#pragma once
// The dependence diagnostics and the resampling mode of a run in plain words, as the Position
// Data and Summary pages and the summary text show them: numbers with the given decimal
// separator, absent figures as "-". Nothing fails.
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
    // "Resampling: Blocks, mean block length 3.40", "Resampling: Shuffle" and the like;
    // blockLength is the L a Blocks run used.
    static QString resampling(TResampling mode, double blockLength, QChar separator);
    // The same with what the mode means for the modes without a block length, as the pages
    // show it: "Resampling: Shuffle (each pass takes every position once)".
    static QString explainedResampling(TResampling mode, double blockLength, QChar separator);
};
