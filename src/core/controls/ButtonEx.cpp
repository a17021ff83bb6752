#include "controls/ButtonEx.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

namespace controls {

ButtonEx::ButtonEx(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption); // an "&" in the caption makes its access key
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

QSize ButtonEx::sizeHint() const {
    const QFontMetrics fm(font());
    QString t = text();
    t.remove(QLatin1Char('&'));
    return QSize(std::max(75, fm.horizontalAdvance(t) + 24), std::max(25, fm.height() + 10));
}

void ButtonEx::enterEvent(QEnterEvent* e) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void ButtonEx::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void ButtonEx::keyPressEvent(QKeyEvent* e) {
    // Enter presses the focused button as Space does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void ButtonEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette& pal = palette();
    QColor face = pal.color(QPalette::Button);
    if (isDown())
        face = face.darker(115);
    else if (hover_ && isEnabled())
        face = face.lighter(108);
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 2, 2);
    }
    p.setPen(isEnabled() ? pal.color(QPalette::ButtonText)
                         : pal.color(QPalette::Disabled, QPalette::ButtonText));
    style()->drawItemText(&p, rect(), Qt::AlignCenter | Qt::TextShowMnemonic, pal, isEnabled(), text());
}

} // namespace controls
