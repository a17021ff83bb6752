// Customs documents edited with Save and Cancel, the document type's question,
// and the tax-number reconstruction over whole days.
#include "exchange/Customs.h"
#include "AppTest.h"
#include "db/RowAsRead.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

namespace {

class Customs : public testsupport::AppTest {
protected:
    // Three documents that differ only in their number, so the tests can tell from the number box
    // which one the window is showing.
    Customs() {
        for (const char* n : {"BC-001", "BC-002", "BC-003"})
            db().exec("INSERT INTO Doc_VUR (NoDokumen, NoInvoice, TglDokumen, NoDaftar, NoSegel) "
                      "VALUES (?, 'FK/0001', ?, 'REG', 'SEAL')",
                      {QString::fromLatin1(n), QDate(2026, 2, 3)});
    }
    // Deliveries around February 2026, each a different case for the tax code plan. Every invoice
    // starts with the tax number OLD, so a test can see at once which ones were rewritten.
    void seedDeliveries() {
        auto line = [&](const char* doId, const char* cust, const QDateTime& printed) {
            db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, KD_Cust, TglCetak) VALUES (?, ?, ?)",
                      {QString::fromLatin1(doId), QString::fromLatin1(cust), printed});
        };
        auto invoice = [&](const char* no, const char* doId, const QDate& doDate) {
            db().exec(
                "INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, TglSrtJln, NoPajak) VALUES (?, ?, ?, 'OLD')",
                {QString::fromLatin1(no), QString::fromLatin1(doId), QDateTime(doDate, QTime(0, 0))});
        };
        const QDate from(2026, 2, 1), to(2026, 2, 28);
        // The same delivery appears on two lines. Both count as lines, but its invoice may be
        // listed only once.
        line("DO000001", "C0001", QDateTime(QDate(2026, 2, 5), QTime(9, 0)));
        line("DO000001", "C0001", QDateTime(QDate(2026, 2, 5), QTime(9, 0)));
        invoice("FK1", "DO000001", QDate(2026, 1, 30));          // D.O date before the period
        line("DO000002", "C0001", QDateTime(to, QTime(23, 30))); // the last day counts whole
        invoice("FK2", "DO000002", QDate(2026, 2, 28));          // inside: unchanged
        // FK3 differs from FK1 in two ways, the customer code and a D.O date after the period
        // instead of before it. The plan must leave it out.
        line("DO000003", "500SAM", QDateTime(from, QTime(8, 0)));
        invoice("FK3", "DO000003", QDate(2026, 3, 2));
        line("DO000004", "C0002", QDateTime(from, QTime(8, 0))); // no invoice
        // Midnight of 1 March is the first moment outside the period, the counterpart to the line
        // printed at 23:30 on the last day.
        line("DO000005", "C0001", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        invoice("FK5", "DO000005", QDate(2026, 3, 9)); // printed after the period
    }
    QString pajak(const char* no) {
        return db()
            .value("SELECT NoPajak FROM SalesInvoice WHERE NoFaktur = ?", {QString::fromLatin1(no)})
            .toString();
    }
};

TEST_F(Customs, TaxCodePlanOverWholeDays) {
    seedDeliveries();
    const auto plan = exchange::planTaxCode(db(), QDate(2026, 2, 1), QDate(2026, 2, 28));
    // Two lines of DO000001 and one each of DO000002, DO000003 and DO000004 make 5; DO000005 was
    // printed too late to count.
    EXPECT_EQ(plan.lines, 5);
    EXPECT_EQ(plan.invoices, QStringList{"FK1"});
    ASSERT_EQ(plan.missing.size(), 1u);
    EXPECT_EQ(plan.missing[0].deliverableId, "DO000004");
    // The return value is the number of invoices written, and the tax numbers read afterwards
    // confirm that only the planned one was changed.
    EXPECT_EQ(exchange::applyTaxCode(db(), plan, "010.000-26.00000001"), 1);
    EXPECT_EQ(pajak("FK1"), "010.000-26.00000001");
    for (const char* untouched : {"FK2", "FK3", "FK5"})
        EXPECT_EQ(pajak(untouched), "OLD") << untouched;
}

