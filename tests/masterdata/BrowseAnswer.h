#pragma once
// The look-up dialog as a user answers it: the line that begins with `start`, then OK.
#include "platform/Windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace testsupport {

inline void answerBrowse(platform::ScriptedWindows& windows, const QString& start) {
    windows.onShow(QStringLiteral("FrmBrowse"), [start](platform::Form& f) {
        auto* list = f.findChild<QAbstractItemView*>(QStringLiteral("List1"));
        ASSERT_NE(list, nullptr);
        // The first column holds the code each line begins with.
        const QAbstractItemModel* m = list->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString().startsWith(start)) {
                list->setCurrentIndex(m->index(i, 0));
                emit list->clicked(m->index(i, 0)); // chosen as a click chooses it
            }
        f.findChild<QAbstractButton*>(QStringLiteral("CmdOK"))->click();
    });
}

} // namespace testsupport
