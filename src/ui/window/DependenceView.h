#pragma once
// A compact block of the dependence diagnostics of one run: the measures on the left, the
// verdict beside them (bold, in a warning colour when the trades look dependent) and, when
// given, the run's resampling line. Hidden while it shows no run.
#include <QString>
#include <QWidget>
#include <optional>

#include "engine/DependenceDiagnostics.h"

class QLabel;

class TDependenceView : public QWidget {
    Q_OBJECT
  public:
    explicit TDependenceView(QWidget* parent = nullptr);

    // Shows dependence (absent: the source has no order) with resampling as an extra line
    // when it is not empty.
    void showDependence(const std::optional<TDependence>& dependence,
                        const QString& resampling = {});
    void clear();
    // Everything shown, one line each, for copying and tests.
    QString text() const;

  private:
    QLabel* m_measures = nullptr;
    QLabel* m_verdict = nullptr;
};
