#include "ui/support/ActionButton.h"

#include <QAction>

TActionButton::TActionButton(QAction* action, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setEnabled(action->isEnabled());
    // Return runs the command of the focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, this, &QWidget::setEnabled);
}
