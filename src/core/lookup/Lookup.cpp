/*
 * Starts the look-up dialog for an asking window and writes an answer into that window by object
 * and property name. The request is preset before the modal show because FrmBrowse reads it once,
 * as it loads.
 */
#include "lookup/Lookup.h"

#include "lookup/FrmBrowse.h"

#include <QComboBox>
#include <QLineEdit>

namespace lookup {

void deliver(QWidget& asker, const LookupAnswer& a) {
    if (!a.box.isEmpty()) {
        QWidget* box = asker.findChild<QWidget*>(a.box);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->setText(a.value);
        else if (auto* combo = qobject_cast<QComboBox*>(box)) {
            // A list that can't be edited can only select an entry it holds: for an unlisted value
            // findText gives -1, which clears the selection.
            if (combo->isEditable())
                combo->setEditText(a.value);
            else
                combo->setCurrentIndex(combo->findText(a.value));
        } else
            qWarning("%s has no box %s for a look-up answer", qPrintable(asker.objectName()),
                     qPrintable(a.box));
    }
    if (!a.variable.isEmpty()) asker.setProperty(a.variable.toLatin1().constData(), a.value);
    // Set after the value, so code that reacts to the flag finds the value in place.
    if (!a.flag.isEmpty()) asker.setProperty(a.flag.toLatin1().constData(), true);
}

void ask(core::AppContext& ctx, QWidget& asker, const QString& table, const QString& fields, int request) {
    auto* f = ctx.windows.form<FrmBrowse>(QStringLiteral("FrmBrowse"));
    if (!f) return;
    f->presetVariable("StrTabel", table);
    f->presetVariable("StrField", fields);
    f->presetVariable("FormRequest", request);
    f->setAsker(&asker);
    ctx.windows.showModal(f);
}

} // namespace lookup