// The clerk confirmed the invoices of one plan: another user's change that
// makes the period other invoices refuses the code, and nothing is written.
TEST_F(Customs, TaxCodeOfAPeriodChangedMeanwhileIsRefused) {
    seedDeliveries();
    const auto plan = exchange::planTaxCode(db(), QDate(2026, 2, 1), QDate(2026, 2, 28));
    ASSERT_EQ(plan.invoices, QStringList{"FK1"});
    // Moves the D.O date of FK2 from inside the period to the day before it, so a plan made now
    // would list FK1 and FK2. The empty time stands for midnight, which Qt uses when a valid date
    // comes with an invalid time.
    db().exec("UPDATE SalesInvoice SET TglSrtJln = ? WHERE NoFaktur = 'FK2'",
              {QDateTime(QDate(2026, 1, 31), {})});
    // Applying has to compare the plan with the current data before it writes. FK1 keeps OLD
    // although it was in the confirmed plan: the code is written for the whole plan or not at all.
    EXPECT_THROW(exchange::applyTaxCode(db(), plan, "010.000-26.00000001"), db::RowChangedMeanwhile);
    for (const char* untouched : {"FK1", "FK2"})
        EXPECT_EQ(pajak(untouched), "OLD") << untouched;
    // A plan made after the change matches the data again and covers both invoices, hence 2.
    EXPECT_EQ(exchange::applyTaxCode(db(), exchange::planTaxCode(db(), QDate(2026, 2, 1), QDate(2026, 2, 28)),
                                     "010.000-26.00000001"),
              2);
}

TEST_F(Customs, ReconstructionWindowRefusesAnEmptyCodeAndConfirmsWithACount) {
    seedDeliveries();
    auto* f = open("Frm_ReconsKB");
    EXPECT_EQ(f->windowTitle(), "Recons Data VUR");
    // The button that writes the code is hidden until the period has been read with Command1, so a
    // code cannot be applied to a period nobody has looked at.
    EXPECT_TRUE(control(f, "TarveloButton1")->isHidden());
    control<QDateTimeEdit>(f, "DTPicker1")->setDate(QDate(2026, 2, 1));
    control<QDateTimeEdit>(f, "DTPicker2")->setDate(QDate(2026, 2, 28));
    click(f, "Command1");
    EXPECT_FALSE(control(f, "TarveloButton1")->isHidden());
    click(f, "TarveloButton1");
    EXPECT_EQ(lastBox().text, "Type the code first.");
    EXPECT_EQ(pajak("FK1"), "OLD");

    type(f, "Txt_Kode", "KB-26");
    // No after the count leaves the invoices as they are, which shows that the question comes
    // before the first write.
    ui().expectMessage(platform::Answer::No);
    click(f, "TarveloButton1");
    EXPECT_EQ(lastBox().text, "1 invoice(s) will get the code KB-26. Continue?");
    EXPECT_EQ(pajak("FK1"), "OLD");

    ui().expectMessage(platform::Answer::Yes);
    click(f, "TarveloButton1");
    EXPECT_EQ(pajak("FK1"), "KB-26");
    const QStringList m = messages();
    // A delivery without an invoice does not stop the run: it is reported with its number and
    // customer, and the planned invoice still gets the code.
    EXPECT_TRUE(m.contains("Invoice is nothing .. !!\nNo SJ : 'DO000004'\nCust  : 'C0002' "));
    EXPECT_EQ(m.last(), "Processed Finish !!!");
    // A second GO runs again from the first line.
    ui().expectMessage(platform::Answer::Yes);
    click(f, "TarveloButton1");
    EXPECT_EQ(messages().last(), "Processed Finish !!!");
}

