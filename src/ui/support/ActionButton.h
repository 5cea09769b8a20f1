#pragma once
// A push button that stands for a command's action, so that the button and the menu item run
// the same command: a click (or Return while it has the focus) triggers the action, and the button
// is enabled exactly while the action is. The caption is the button's own. The action is not owned;
// once it is gone the button does nothing.
#include <QPushButton>

class QAction;

class TActionButton : public QPushButton {
    Q_OBJECT
  public:
    TActionButton(QAction* action, const QString& caption, QWidget* parent = nullptr);
};
