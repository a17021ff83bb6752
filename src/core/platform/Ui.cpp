#include "platform/Ui.h"
#include "platform/MessageBox.h"
#include "platform/private/TitleBar_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTextEdit>

namespace platform {

namespace {

QMessageBox::Icon toQt(Icon i) {
    switch (i) {
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons b) {
    using B = QMessageBox;
    switch (b) {
    case Buttons::Ok:
        return {{B::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{B::Ok, Answer::Ok}, {B::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{B::Yes, Answer::Yes}, {B::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel:
        return {{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{B::Abort, Answer::Abort}, {B::Retry, Answer::Retry}, {B::Ignore, Answer::Ignore}};
    }
    return {{B::Ok, Answer::Ok}};
}

// A box as wide as its title needs beside the title bar's buttons: a short
// message under a longer title would otherwise show the title cut ("T...").
// The box sets its own size when it shows, from its layout's least width.
void wideEnoughForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins m = grid->contentsMargins();
    const int need = widthForTitle(box.windowTitle()) - m.left() - m.right();
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

} // namespace

namespace {

// Past this many lines (or characters) a text is a list to scroll through.
constexpr int kMaxLines = 20;
constexpr int kMaxChars = 1500;
// The box keeps the lines before the list: up to its first line that ends in
// ":" among these, else this many.
constexpr int kHeadLines = 4;
constexpr int kMaxHeadChars = 400;
// Lines of the list in sight at once, and the widest the list grows (pixels).
constexpr int kListLines = 12;
constexpr int kListMostWidth = 720;

} // namespace

std::unique_ptr<QMessageBox> messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                        int defaultButton, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(toQt(icon), Ui::titleOrProgram(title), text,
                                             QMessageBox::NoButton, parent);
    const auto list = buttonsOf(buttons);
    QMessageBox::StandardButtons all;
    for (const auto& [qb, a] : list)
        all |= qb;
    box->setStandardButtons(all);
    const int idx = std::clamp(defaultButton, 1, int(list.size())) - 1;
    box->setDefaultButton(list[size_t(idx)].first);

    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= kMaxLines && text.size() <= kMaxChars) {
        wideEnoughForTitle(*box);
        return box;
    }
    qsizetype head = std::min<qsizetype>(kHeadLines, lines.size() - 1);
    for (qsizetype i = 0; i < std::min<qsizetype>(kHeadLines, lines.size()); ++i)
        if (lines[i].trimmed().endsWith(QLatin1Char(':'))) {
            head = i + 1;
            break;
        }
    QString shown = lines.mid(0, head).join(QLatin1Char('\n'));
    QString rest = lines.mid(head).join(QLatin1Char('\n'));
    if (shown.size() > kMaxHeadChars) {
        // One long paragraph: its beginning in the box, all of it below.
        shown = text.left(kMaxHeadChars) + QChar(0x2026);
        rest = text;
    }
    box->setText(shown);
    box->setDetailedText(rest);
    // Escape keeps meaning what it meant without the list's button.
    QAbstractButton* escape = nullptr;
    for (const auto& [qb, a] : list)
        if (!escape && (a == Answer::Cancel || a == Answer::No || list.size() == 1)) escape = box->button(qb);
    if (escape) box->setEscapeButton(escape);
    // The list shows at once; nobody has to look for it.
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::ActionRole) b->click();
    if (auto* list = box->findChild<QTextEdit*>()) {
        list->setFixedHeight(list->fontMetrics().lineSpacing() * kListLines + 2 * list->frameWidth() + 8);
        // Wide enough for a line of the list, as far as a reasonable box goes.
        int widest = 0;
        for (const QString& line : rest.split(QLatin1Char('\n')))
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(line));
        const int room = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
        list->setMinimumWidth(std::min(widest + room, kListMostWidth));
    }
    // Last: the list rebuilt the box's layout.
    wideEnoughForTitle(*box);
    return box;
}

Answer answerOf(const QMessageBox& box, int execResult, Buttons buttons) {
    const auto list = buttonsOf(buttons);
    const auto pressed = QMessageBox::StandardButton(execResult);
    for (const auto& [qb, a] : list)
        if (qb == pressed && box.button(qb)) return a;
    // Closed by Escape or the close box: the box's cancelling answer.
    for (const auto& [qb, a] : list)
        if (a == Answer::Cancel || a == Answer::No) return a;
    return list.front().second;
}

std::unique_ptr<QInputDialog> inputBox(const QString& prompt, const QString& title,
                                       const QString& defaultText, QWidget* parent) {
    auto d = std::make_unique<QInputDialog>(parent);
    d->setWindowTitle(Ui::titleOrProgram(title));
    d->setLabelText(prompt);
    d->setInputMode(QInputDialog::TextInput);
    d->setTextEchoMode(QLineEdit::Normal);
    d->setTextValue(defaultText);
    // The dialog sizes itself from its layout: its box takes the title's width.
    if (auto* box = d->findChild<QLineEdit*>()) {
        const QMargins m = d->layout() ? d->layout()->contentsMargins() : QMargins();
        box->setMinimumWidth(widthForTitle(d->windowTitle()) - m.left() - m.right());
    }
    return d;
}

Answer QtUi::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                     int defaultButton) {
    const auto box = messageBox(text, title, icon, buttons, defaultButton, QApplication::activeWindow());
    const int result = box->exec();
    return answerOf(*box, result, buttons);
}

std::optional<QString> QtUi::input(const QString& prompt, const QString& title, const QString& defaultText) {
    const auto d = inputBox(prompt, title, defaultText, QApplication::activeWindow());
    if (d->exec() != QDialog::Accepted) return std::nullopt;
    return d->textValue();
}

Answer ScriptedUi::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                           int defaultButton) {
    boxes_.push_back({false, text, Ui::titleOrProgram(title), icon, buttons, defaultButton, {}});
    if (!messageAnswers_.empty()) {
        const Answer a = messageAnswers_.front();
        messageAnswers_.pop_front();
        return a;
    }
    if (buttons == Buttons::Ok && autoAnswerOkBoxes) return Answer::Ok;
    if (onUnexpected) onUnexpected(QStringLiteral("unexpected message box: ") + text);
    return buttonsOf(buttons).front().second;
}

std::optional<QString> ScriptedUi::input(const QString& prompt, const QString& title,
                                         const QString& defaultText) {
    boxes_.push_back(
        {true, prompt, Ui::titleOrProgram(title), Icon::None, Buttons::OkCancel, 1, defaultText});
    if (!inputAnswers_.empty()) {
        const InputAnswer a = inputAnswers_.front();
        inputAnswers_.pop_front();
        if (!a.given) return std::nullopt;
        return a.text;
    }
    if (onUnexpected) onUnexpected(QStringLiteral("unexpected input box: ") + prompt);
    return std::nullopt;
}

} // namespace platform
