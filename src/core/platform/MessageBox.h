#pragma once
// The real boxes behind QtUi, built apart from showing them so that a test can
// measure the very box a clerk would get for any message.
#include "platform/Ui.h"

#include <QInputDialog>
#include <QMessageBox>
#include <memory>

namespace platform {

// A message box as QtUi shows it. A long text (a list of many lines) keeps its
// first lines in the box and shows the whole list in a scrolling area below,
// so that the box and its buttons stay on the screen.
std::unique_ptr<QMessageBox> messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                        int defaultButton, QWidget* parent = nullptr);
// The answer the button that closed the box stands for (exec()'s result).
Answer answerOf(const QMessageBox& box, int execResult, Buttons buttons);

// The input box as QtUi shows it.
std::unique_ptr<QInputDialog> inputBox(const QString& prompt, const QString& title,
                                       const QString& defaultText, QWidget* parent = nullptr);

} // namespace platform
