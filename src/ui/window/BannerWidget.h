#pragma once
// The banner picture of the main window's upper band: the program's name over a few equity
// curves. The picture is drawn once, on first paint, at the widget's fixed size of 500 x 95.
#include <QPixmap>
#include <QWidget>

class TBannerWidget : public QWidget {
    Q_OBJECT
  public:
    explicit TBannerWidget(QWidget* parent = nullptr);

    // The banner as a picture of the given device pixel ratio.
    static QPixmap render(qreal devicePixelRatio = 1.0);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_picture;
};
