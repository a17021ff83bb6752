// Every window of the master-data pattern keeps its frame, and its boxes and
// grid their places, when Add swaps the browsing buttons for Save and Cancel,
// and again when Cancel swaps them back.
#include "AppTest.h"
#include "WindowChecks.h"
#include "masterform/MasterForm.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

using namespace testsupport;

namespace {

class MasterWindows : public AppTest {};

TEST_F(MasterWindows, CancelAfterAddKeepsTheFrameAndThePlacesOfTheBoxes) {
    // Questions on the way (none is expected) are answered No.
    ui().onUnexpected = [](const QString&) {};
    int masters = 0;
    for (const QString& name : windows().registeredNames()) {
        platform::Form* f = windows().form(name);
        auto* master = qobject_cast<masterform::MasterForm*>(f);
        if (!master) {
            if (f) f->forceUnload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        ++masters;
        windows().showModeless(master);
        master->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(master));
        const WindowShape opened = shapeOf(*master);
        for (const char* button : {"CmdAdd", "CmdCancel"}) {
            auto* b = master->findChild<QAbstractButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr);
            if (!b->isEnabled() || !seenIn(b, master)) continue; // a level that may not add
            ui().expectMessage(platform::Answer::No);
            b->click();
            const QStringList changed = shapeChangedBy(QLatin1String(button), opened, *master);
            EXPECT_TRUE(changed.filter(QStringLiteral("moved or resized")).isEmpty() &&
                        changed.filter(QStringLiteral(" shows at ")).isEmpty())
                << changed.join('\n').toStdString();
        }
        ui().forgetAnswers();
        master->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(masters, 10);
}

} // namespace
