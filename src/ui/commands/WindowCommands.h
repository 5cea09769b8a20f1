#pragma once
// Base of the main window's command families. The window owns each family; their messages and
// dialogs open over it.
#include <QObject>

class QWidget;

class TWindowCommands : public QObject {
    Q_OBJECT
  public:
    explicit TWindowCommands(QWidget* window);

  protected:
    QWidget* owner() const { return m_owner; }

  private:
    QWidget* m_owner;
};
