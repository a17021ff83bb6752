#include "inventory/ResourceMaster.h"

#include "lookup/Lookup.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

ResourceMaster::ResourceMaster(core::AppContext& ctx, ResourceDesign design)
    : MasterForm(ctx), d_(std::move(design)) {
    findForm_ = FindForm::SearchId;
}

void ResourceMaster::onLoad() {
    setWindowTitle(d_.caption);
    PatternLayout l;
    l.entryCaption = d_.frameCaption;
    buildPattern(l);
    rec_.setTable(d_.table);
    if (!d_.rowKey.isEmpty()) {
        rec_.setKeyColumns({d_.rowKey});
        rec_.setAutoKey(d_.rowKey);
    }
    bool first = true;
    for (const ResourceBox& b : d_.boxes) {
        BoxOptions o;
        o.maxLength = b.maxLength;
        if (first) o.labelName = QStringLiteral("LblId");
        first = false;
        const QString name = QLatin1String(b.name), label = QLatin1String(b.label);
        switch (b.kind) {
        case BoxKind::Memo:
            addMemo(name, label, b.position, o);
            break;
        case BoxKind::Combo: {
            QStringList items;
            try {
                const db::Result r = ctx_.db.query(QLatin1String(b.comboSource));
                for (int i = 0; i < r.size(); ++i)
                    items << MasterRecords::displayText(r.at(i, 0));
            } catch (const db::Error& e) {
                ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
            }
            addCombo(name, label, b.position, items, true, o);
            break;
        }
        case BoxKind::Date:
            addDate(name, label, b.position, o);
            break;
        case BoxKind::Text:
            addBox(name, label, b.position, o);
            break;
        }
    }
    afterBuild();
    if (!d_.openAtActivation) opening();
}

void ResourceMaster::opening() {
    try {
        openSource(d_.source);
        hideRowKey();
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

void ResourceMaster::hideRowKey() {
    if (const int c = rec_.columnOf(d_.rowKey); !d_.rowKey.isEmpty() && c >= 0) hideGridColumns({c});
}

void ResourceMaster::onActivate() {
    // Returning to the window re-reads its table, but never under a pending edit.
    if (d_.openAtActivation && !editing()) opening();
}

void ResourceMaster::addPicks(const std::vector<ResourcePick>& picks) {
    for (const ResourcePick& p : picks) {
        auto* e = findChild<QLineEdit*>(QLatin1String(p.box));
        auto* b = new QPushButton(QStringLiteral("..."), e->parentWidget());
        b->setObjectName(QLatin1String(p.button));
        e->parentWidget()->layout()->addWidget(b);
        connect(b, &QAbstractButton::clicked, this, [this, p] {
            lookup::ask(ctx_, *this, QLatin1String(p.table), QLatin1String(p.fields), p.request);
        });
    }
}

void ResourceMaster::focusFirst() {
    if (d_.focusBox.isEmpty()) return;
    if (auto* w = findChild<QWidget*>(d_.focusBox)) w->setFocus();
}

void ResourceMaster::cmdAdd() {
    MasterForm::cmdAdd();
    focusFirst();
}

void ResourceMaster::cmdEdit() {
    MasterForm::cmdEdit();
    focusFirst();
}

bool ResourceMaster::saveBoxes(const MasterRecords::NewRowStep& inTransaction) {
    const std::vector<ColumnValue> values = boxValues();
    const SaveOutcome r = rec_.adding() ? rec_.saveNew(values, inTransaction) : rec_.saveCurrent(values);
    if (showMeanwhile(r)) return false;
    if (!r.ok()) {
        showSaveRefused(r);
        return false;
    }
    return true;
}

void ResourceMaster::cmdSave() {
    if (!saveBoxes()) return;
    ButtonEnable(true);
    showCurrent();
}

void ResourceMaster::cmdDelete() {
    deletePrompt_ =
        d_.deleteNamesId ? kDeleteWithId + boxText(QLatin1String(d_.boxes.front().name)) : kDeleteThis;
    MasterForm::cmdDelete();
}

} // namespace inventory
