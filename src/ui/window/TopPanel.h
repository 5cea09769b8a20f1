#pragma once
// The main window's upper band: the run buttons, each standing for its menu item's action
// (looked up by name through menuItem; the actions must outlive the panel), the run's progress
// bar (0 to 100) and Cancel button, enabled only while a run or sweep is under way
// (TBackgroundRun), and the banner. It owns its widgets.
#include <QFrame>
#include <QLatin1String>
#include <functional>

class QAction;
class QProgressBar;
class QPushButton;

class TTopPanel : public QFrame {
    Q_OBJECT
  public:
    explicit TTopPanel(const std::function<QAction*(QLatin1String)>& menuItem,
                       QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }

  private:
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
};
