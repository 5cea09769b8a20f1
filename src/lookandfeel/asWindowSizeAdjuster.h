#pragma once
// Fits a window laid out in 96-dpi pixels to the screen. Qt already gives a window's client
// area its designed size (the frame is outside it) and scales everything by the device pixel
// ratio, so the only scaling left is the part of the screen's logical dpi that Qt does not
// turn into a device pixel ratio: logicalDotsPerInch / 96, which is 1 on a usual Qt 6 set-up.
#include <QScreen>

class QWidget;

class TasWindowSizeAdjuster {
  public:
    // Size constraints in pixels; 0 means none.
    struct Constraints {
        int minWidth = 0;
        int minHeight = 0;
        int maxWidth = 0;
        int maxHeight = 0;
        bool operator==(const Constraints&) const = default;
    };
    // How much a window grows for a frame thicker than the classic one.
    struct FrameGrowth {
        int width = 0;
        int height = 0;
        bool operator==(const FrameGrowth&) const = default;
    };

    explicit TasWindowSizeAdjuster(double ratio);
    TasWindowSizeAdjuster();  // ratio of the primary screen, read now

    // The program's single adjuster, created on first use (a QGuiApplication must exist).
    static TasWindowSizeAdjuster& Instance();

    // Logical dpi of the screen / 96 (1 without a screen).
    static double ScreenRatio(const QScreen* screen);

    double Ratio() const { return m_ratio; }

    // Scales window and its child widgets to the screen (no-op at ratio 1). Frame compensation
    // is always zero under Qt, whatever compensateFrame says (see FrameCompensation).
    void AdjustWindowSize(QWidget* window, bool compensateFrame = true);
    // length * ratio, truncated toward zero.
    int ScaleToScreen(int length) const { return ScaleLength(length, m_ratio); }
    // Scales one widget's geometry and constraints, then its own child widgets.
    void ScaleControl(QWidget* control);

    // Pure arithmetic of the adjustment.
    static int ScaleLength(int length, double ratio);
    // Growth for a window whose client origin lies (clientX - windowLeft, clientY - windowTop)
    // from its top-left corner; allowance is 22 for single or sizeable borders, 18 otherwise.
    static FrameGrowth FrameCompensation(int clientOriginX, int clientOriginY, int windowLeft,
                                         int windowTop, int allowance);
    static Constraints GrowConstraints(const Constraints& constraints, const FrameGrowth& growth);
    static Constraints ScaleConstraints(const Constraints& constraints, double ratio);

  private:
    static Constraints TakeConstraints(QWidget* widget);
    static void PutConstraints(QWidget* widget, const Constraints& constraints);

    double m_ratio = 1.0;
    Constraints m_saved;  // scratch for the adjustment in progress
};
