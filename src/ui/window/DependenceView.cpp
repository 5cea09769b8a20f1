/*
 * Lays out two plain-text labels side by side, the measures and the verdict, and fills them from
 * TDependenceText using the system decimal separator. showDependence() sets both labels and shows
 * the widget; clear() empties them and hides it. The constructor ends with clear(), so a new view
 * stays hidden until a run is shown. text() reads back what the two labels hold.
 */
#include "ui/window/DependenceView.h"

#include <QHBoxLayout>
#include <QLabel>

#include "common/DecimalSeparator.h"
#include "settings/DependenceText.h"

TDependenceView::TDependenceView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(24);
    m_measures = new QLabel(this);
    m_measures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_measures->setTextFormat(Qt::PlainText);
    m_verdict = new QLabel(this);
    m_verdict->setTextFormat(Qt::PlainText);
    m_verdict->setWordWrap(true);
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    layout->addWidget(m_measures, 0, Qt::AlignTop);
    // A stretch of 1 gives the word-wrapping verdict the spare width, while the measures keep
    // their natural width.
    layout->addWidget(m_verdict, 1, Qt::AlignTop);
    setToolTip(QStringLiteral(
        "Whether the trades of the history depend on each other, from the positions in their "
        "original order. Dependent trades call for block resampling (Options page)."));
    clear();
}

void TDependenceView::showDependence(const std::optional<TDependence>& dependence,
                                     const QString& resampling) {
    // The separator is read from the system on each call, so figures follow the current setting.
    QStringList lines = TDependenceText::measures(dependence, TDecimalSeparator::system());
    if (!resampling.isEmpty()) lines << resampling;
    m_measures->setText(lines.join(QLatin1Char('\n')));
    m_verdict->setText(TDependenceText::verdict(dependence));
    // The palette is taken afresh from the widget each time. A view that showed a dependent run
    // therefore returns to the normal colour for the next run that does not look dependent.
    QPalette pal = palette();
    if (dependence && dependence->looksDependent)
        pal.setColor(QPalette::WindowText, QColor(190, 70, 0));
    m_verdict->setPalette(pal);
    setVisible(true);
}

void TDependenceView::clear() {
    m_measures->clear();
    m_verdict->clear();
    setVisible(false);
}

QString TDependenceView::text() const {
    QString all = m_measures->text();
    // The verdict is empty when dependence is absent, so no blank trailing line is added in that
    // case.
    if (!m_verdict->text().isEmpty()) all += QLatin1Char('\n') + m_verdict->text();
    return all;
}
