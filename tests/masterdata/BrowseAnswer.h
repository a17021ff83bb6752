#pragma once
// The look-up dialog as a user answers it: the line that begins with `start`, then OK.
#include "platform/Windows.h"

#include <QAbstractButton>
#include <QListWidget>
#include <gtest/gtest.h>

namespace testsupport {

inline void answerBrowse(platform::ScriptedWindows& windows, const QString& start) {
    windows.onShow(QStringLiteral("FrmBrowse"), [start](platform::Form& f) {
        auto* list = f.findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(start)) list->setCurrentRow(i);
        f.findChild<QAbstractButton*>(QStringLiteral("CmdOK"))->click();
    });
}

} // namespace testsupport
