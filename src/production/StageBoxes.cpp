/*
 * Moves a loaded stage and its product into the boxes the stage windows share, and wires the
 * buttons beside them. fillStageColumns puts a product id into TxtProductID, and showProduct reads
 * that box, so the descriptors match only when the fill runs first. showPartyWorkEffort works the
 * other way round, from a typed party to a work-effort id. connectButtons needs every button it
 * wires to exist: commandButtons creates CmdDetail and CmdCancel, while the two picker buttons
 * must already be set by the deriving window.
 */
#include "production/StageBoxes.h"
#include "db/BadValue.h"

#include "controls/ButtonEx.h"
#include "planning/WorkEffortBoxes.h"
#include "production/FrmProdutionList.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace production {

using planning::shownNumber;
using planning::shownText;

void StageBoxes::fillStageColumns(const StageView& s) {
    // Setting even the same text would move the cursor to the end and drop the undo history, so an
    // id just typed is left alone.
    if (TxtWorkEffortID->text() != s.workEffortId) TxtWorkEffortID->setText(s.workEffortId);
    TxtName->setText(shownText(s.name));
    TxtDesc->setPlainText(shownText(s.description));
    // A stage without a start date leaves whatever date the box already shows.
    if (s.schedStart.toDateTime().isValid()) TxtSchedStart->setDate(s.schedStart.toDateTime().date());
    TxtDollar->setText(shownNumber(s.dollars));
    TxtHours->setText(shownNumber(s.hours));
    TxtSpec->setText(shownText(s.specialTerms));
    TxtPartOfWorkEffort->setText(s.partOf);
    TxtQuanToProd->setText(shownNumber(s.cones));
    TxtQuanToProdCH->setText(shownNumber(s.cheeses));
    // The parent's plan replaces the stage's own quantities: with 480 cones on the stage and 500
    // on the parent, the box ends at 500.
    if (s.parentFound) {
        TxtProductID->setText(shownText(s.parentProductId));
        TxtQuanToProd->setText(shownNumber(s.parentCones));
        TxtQuanToProdCH->setText(shownNumber(s.parentCheeses));
    }
    // Comes after the parent's product on purpose, so that the stage's own product wins when it
    // has one.
    if (s.ownProductId) TxtProductID->setText(*s.ownProductId);
    if (s.machine) TxtFixedAss->setText(*s.machine);
}

std::optional<ProductView> StageBoxes::showProduct(db::Database& db) {
    const QString id = TxtProductID->text();
    std::optional<ProductView> p;
    // Under seven characters no query is made, and the boxes are emptied as for an unknown
    // product.
    if (id.size() >= 7) try {
            p = lookUpProduct(db, id);
        } catch (const db::Error& dbErr) {
            if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        }
    if (!p) {
        // No product: nothing of another product stays beside the box.
        for (QLineEdit* e : {TxtProColor, TxtProCount, TxtConID, TxtProGrps, TxtProLenght})
            e->clear();
        return p;
    }
    showDescriptors(p->grup, p->panjang, p->color, p->jenis);
    TxtConID->setText(p->conId);
    return p;
}

bool StageBoxes::showPartyWorkEffort(core::AppContext& ctx) {
    const QString party = TxtAssignTo->text();
    if (party.size() < 6) return false;
    QVariant id;
    try {
        id = ctx.db.value(
            QStringLiteral("SELECT MIN(WorkEffortID) FROM SWorkEffortPartyAssignment WHERE PartyID = ?"),
            {party});
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        return false;
    }
    // MIN gives one row holding null when the party has no assignment, so the null test is what
    // finds that case.
    if (!id.isValid() || id.isNull()) {
        ctx.ui.message(QStringLiteral("Data Not Found "), QStringLiteral("Error"),
                       platform::Icon::Exclamation);
        TxtWorkEffortID->clear();
        TxtAssignTo->setFocus();
        TxtAssignTo->selectAll();
        return false;
    }
    TxtWorkEffortID->setText(id.toString());
    return true;
}

QHBoxLayout* StageBoxes::commandButtons(QWidget* parent) {
    CmdDetail = planning::commandButton(parent, "CmdDetail", "&Browse");
    CmdUpdate = planning::commandButton(parent, "CmdUpdate", "&Update");
    CmdCancel = planning::commandButton(parent, "CmdCancel", "&Cancel");
    return planning::commandRow({CmdDetail, CmdUpdate, CmdCancel});
}

void StageBoxes::connectButtons(core::AppContext& ctx, platform::Form& form) {
    platform::connectGuarded(CmdBrowseAssignTo, &QPushButton::clicked, &form,
                             [&ctx, &form] { planning::askParty(ctx, form); });
    platform::connectGuarded(CmdBrowseFixedAss, &QPushButton::clicked, &form,
                             [&ctx, &form] { planning::askMachine(ctx, form, 170); });
    platform::connectGuarded(CmdDetail, &QAbstractButton::clicked, &form,
                             [&ctx, &form] { FrmProdutionList::ask(ctx, form); });
    platform::connectGuarded(CmdCancel, &QAbstractButton::clicked, &form, [&form] { form.unloadForm(); });
}

} // namespace production
