#pragma once
// Base of the main window's command families. The window owns each family; their messages and
// dialogs open over it. A command that is not built yet answers with a message saying so.
#include <QObject>

class QWidget;

class TWindowCommands : public QObject {
    Q_OBJECT
  public:
    explicit TWindowCommands(QWidget* window);

  protected:
    QWidget* owner() const { return m_owner; }
    void notAvailableYet() const;

  private:
    QWidget* m_owner;
};
