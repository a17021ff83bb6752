#include "platform/Ui.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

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

} // namespace

Answer QtUi::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                     int defaultButton) {
    QMessageBox box(toQt(icon), Ui::titleOrProgram(title), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const auto list = buttonsOf(buttons);
    QMessageBox::StandardButtons all;
    for (const auto& [qb, a] : list)
        all |= qb;
    box.setStandardButtons(all);
    const int idx = std::clamp(defaultButton, 1, int(list.size())) - 1;
    box.setDefaultButton(list[size_t(idx)].first);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const auto& [qb, a] : list)
        if (qb == pressed) return a;
    // Closed by Escape or the close box: the box's cancelling answer.
    for (const auto& [qb, a] : list)
        if (a == Answer::Cancel || a == Answer::No) return a;
    return list.front().second;
}

std::optional<QString> QtUi::input(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString s = QInputDialog::getText(QApplication::activeWindow(), Ui::titleOrProgram(title), prompt,
                                            QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return s;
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
