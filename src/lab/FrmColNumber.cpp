/*
 * Gives a colour number to a matching request that has none yet. Each change of the typed request
 * number clears the labels and looks the request up again; a find fills them with its data and
 * either the number it already has or a proposed one. Save then issues the number for the request
 * held in shownRequest_, not for the text in the box. lookUp() and clearLabels() keep that field,
 * the labels and the Save button in step, and simpan() relies on it.
 */
#include "lab/FrmColNumber.h"

#include "lab/Matching.h"
#include "lab/private/LabWidgets_p.h"

#include "controls/Holds.h"
#include "platform/WindowShape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace lab {

// Keeps the context only; the controls are null until onLoad() builds them.
FrmColNumber::FrmColNumber(core::AppContext& ctx) : ctx_(ctx) {}

void FrmColNumber::onLoad() {
    setWindowTitle(QStringLiteral("Request Number Col Matching"));
    auto* g = new QGridLayout(this);
    auto label = [&](const char* name, const QString& caption, int row) {
        g->addWidget(named(new QLabel(caption, this), name), row, 0);
    };
    // Each value label shows a column of the request it finds.
    auto value = [&](const char* name, const char* table, const char* column) {
        auto* l = named(new QLabel(this), name);
        // The table is null for a label that shows formatted text instead of a plain column; its
        // caller sets the width itself.
        if (table) core::holdsColumn(*l, QLatin1String(table), QLatin1String(column));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    label("Label1", QStringLiteral("Request No."), 0);
    TxtReqNo = named(new QLineEdit(this), "TxtReqNo");
    core::holdsColumn(*TxtReqNo, QStringLiteral("RequestMatching"), QStringLiteral("NoRq"));
    upperCaseWhileTyping(TxtReqNo);
    g->addWidget(TxtReqNo, 0, 1);
    label("Label2", QStringLiteral("Customer      :"), 1);
    LblCust = value("LblCust", "RequestMatching", "Perusahaan");
    g->addWidget(LblCust, 1, 1, 1, 2);
    label("Label3", QStringLiteral("Request Date :"), 2);
    // The request's date and time in the clerk's short format: as long as its widest.
    const QString widestDate =
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    // The sample date has two digits for day, month and hour, and 23 stays two digits as 11 on a
    // twelve-hour clock.
    LblReqDate = value("LblReqDate", nullptr, nullptr);
    platform::holdsValuesOf(*LblReqDate, int(widestDate.size()));
    g->addWidget(LblReqDate, 2, 1);
    label("Label4", QStringLiteral("Type / Warna"), 3);
    LblJns = value("LblJns", "RequestMatching", "Jenis");
    LblWarna = value("LblWarna", "RequestMatching", "ColorName");
    g->addWidget(LblJns, 3, 1);
    g->addWidget(LblWarna, 3, 2);
    label("Label5", QStringLiteral("Match Color"), 4);
    LblMatchCol = value("LblMatchCol", "MatchingColor", "Kode");
    QFont f = LblMatchCol->font();
    f.setBold(true);
    LblMatchCol->setFont(f);
    g->addWidget(LblMatchCol, 4, 1);
    auto* bar = new QHBoxLayout;
    CmdSimpan = named(new QPushButton(QStringLiteral("Save"), this), "CmdSimpan");
    // Stays off until lookUp() finds a request that has no colour number yet.
    CmdSimpan->setEnabled(false);
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "CmdBatal");
    bar->addStretch();
    bar->addWidget(CmdSimpan);
    bar->addWidget(cancel);
    g->addLayout(bar, 5, 0, 1, 3);

    // textChanged also fires on pasting and deleting, so the labels never go on showing a request
    // that the box no longer names.
    connect(TxtReqNo, &QLineEdit::textChanged, this, [this](const QString& t) { lookUp(t); });
    connect(CmdSimpan, &QPushButton::clicked, this, [this] { simpan(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void FrmColNumber::clearLabels() {
    for (QLabel* l : {LblCust, LblReqDate, LblJns, LblWarna, LblMatchCol})
        l->clear();
    // Save stores the request the labels show; without one there is nothing to save.
    CmdSimpan->setEnabled(false);
    shownRequest_.clear();
}

void FrmColNumber::lookUp(const QString& text) {
    clearLabels();
    // Below ten characters nothing is looked up; otherwise the "not found" message would come up
    // at every key while the number is being typed.
    if (text.size() < 10) return;
    try {
        const std::optional<Request> q = findRequest(ctx_.db, text);
        if (!q) {
            ctx_.ui.message(QStringLiteral("Data Request Matching tidak ada .."), QStringLiteral("Error"),
                            platform::Icon::Stop);
            return;
        }
        // From here on the number as stored in the request is used, not the typed text.
        const std::optional<QString> existing = colourOfRequest(ctx_.db, q->noRq);
        std::optional<Prefix> p;
        if (!existing) {
            // A prefix is needed just for proposing a new number, so a request that already has
            // one is shown even if its customer has no prefix.
            p = prefixOf(ctx_.db, q->custId);
            if (!p) {
                ctx_.ui.message(QStringLiteral("Customer ") + q->perusahaan.toUpper() +
                                    QStringLiteral("\n Belum dibuatkan MASTER colornya !!!"),
                                QStringLiteral("Information"), platform::Icon::Information);
                // The labels are still blank and shownRequest_ empty at this point, so there is
                // nothing to save.
                return;
            }
        }
        // Filled after the refusals above, so a request that cannot be numbered shows no data.
        LblCust->setText(q->perusahaan);
        LblReqDate->setText(QLocale().toString(q->date, QLocale::ShortFormat));
        LblJns->setText(q->jenis);
        LblWarna->setText(q->colorName);
        shownRequest_ = q->noRq;
        // A request that has its number already shows it; it gets no second one.
        LblMatchCol->setText(existing ? *existing : proposedColourNumber(ctx_.db, *p));
        // p holds a value whenever existing does not, because of the return above; the same test
        // decides whether Save is offered.
        CmdSimpan->setEnabled(!existing);
    } catch (const db::Error& e) {
        // proposedColourNumber() is called after the other labels are filled and shownRequest_ is
        // set. Clearing again keeps a failure there from leaving half a request on show.
        clearLabels();
        showFailure(ctx_, QStringLiteral("The request could not be read."), e);
    }
}

void FrmColNumber::simpan() {
    if (shownRequest_.isEmpty()) return;
    if (ctx_.ui.message(QStringLiteral("Apakah Data Benar ?"), QStringLiteral("Confirm"),
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    try {
        // Read before the label is overwritten, to tell below whether the issued number differs
        // from the one the user confirmed.
        const QString proposed = LblMatchCol->text();
        // The number is settled here. The proposal was made at look-up time, and the request may
        // have been numbered or the proposal used since.
        const IssuedColour c = issueColourNumber(ctx_.db, shownRequest_);
        LblMatchCol->setText(c.kode);
        // Reached on success only; after a refusal or a database error Save stays on for another
        // try.
        CmdSimpan->setEnabled(false);
        // The user is told when the request already had a number or got one other than proposed;
        // when the proposal was kept, no message appears.
        if (c.existing)
            ctx_.ui.message(
                QStringLiteral("Request %1 already has the color number %2.").arg(shownRequest_, c.kode),
                QStringLiteral("Information"), platform::Icon::Information);
        else if (c.kode != proposed)
            ctx_.ui.message(QStringLiteral("The color number is saved as %1.").arg(c.kode),
                            QStringLiteral("Information"), platform::Icon::Information);
    } catch (const Refused& r) {
        showRefusal(ctx_, r);
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The color number has not been saved."), e);
    }
}

} // namespace lab
