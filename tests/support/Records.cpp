/*
 * Gathers the record openers and lengthenings of the program's parts into one list, and runs them
 * on a window or a database. An opener brings a form onto one record, mostly by a query and
 * simulated typing, keys or clicks; the walk then lets the form settle and calls the caller's
 * check. Lengthenings change the database itself, so they have to run before the windows are
 * opened on it.
 */
#include "Records.h"

#include "Generator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Built at the first call and kept for the life of the process, so the references handed out stay
// valid. Openers keep the order of the parts listed here, which is the order a walk runs them in.
const Records& all() {
    static const Records all = [] {
        Records out;
        for (auto part :
             {coreRecords, masterDataRecords, inventoryRecords, salesRecords, planningRecords,
              productionRecords, dyeingInspectionRecords, deliveryRecords, invoicingRecords, exportRecords,
              purchasingRecords, labRecords, labelRecords, reportRecords, exchangeRecords, figureRecords}) {
            Records r = part();
            for (RecordOpener& o : r.openers)
                out.openers.push_back(std::move(o));
            for (Lengthening& l : r.lengthen)
                out.lengthen.push_back(std::move(l));
        }
        return out;
    }();
    return all;
}
} // namespace

const std::vector<RecordOpener>& recordOpeners() {
    return all().openers;
}

// The unloaded state is asked again for each opener, because an opener or look may close the form;
// the remaining records are then passed over without a failure.
int openOnRecords(platform::Form& f, db::Database& db, const std::function<void(const QString&)>& look) {
    int opened = 0;
    for (const RecordOpener& o : recordOpeners()) {
        if (f.formName() != QLatin1String(o.window) || f.isUnloaded()) continue;
        if (o.applies && !o.applies(f, db)) continue;
        if (!o.open(f, db)) {
            // A walk that finds no record to open would check nothing of it.
            ADD_FAILURE() << o.window << ": no record for \"" << o.record << "\" on the year";
            continue;
        }
        // A record counts once its opener succeeded, even if the form unloads while events run and
        // look is skipped.
        ++opened;
        // Laid out and painted as a clerk would see it.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
        if (!f.isUnloaded()) look(QLatin1String(o.record));
    }
    return opened;
}

// A null value becomes an empty string, which the callers here take as "no such record".
QString firstValue(db::Database& db, const QString& sql, const std::vector<QVariant>& params) {
    const QVariant v = db.value(sql, params);
    return v.isNull() ? QString() : v.toString();
}

std::function<bool(platform::Form&, db::Database&)> typeFirstValue(const char* box, const QString& sql,
                                                                   bool enter) {
    // The query runs when the opener is called, not when it is made. The closure copies the query
    // but keeps box as a bare pointer, so box should be a string literal or something else that
    // outlives the opener.
    return [box, sql, enter](platform::Form& f, db::Database& db) {
        const QString value = firstValue(db, sql);
        if (value.isEmpty()) return false;
        typeInto(f, box, value, enter);
        return true;
    };
}

// Length is measured on the number written as text, so 12.125 (six characters) comes before 1000
// (four). The ID settles ties, which keeps the choice the same from run to run.
QString workEffortOfLongestCheeses() {
    return QStringLiteral(
        "SELECT WorkEffortID FROM SWorkEffort WHERE PartOfWorkEffort IS NULL AND WorkEffortID "
        "LIKE 'W%' ORDER BY LENGTH(CAST(QtyToProduceChis AS TEXT)) DESC, WorkEffortID LIMIT 1");
}

// A missing box throws instead of returning false, so a renamed control is not mistaken for a year
// without records. setText replaces the whole text and emits textChanged but not textEdited.
void typeInto(platform::Form& f, const char* box, const QString& text, bool enter) {
    auto* e = f.findChild<QLineEdit*>(QLatin1String(box));
    if (!e) throw std::runtime_error(std::string("no box ") + box + " in " + f.formName().toStdString());
    e->setFocus();
    e->setText(text);
    if (enter) QTest::keyClick(e, Qt::Key_Return);
}

// The key goes straight to the control, which is not given the focus first.
void keyInto(platform::Form& f, const char* control, Qt::Key key) {
    auto* w = f.findChild<QWidget*>(QLatin1String(control));
    if (!w)
        throw std::runtime_error(std::string("no control ") + control + " in " + f.formName().toStdString());
    QTest::keyClick(w, key);
}

// click() does nothing on a disabled button, and no mouse events are sent.
void clickOn(platform::Form& f, const char* button) {
    auto* b = f.findChild<QAbstractButton*>(QLatin1String(button));
    if (!b)
        throw std::runtime_error(std::string("no button ") + button + " in " + f.formName().toStdString());
    b->click();
}

// The shared names are changed first and the parts' own lengthenings after them, so a part's
// queries already see the long names. Ties in the order counts are settled by ID, so the same
// records are chosen on the same data.
void lengthenValues(db::Database& db) {
    const datagen::LongestValues v = datagen::longestValues();
    // The customer with the most orders carries the longest company name, contact and street.
    const QString customer = firstValue(
        db, QStringLiteral("SELECT g.PersonID FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID "
                           "GROUP BY g.PersonID ORDER BY COUNT(*) DESC, g.PersonID LIMIT 1"));
    // Without orders there is no customer to change, and the update is left out.
    if (!customer.isEmpty())
        db.exec(QStringLiteral("UPDATE SPartyDetail SET Perusahaan = ?, ContactPerson = ?, Alamat = ? "
                               "WHERE PersonID = ?"),
                {v.company, v.contact, v.address, customer.toLongLong()});
    // The product ordered most carries the longest product name.
    const QString product =
        firstValue(db, QStringLiteral("SELECT ProductID FROM SOrderItem GROUP BY ProductID "
                                      "ORDER BY COUNT(*) DESC, ProductID LIMIT 1"));
    if (!product.isEmpty())
        db.exec(QStringLiteral("UPDATE SProduct SET Name = ? WHERE ProductID = ?"), {v.productName, product});
    for (const Lengthening& l : all().lengthen)
        l.apply(db);
}

} // namespace testsupport
