#pragma once
// The program's owner-drawn command button. Windows handle its click (a mouse
// click or the caption's access key) as one event.
#include <QAbstractButton>

namespace controls {

class ButtonEx : public QAbstractButton {
    Q_OBJECT
public:
    explicit ButtonEx(const QString& caption = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool hover_ = false;
};

} // namespace controls
