/*
 * Reads and writes the ProgramControl table for the window gate and for the window that edits the
 * switches. passWindowGate asks isFormActive afresh on each call and turns a no or a database
 * error into a message, while the other functions let database errors through to their caller.
 * Rows from loadProgramSwitches come back inside the changes given to saveProgramSwitches, which
 * uses them to detect edits made in between.
 */
#include "admin/ProgramControl.h"
#include "db/RowAsRead.h"

namespace core::admin {

const char* const kGatedForms[8] = {"FrmInvent",
                                    "FrmUpdateInv",
                                    "FrmSProduct",
                                    "FrmSOrderDelivery",
                                    "FrmSOrderItem",
                                    "FrmProdctionActivUPdate",
                                    "FrmDyeingIns_Masalah",
                                    "FrmMaterial"};

bool isFormActive(db::Database& db, const QString& formName) {
    const QVariant v = db.value(
        QStringLiteral("SELECT CtrlNum FROM ProgramControl WHERE FormName = ? ORDER BY No"), {formName});
    // Only 1 passes: 0, 2 and text that is no number all count as inactive.
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

void showFormInactive(platform::Ui& ui) {
    ui.message(QStringLiteral(
                   "Form ini sedang tidak aktif ... !!\r\n \r\nKeterangan lebih lanjut hubungi :\r\n Admin "),
               QStringLiteral("INFORMASI"), platform::Icon::Information, platform::Buttons::Ok);
}

bool passWindowGate(db::Database& db, platform::Ui& ui, const QString& formName) {
    bool active = false;
    try {
        active = isFormActive(db, formName);
    } catch (const db::Error& e) {
        ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        // An unreadable switch keeps the window shut.
        return false;
    }
    if (!active) showFormInactive(ui);
    return active;
}

std::vector<ProgramSwitch> loadProgramSwitches(db::Database& db) {
    const db::Result r =
        db.query(QStringLiteral("SELECT No, FormName, ket, CtrlNum FROM ProgramControl ORDER BY No ASC"));
    std::vector<ProgramSwitch> out;
    out.reserve(size_t(r.size()));
    // The column indexes follow the SELECT list. CtrlNum stays a QVariant so that null and 0
    // remain distinct when the row is compared before saving.
    for (int i = 0; i < r.size(); ++i)
        out.push_back({r.at(i, 0).toString(), r.at(i, 1).toString(), r.at(i, 2).toString(), r.at(i, 3)});
    return out;
}

int saveProgramSwitches(db::Database& db, const std::vector<SwitchChange>& changes) {
    return db.transact([&] {
        int written = 0;
        for (const auto& c : changes) {
            // Check and update share one transaction, so a mismatch in the third row also undoes
            // the first two.
            db::RowAsRead::of(QStringLiteral("ProgramControl"), {QStringLiteral("No")}, {c.asRead.no},
                              {QStringLiteral("ket"), QStringLiteral("CtrlNum")},
                              {c.asRead.ket, c.asRead.ctrlNum})
                .requireAsRead(db);
            written += db.exec(QStringLiteral("UPDATE ProgramControl SET CtrlNum = ? WHERE No = ?"),
                               {c.on ? 1 : 0, c.asRead.no});
        }
        return written;
    });
}

} // namespace core::admin
