#pragma once
// The About box: product name, version, release line, the maker's name as a link to the home
// page, and the legal notice, on one framed page of a fixed-size window without title-bar
// buttons. One instance lives from first use to the end of the QApplication;
// MonteCarloAboutForm() creates and returns it. Nothing here fails: a home page that cannot be
// opened is not reported.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class TMonteCarloAboutForm : public QDialog {
    Q_OBJECT
  public:
    // Looks at the box in place of a person: when set, ShowAbout places the box, shows it
    // without running it modally, calls the responder, then hides the box.
    using Responder = std::function<void(TMonteCarloAboutForm&)>;

    static constexpr int ClientWidth = 400;  // pixels at 96 dpi
    static constexpr int ClientHeight = 255;
    static const char* const HomePageAddress;
    static const char* const VersionString;  // "2.3"

    explicit TMonteCarloAboutForm(QWidget* parent = nullptr);

    // Centres the box over mainWindow's frame (halves rounded toward zero; the box is not kept
    // on the screen) and shows it modally. Without a main window the box stays where it was.
    void ShowAbout(QWidget* mainWindow);
    // Top-left of the box's frame centred over the main window's frame.
    static QPoint CentredOver(const QRect& mainFrame, const QSize& boxFrame);

    // Opens the maker's home page in the desktop's default browser; the result is ignored.
    static void OpenHomePage();

    static void setTestResponder(Responder responder);

    QLabel* label(const QString& name) const;  // a label of the box by object name, or nullptr
    QPushButton* okButton() const { return m_ok; }

  public Q_SLOTS:
    void WebLinkTextClick();

  private:
    void FormCreate();
    void placeOver(const QWidget& mainWindow);
    QLabel* addLabel(QWidget* page, QLatin1String name, int left, int top, const QString& text);

    QPushButton* m_ok = nullptr;
};

// The single About box; created on first call (a QApplication must exist) and deleted when the
// QApplication ends.
TMonteCarloAboutForm& MonteCarloAboutForm();
