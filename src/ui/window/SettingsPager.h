#pragma once
// The settings pager: a column of page tabs on the left and the pages beside it. The pager
// owns its pages. Page indices follow the order in which pages were added.
#include <QWidget>

class QListWidget;
class QStackedWidget;

class TSettingsPager : public QWidget {
    Q_OBJECT
  public:
    explicit TSettingsPager(QWidget* parent = nullptr);

    // Adds a page under the given tab caption; the pager takes ownership of the page.
    int addPage(const QString& caption, QWidget* page);

    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* page(int index) const;
    QString caption(int index) const;

    // The index of the page that holds the widget, or -1.
    int pageIndexOf(const QWidget* widget) const;

  private:
    QListWidget* m_tabs;
    QStackedWidget* m_pages;
};