TEST_F(Customs, DocumentsEditedWithSaveAndCancel) {
    auto* f = open("Frm_VUR");
    EXPECT_EQ(text(f, "TxtNomor"), "BC-001");
    EXPECT_FALSE(control(f, "Frame1")->isEnabled());
    // Prev on the first document and Next on the last one stay where they are; the window neither
    // wraps around nor shows an empty record.
    click(f, "CmdPrev");
    EXPECT_EQ(text(f, "TxtNomor"), "BC-001");
    click(f, "CmdLast");
    click(f, "CmdNext");
    EXPECT_EQ(text(f, "TxtNomor"), "BC-003");
    click(f, "CmdFirst");
    click(f, "CmdNext");
    EXPECT_EQ(text(f, "TxtNomor"), "BC-002");

    click(f, "CmdEdit");
    // Editing swaps the buttons as well as opening the fields: Add is hidden while Save is shown,
    // and Save brings Add back.
    EXPECT_TRUE(control(f, "Frame1")->isEnabled());
    EXPECT_TRUE(control(f, "CmdAdd")->isHidden());
    EXPECT_FALSE(control(f, "CmdSave")->isHidden());
    // The document type asks once it reads exactly BC20 or BC40 (KB) or BC23.
    ui().expectMessage(platform::Answer::Yes);
    // The question is raised by the text of the box, whether picked or typed, and its answer is
    // written into the customer box as OK or NO.
    control<QComboBox>(f, "Combo1")->setEditText("BC20");
    EXPECT_EQ(lastBox().text, "CUSTOMER KB ..? ");
    EXPECT_EQ(text(f, "TexCust"), "OK");
    ui().expectMessage(platform::Answer::No);
    control<QComboBox>(f, "Combo1")->setEditText("BC23");
    EXPECT_EQ(lastBox().text, "CUSTOMER NON KB ..? ");
    EXPECT_EQ(text(f, "TexCust"), "NO");
    // The number of boxes is taken just before the lower-case entry; it must not grow, because the
    // comparison is exact, case included.
    const size_t boxes = ui().boxes().size();
    control<QComboBox>(f, "Combo1")->setEditText("bc20");
    EXPECT_EQ(ui().boxes().size(), boxes);

    type(f, "TxtSegel", "SEAL-9");
    // Cancel has to undo the edit in both places: the box shows the stored seal again, and the row
    // was never changed.
    click(f, "CmdCancel");
    EXPECT_EQ(text(f, "TxtSegel"), "SEAL");
    EXPECT_EQ(db().value("SELECT NoSegel FROM Doc_VUR WHERE NoDokumen = 'BC-002'").toString(), "SEAL");

    click(f, "CmdEdit");
    type(f, "TxtSegel", "SEAL-9");
    click(f, "CmdSave");
    EXPECT_EQ(db().value("SELECT NoSegel FROM Doc_VUR WHERE NoDokumen = 'BC-002'").toString(), "SEAL-9");
    EXPECT_FALSE(control(f, "CmdAdd")->isHidden());
    // Saving stays on the edited document and does not jump back to the first one.
    EXPECT_EQ(text(f, "TxtNomor"), "BC-002");

    // Add hands the invoice, the customer answer and the date to the invoice window.
    windows().onShow("FrmInputVUR", [](platform::Form& w) {
        EXPECT_EQ(w.windowTitle(), "InputInvoice");
        EXPECT_EQ(text(&w, "Txt_NoInvoice"), "FK/0001");
        EXPECT_EQ(text(&w, "Txt_Cust"), "NO");
        EXPECT_EQ(text(&w, "Txt_Tgl"), "03/02/2026");
    });
    click(f, "CmdAdd");
    // Proves that the window was opened, and with it that the checks in the handler had a chance
    // to run.
    EXPECT_TRUE(windows().shownLog().contains("FrmInputVUR"));
}

