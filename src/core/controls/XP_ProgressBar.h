#pragma once
// The program's owner-drawn progress bar. A window sets Max to the number of
// rows it will work through and Value after each row; the bar keeps the
// progress in whole percent and draws it in one of ten styles (Scrolling),
// with the percentage as its caption when ShowText is on. The picture is drawn
// off-screen and reaches the window in one copy, so a loop that sets Value
// after every row does not flicker.
#include "controls/ColorValue.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace controls {

// Whole percent for a value of a bar, to the nearest with a tie to the even
// neighbour: value x 100 / max, plus min as the bar has always added it. A max
// of 0 or less gives 0 instead of failing. Computed in 64 bits.
qint64 progressPercent(qint64 value, qint64 min, qint64 max);
// The value a bar reads back from its percentage (quantised to whole percent).
qint64 progressValue(qint64 percent, qint64 min, qint64 max);

class XP_ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint64 Min READ Min WRITE setMin)
    Q_PROPERTY(qint64 Max READ Max WRITE setMax)
    Q_PROPERTY(qint64 Value READ Value WRITE setValue STORED false)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int Scrolling READ Scrolling WRITE setScrolling)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(int BrushStyle READ BrushStyle WRITE setBrushStyle)
    Q_PROPERTY(quint32 Color READ Color WRITE setColor)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(QPixmap Image READ Image WRITE setImage)
public:
    explicit XP_ProgressBar(QWidget* parent = nullptr);

    qint64 Min() const { return min_; }
    void setMin(qint64 v) { min_ = v; } // no redraw: the percentage stays
    qint64 Max() const { return max_; }
    void setMax(qint64 v) { max_ = v; }
    qint64 Value() const;
    void setValue(qint64 v);
    int Orientation() const { return orientation_; }
    void setOrientation(int v);
    int Scrolling() const { return scrolling_; }
    void setScrolling(int v);
    bool ShowText() const { return showText_; }
    void setShowText(bool v);
    int BrushStyle() const { return brushStyle_; }
    void setBrushStyle(int v) { brushStyle_ = v; } // takes effect at the next drawing
    ColorValue Color() const { return color_; }
    // A system colour is resolved now, once.
    void setColor(ColorValue v);
    QPixmap Image() const { return image_; }
    void setImage(const QPixmap& v);

    // The progress in whole percent; a drawing lowers it to 100 when above.
    qint64 percent() const { return percent_; }
    // Draws the bar into its off-screen picture and puts it on the screen.
    void DrawProgressBar();
    // The picture as last drawn, the size of the control.
    QImage picture() const;

    QSize sizeHint() const override { return {200, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void prepareBuffer();
    void render();

    qint64 min_ = 0;
    qint64 max_ = 100;
    qint64 percent_ = 0;
    int orientation_ = 0;
    int scrolling_ = 0;
    bool showText_ = false;
    int brushStyle_ = 0;
    ColorValue color_ = 0;
    QPixmap image_;
    // Grows with the control and never shrinks, so resizing does not keep
    // making new pictures.
    QImage buffer_;
};

} // namespace controls
