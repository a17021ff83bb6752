#pragma once
// Message and input boxes. Every box of the program goes through this seam so
// that tests can answer it.
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

enum class Icon { None, Stop, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The program's own title; a box without a title of its own carries it.
inline const QString kProgramTitle = QStringLiteral("RI Rurozi");

class Ui {
public:
    virtual ~Ui() = default;
    // defaultButton: 1-based, as the boxes have always counted their buttons.
    virtual Answer message(const QString& text, const QString& title = {}, Icon icon = Icon::None,
                           Buttons buttons = Buttons::Ok, int defaultButton = 1) = 0;
    // Cancel is not an empty answer: it is nullopt.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& defaultText = {}) = 0;

    static QString titleOrProgram(const QString& title) { return title.isEmpty() ? kProgramTitle : title; }
};

// Real boxes on the screen.
class QtUi : public Ui {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
};

// One box as a test saw it.
struct RecordedBox {
    bool isInput = false;
    QString text;
    QString title; // as shown, program title filled in
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;
    QString defaultText;
};

// Records every box and answers from a queue. A box nobody queued an answer for
// is reported through onUnexpected (tests make that a failure) and answered with
// the first button (message) or Cancel (input).
class ScriptedUi : public Ui {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;

    void expectMessage(Answer a) { messageAnswers_.push_back(a); }
    void expectInput(std::optional<QString> a) {
        inputAnswers_.push_back({a.has_value(), a.value_or(QString())});
    }
    // An OK box that needs no queued answer (plain notices).
    bool autoAnswerOkBoxes = true;

    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    void clearBoxes() { boxes_.clear(); }
    size_t pendingAnswers() const { return messageAnswers_.size() + inputAnswers_.size(); }
    void forgetAnswers() {
        messageAnswers_.clear();
        inputAnswers_.clear();
    }

    std::function<void(const QString&)> onUnexpected;

private:
    std::vector<RecordedBox> boxes_;
    std::deque<Answer> messageAnswers_;
    struct InputAnswer {
        bool given;
        QString text;
    };
    std::deque<InputAnswer> inputAnswers_;
};

} // namespace platform