// The invoice grid reads its rows a range at a time and holds no statement
// between ranges: with 300 invoices listed, another clerk's invoice and a posting
// on the program's own connection go through, that connection sees both, and
// scrolling on lists each invoice once, the new ones included.
TEST(CustomsGrid, PostingsGoOnWhileTheInvoiceGridIsOpen) {
    // A database another connection reaches: a file on SQLite, the test's schema on a server.
    QTemporaryDir dir;
    auto tdb = testsupport::usingPostgres()
                   ? std::make_unique<testsupport::TestDb>()
                   : testsupport::TestDb::onFile(dir.filePath(QStringLiteral("customs.db")));
    // Built before the test database is moved into the application below; after that move `tdb` is
    // empty and can no longer be asked where it is.
    const QString other = testsupport::usingPostgres()
                              ? testsupport::postgresConnectionString() +
                                    QStringLiteral(";options=-csearch_path=") + tdb->where() +
                                    QStringLiteral(",public")
                              : QStringLiteral("Provider=SQLite;Data Source=") + tdb->where();
    testsupport::TestApp app(std::move(tdb));
    db::Database& d = app.db();
    // Every posting is a transaction of its own, as separate postings would be. The numbers are
    // padded to a fixed width, so 7 becomes FK/0007 and SJ000007, and sorting them as text gives
    // the same order as counting.
    const auto invoice = [](db::Database& on, int n) {
        on.transact([&] {
            on.exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES (?, ?)",
                    {QStringLiteral("FK/%1").arg(n, 4, 10, QLatin1Char('0')),
                     QStringLiteral("SJ%1").arg(n, 6, 10, QLatin1Char('0'))});
        });
    };
    for (int n = 1; n <= 300; ++n)
        invoice(d, n);

    platform::Form* f = app.windows().form(QStringLiteral("FrmInputVUR"));
    ASSERT_TRUE(f);
    f->ensureLoaded();
    f->activate();
    QAbstractItemModel* grid = f->findChild<QTableView*>(QStringLiteral("DataGrid1"))->model();
    // The first range holds 256 rows, so with 300 invoices the grid is left half read, with 44
    // rows still to come. This is the state in which the postings below must succeed.
    ASSERT_EQ(grid->rowCount(), 256);
    ASSERT_TRUE(grid->canFetchMore({}));

    auto clerk = db::Database::open(db::parseConnectionString(other), {}, QStringLiteral("customs_clerk"));
    // An open read statement can keep another connection from committing on SQLite, so this
    // posting would fail or wait if the grid still held one.
    invoice(*clerk, 301);
    invoice(d, 302); // the program's own posting
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 302);

    // Scrolling to the end is imitated by fetching until nothing is left: 46 rows, the 44 old ones
    // and the two new ones.
    while (grid->canFetchMore({}))
        grid->fetchMore({});
    ASSERT_EQ(grid->rowCount(), 302);
    // Row r must hold invoice r + 1. One comparison per row thus rules out gaps, repeats and a
    // wrong order together.
    for (int r = 0; r < 302; ++r)
        ASSERT_EQ(grid->index(r, 0).data().toString(),
                  QStringLiteral("FK/%1").arg(r + 1, 4, 10, QLatin1Char('0')));
    EXPECT_TRUE(app.ui().boxes().empty());
    f->close();
}

// The grid shows each invoice's amounts with all their digits, whole or not,
// never rounded into an exponent.
TEST_F(Customs, TheInvoiceGridShowsEveryDigitOfAnAmount) {
    // The amounts are passed as text, so the test itself does not push them through a
    // floating-point number on their way into the table.
    db().exec("INSERT INTO SalesInvoice (NoFaktur, Total, TotalDue) VALUES ('FK/9001', ?, ?)",
              {QStringLiteral("7714000"), QStringLiteral("24081234.56")});
    auto* f = open("FrmInputVUR");
    auto* view = control<QTableView>(f, "DataGrid1");
    QAbstractItemModel* grid = view->model();
    int row = -1, total = -1, due = -1;
    // The columns are looked up by heading, ignoring case, because a PostgreSQL server returns
    // unquoted names in lower case. An index left at -1 means not found and is caught by the
    // assertions below.
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QString name = grid->headerData(c, Qt::Horizontal).toString();
        if (name.compare(QStringLiteral("Total"), Qt::CaseInsensitive) == 0) total = c;
        if (name.compare(QStringLiteral("TotalDue"), Qt::CaseInsensitive) == 0) due = c;
    }
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->index(r, 0).data().toString() == QStringLiteral("FK/9001")) row = r;
    ASSERT_GE(row, 0);
    ASSERT_GE(total, 0);
    ASSERT_GE(due, 0);
    // What the clerk reads: the text the grid's own drawing writes.
    const auto shown = [&](int c) {
        // Asks the grid's own delegate for the text. Qt's standard one writes a floating-point
        // value with six significant digits, which would turn 24081234.56 into 2.40812e+07. Any
        // other kind of delegate gives an empty text and fails the comparison.
        auto* d = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
        return d ? d->displayText(grid->index(row, c).data(), view->locale()) : QString();
    };
    EXPECT_EQ(shown(total), QStringLiteral("7714000"));
    EXPECT_EQ(shown(due), QStringLiteral("24081234.56"));
    f->close();
}

// A document without a date shows a blank in the dd/mm/yy box, and is saved without one.
TEST_F(Customs, ADocumentWithoutADateShowsABlank) {
    db().exec("UPDATE Doc_VUR SET TglDokumen = NULL WHERE NoDokumen = 'BC-003'");
    auto* f = open("Frm_VUR");
    click(f, "CmdLast");
    EXPECT_EQ(text(f, "TxtNomor"), "BC-003");
    // The box holds a single space and not an empty text. Saving without touching it must store
    // NULL again and not some date the box has in reserve.
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtTglJthTmp")->text(), " ");
    click(f, "CmdEdit");
    click(f, "CmdSave");
    EXPECT_TRUE(db().value("SELECT TglDokumen FROM Doc_VUR WHERE NoDokumen = 'BC-003'").isNull());
    click(f, "CmdFirst");
    // The blank must not stick: moving on to a dated document shows its date again.
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtTglJthTmp")->text(), "03/02/26");
}

// Two clerks on one database, each with the customs window on a connection of its own.
class CustomsClerks : public testsupport::TwoClerksTest {
protected:
    // The one document both clerks will edit; the test puts the same row back after each case.
    CustomsClerks() {
        db().exec("INSERT INTO Doc_VUR (NoDokumen, NoInvoice, TglDokumen, NoDaftar, NoSegel) "
                  "VALUES ('BC-001', 'FK/0001', ?, 'REG', 'SEAL')",
                  {QDate(2026, 2, 3)});
    }
};

TEST_F(CustomsClerks, ADocumentSaveNeverWritesOverAnotherClerksChange) {
    // Each case names what the other clerk does between the first clerk's Edit and Save. The
    // second case matters most: the save is refused even though the two clerks changed different
    // fields, so the comparison covers more than the field being written.
    struct Case {
        const char* what;
        const char* boxByB; // empty: B deletes the document
        const char* expected;
    } cases[] = {
        {"the same field", "TxtSegel",
         "Another user changed this document meanwhile: nothing was saved. The window now shows it as it is "
         "stored."},
        {"another field", "TxtDaftar",
         "Another user changed this document meanwhile: nothing was saved. The window now shows it as it is "
         "stored."},
        {"deleted", "", "The document was deleted meanwhile; nothing was saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = open("Frm_VUR");
        click(a, "CmdEdit");
        // The first clerk's change stays unsaved in the window while the other clerk works, so the
        // window holds an outdated copy when Save is clicked.
        type(a, "TxtSegel", "SEAL-A");
        QString byB;
        if (*c.boxByB) {
            auto* b = open(clerkB(), "Frm_VUR");
            click(b, "CmdEdit");
            type(b, c.boxByB, "BY-B");
            click(b, "CmdSave");
            b->unloadForm();
        } else {
            db().exec("DELETE FROM Doc_VUR");
        }
        // Read after the other clerk's change and before the late save, so the comparison isolates
        // what that save does. In the deleted case both results are empty, which also shows that
        // the document is not created again.
        const db::Result before = db().query("SELECT NoSegel, NoDaftar FROM Doc_VUR");
        click(a, "CmdSave");
        EXPECT_EQ(lastBox().text, c.expected);
        const db::Result after = db().query("SELECT NoSegel, NoDaftar FROM Doc_VUR");
        EXPECT_EQ(after.cells, before.cells) << "nothing of A's is written";
        EXPECT_FALSE(control(a, "CmdAdd")->isHidden()) << "back to the list";
        if (*c.boxByB) {
            EXPECT_EQ(text(a, c.boxByB), "BY-B") << "A's window shows the document as stored";
        }
        // Closes the window and restores the single row, so that the next case starts from the
        // same document and a freshly opened window.
        a->unloadForm();
        db().exec("DELETE FROM Doc_VUR");
        db().exec("INSERT INTO Doc_VUR (NoDokumen, NoInvoice, TglDokumen, NoDaftar, NoSegel) "
                  "VALUES ('BC-001', 'FK/0001', ?, 'REG', 'SEAL')",
                  {QDate(2026, 2, 3)});
    }
}

} // namespace
