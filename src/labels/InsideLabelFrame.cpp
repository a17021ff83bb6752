/*
 * Drives the entry window for inside labels in its four kinds, and supplies helpers for opening
 * the label database, building boxes, showing dates and numbering records. Control runs mostly
 * through textChanged: a work effort number fills the product, code, colour and date boxes, and
 * their handlers then find the thread, rebuild the lot and refresh the preview. The handlers share
 * thread_, lotPrefix_, lotComplete_ and the current day and month letters, so a box set from code
 * has the same effects as one typed into. Save checks this state, writes one job, then hands its
 * key and template to a print window chosen by the stock colour.
 */
#include "labels/InsideLabelFrame.h"
#include "db/BadValue.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "labels/LabelLookups.h"
#include "platform/SharedPlace.h"
#include "platform/WindowShape.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUuid>
#include <QVBoxLayout>

namespace labels {

namespace {

// Palma leaves the switch for the last return, so the function has a value on every path. For that
// kind the caption is a starting one: threadLookup replaces it once a thread is known.
QString captionOf(InsideLabelFrame::Kind k) {
    switch (k) {
    case InsideLabelFrame::Kind::Local:
        return QStringLiteral("INSIDE LABEL LOKAL");
    case InsideLabelFrame::Kind::ExportColour:
        return QStringLiteral("INSIDE LABEL EXPORT");
    case InsideLabelFrame::Kind::BlackWhite:
        return QStringLiteral("INSIDE LABEL EXPORT (Black,White,RS Shiro)");
    case InsideLabelFrame::Kind::Palma:
        break;
    }
    return QStringLiteral("INSIDE LABEL EXPORT PALMA & 60N (Black,White,RS Shiro)");
}

// The template variable of each print-job window.
const char* templateVariable(PrintWindow w) {
    // The name has to belong to the same route as the window it is preset on, so save passes one
    // PrintWindow value to this function and to printWindowName.
    switch (w) {
    case PrintWindow::White:
        return "PrtReportW";
    case PrintWindow::RsWhite:
        return "PrtReportR";
    case PrintWindow::Black:
        return "PrtReportK";
    case PrintWindow::General:
        break;
    }
    return "PrtReport";
}

} // namespace

// Returns null after telling the user when the database cannot be opened, so callers must test the
// result. The UUID in the connection name keeps two windows of the same sort from sharing a
// connection.
std::unique_ptr<LabelDatabase> openLabelDatabase(core::AppContext& ctx, LabelWindow window) {
    const bool entry = window == LabelWindow::Entry;
    std::unique_ptr<LabelDatabase> l;
    try {
        // Each window has its own connection: an entry window and its print job are open together.
        l = LabelDatabase::open(ctx.folder, QStringLiteral("label:") + QUuid::createUuid().toString(), entry);
    } catch (const LabelDatabaseError& e) {
        ctx.ui.message(e.message(), QStringLiteral("Label"), platform::Icon::Stop);
        return nullptr;
    }
    // Other windows stop here: the master file warning and the removal of abandoned jobs belong to
    // entry windows.
    if (!entry) return l;
    // A master file fault is a warning and not a failure; the window goes on with the codes and
    // letters already in the database.
    if (!l->masterFault().isEmpty())
        ctx.ui.message(
            QStringLiteral("The label master files in %1 were not loaded; the label database keeps "
                           "its thread codes and letters as they were.\n%2")
                .arg(QDir::toNativeSeparators(LabelDatabase::masterFolder(ctx.folder)), l->masterFault()),
            QStringLiteral("Label"), platform::Icon::Exclamation);
    try {
        l->dropAbandonedJobs(ctx.clock.now());
    } catch (const db::Error&) {
        // Left for the next opening: the rows harm no other job.
    }
    return l;
}

QLineEdit* entryBox(QWidget* parent, const char* name, bool shown) {
    auto* e = named(new QLineEdit(parent), name);
    // Set for shown boxes too: Qt counts a new child widget as hidden until it is shown, and
    // onLoad reads isHidden() to decide on the colour caption. Boxes made hidden still hold text
    // and send textChanged, and the window uses them as storage.
    e->setVisible(shown);
    return e;
}

// Links neighbours in pairs: for A, B, C it calls setTabOrder(A, B) and then setTabOrder(B, C).
// The first widget has nothing before it and is just remembered.
void chainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* before = nullptr;
    for (QWidget* w : widgets) {
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}

namespace {

// The letter `find` gives for the number in `text`; empty where there is none.
template <class Find> QString letterOf(Find find, const QString& text) {
    // A bad value in the table counts as no letter, the same as a number that has none. Other
    // database errors pass through to the caller.
    std::optional<QString> l;
    try {
        l = find(leadingInt(text));
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    return l.value_or(QString());
}

} // namespace

QString dayLetterOf(LabelDatabase& labels, const QString& day) {
    return letterOf([&](int n) { return labels.dayLetter(n); }, day);
}

QString monthLetterOf(LabelDatabase& labels, const QString& month) {
    return letterOf([&](int n) { return labels.monthLetter(n); }, month);
}

// Writes two digits with a leading zero, so 5 March 2024 becomes "05", "03" and "24". Each box
// that changes fires its handler, so the lot may be rebuilt up to three times; it matches the
// whole date once the last box is set.
void showDate(const QDate& d, QLineEdit* day, QLineEdit* month, QLineEdit* year) {
    day->setText(QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    month->setText(QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    year->setText(QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')));
}

// With three jobs pending this gives "4". It is a count taken now and reserves nothing; the job
// key made in save is what names a job to its print window.
QString nextRecord(LabelDatabase& labels, JobTable table) {
    try {
        return QString::number(labels.pendingCount(table) + 1);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        return QStringLiteral("1");
    }
}

// Opens no database and builds no boxes; onLoad does both, so the other methods depend on it
// having run.
InsideLabelFrame::InsideLabelFrame(core::AppContext& ctx, Kind kind) : ctx_(ctx), kind_(kind) {}

InsideLabelFrame::~InsideLabelFrame() = default;

// Works in a fixed order: database, boxes, width limits, layout, tab order, and the signal
// connections last, because the handlers use labels_ and widgets from all parts of the window.
void InsideLabelFrame::onLoad() {
    setWindowTitle(captionOf(kind_));
    labels_ = openLabelDatabase(ctx_, LabelWindow::Entry);
    // Leaves before the boxes exist. onActivate tests labels_ for the same reason.
    if (!labels_) {
        unloadForm();
        return;
    }

    auto box = [this](const char* name, bool shown = true) { return entryBox(this, name, shown); };
    // A preview box takes neither typing nor focus, so its text comes from the handlers alone.
    auto preview = [this](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        e->setReadOnly(true);
        e->setFrame(false);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("background: palette(button)"));
        return e;
    };
    auto label = [this](const char* name, const QString& caption) {
        return named(new QLabel(caption, this), name);
    };

    Txt_WorkEffortID = box("Txt_WorkEffortID");
    // productionLookup starts at seven characters. An export box stops there, so typing a number
    // looks it up once; a local box takes as many as the column holds, and each change from seven
    // characters on looks again.
    if (exportKind())
        Txt_WorkEffortID->setMaxLength(7);
    else
        core::holdsColumn(*Txt_WorkEffortID, QStringLiteral("SWorkEffort"), QStringLiteral("WorkEffortID"));
    // Hidden, but its change signal matters: a new product sets the date back to today.
    Txt_ProductID = box("Txt_ProductID", false);
    Txt_Code = box("Txt_Code");
    Txt_Code->setReadOnly(true);
    // Starts hidden for Palma, where showing it is what turns colour mode on; see colourMode.
    Txt_Color = box("Txt_Color", kind_ == Kind::Local || kind_ == Kind::ExportColour);
    Txt_Color->setReadOnly(true);
    // Palma hides the day, yet setToday still fills it and palmaLotRule still passes it on.
    Txt_Tanggal = box("Txt_Tanggal", kind_ != Kind::Palma);
    Txt_Bulan = box("Txt_Bulan");
    Txt_Tahun = box("Txt_Tahun");
    for (QLineEdit* e : {Txt_Tanggal, Txt_Bulan, Txt_Tahun})
        e->setMaxLength(4);
    // These hidden boxes hold the day letter, the month letter and the year part. letterLot reads
    // the two letters back for the lot on show.
    Txt_Tanggal1 = box("Txt_Tanggal1", false);
    Txt_Bulan1 = box("Txt_Bulan1", false);
    Txt_Tahun1 = box("Txt_Tahun1", false);
    Txt_Qty = box("Txt_Qty");
    // Nine digits reach 999,999,999 at most, which fits a 32-bit int.
    Txt_Qty->setMaxLength(9);
    Txt_Ket1 = box("Txt_Ket1", false);
    Txt_Ket2 = box("Txt_Ket2", false);
    Txt_Record = box("Txt_Record", false);
    Txt_Code1 = preview("Txt_Code1");
    Txt_Panjang = preview("Txt_Panjang");
    Txt_Lot = preview("Txt_Lot");
    Txt_CodeLbl = preview("Txt_CodeLbl");
    if (kind_ == Kind::Palma) {
        Txt_Color1 = box("Txt_Color1"); // the colour printed, which the user may change
        Txt_ColPalma = box("Txt_ColPalma");
        Txt_ColPalma->setReadOnly(true);
    } else {
        // Black and white labels carry no colour text: the box stays hidden for them and save
        // stores an empty colour.
        Txt_Color1 = preview("Txt_Color1");
        Txt_Color1->setVisible(kind_ != Kind::BlackWhite);
    }
    // What the work effort's look-up fills in: the product's thread code and colour.
    core::holdsColumn(*Txt_Code, QStringLiteral("SProduct"), QStringLiteral("ConID"));
    core::holdsColumn(*Txt_Color, QStringLiteral("SProduct"), QStringLiteral("ColPalma"));
    if (Txt_ColPalma)
        core::holdsColumn(*Txt_ColPalma, QStringLiteral("SProduct"), QStringLiteral("ColPalma"));
    core::holdsColumn(*Txt_ProductID, QStringLiteral("SProduct"), QStringLiteral("ProductID"));
    // What the label prints: the colour as the products keep it for labels; of the
    // thread's row, its size code ("60"), its length as printed ("10,000 m") and the
    // code printed on it ("50/2B"); the lot, built from the date boxes (four
    // characters each) and the thread's prefix.
    core::holdsColumn(*Txt_Color1, QStringLiteral("SProduct"), QStringLiteral("ColPalma"));
    for (auto [e, length] : {std::pair{Txt_Code1, 6}, std::pair{Txt_Panjang, 12}, std::pair{Txt_CodeLbl, 12},
                             std::pair{Txt_Lot, 20}})
        platform::holdsValuesOf(*e, length);
    if (kind_ == Kind::ExportColour) {
        QFont narrow(QStringLiteral("Arial Narrow"));
        Txt_Code1->setFont(narrow);
        Txt_Color1->setFont(narrow);
    }

    auto* root = new QHBoxLayout(this);
    auto* entry = new QGridLayout;
    int row = 0;
    // Puts the caption in column 0 and lets the box span columns 1 to 3, the three columns the
    // date boxes share, then moves to the next row.
    auto line = [&](const char* name, const QString& caption, QWidget* w) {
        entry->addWidget(label(name, caption), row, 0);
        entry->addWidget(w, row++, 1, 1, 3);
    };
    line("Label5", QStringLiteral("WorkEffortID"), Txt_WorkEffortID);
    line("Label1", QStringLiteral("Code"), Txt_Code);
    QLabel* colorLabel = label("Label2", QStringLiteral("Color"));
    // isHidden() gives the box's own setting, while isVisible() would also be false whenever the
    // window itself is not on screen.
    colorLabel->setVisible(!Txt_Color->isHidden());
    entry->addWidget(colorLabel, row, 0);
    entry->addWidget(Txt_Color, row++, 1, 1, 3);
    // The caption follows the box: an opener that shows or hides Txt_Color shows or hides it too.
    Txt_Color->installEventFilter(new platform::FunctionFilter(this, [colorLabel](QObject*, QEvent* e) {
        // These events come when the box itself is shown or hidden, not when the window is.
        // Returning false lets the box handle them as usual.
        if (e->type() == QEvent::ShowToParent) colorLabel->show();
        if (e->type() == QEvent::HideToParent) colorLabel->hide();
        return false;
    }));
    if (kind_ == Kind::Palma) {
        line("Label8", QStringLiteral("Col Palma"), Txt_ColPalma);
        entry->addWidget(label("Label3", QStringLiteral("Yr / Mnth")), row, 0);
        entry->addWidget(Txt_Tahun, row, 1);
        entry->addWidget(Txt_Bulan, row++, 2);
    } else {
        entry->addWidget(label("Label3", QStringLiteral("Dt / Mnth / Yr")), row, 0);
        entry->addWidget(Txt_Tanggal, row, 1);
        entry->addWidget(Txt_Bulan, row, 2);
        entry->addWidget(Txt_Tahun, row++, 3);
    }
    line("Label4", QStringLiteral("Qty"), Txt_Qty);
    // The other kinds have no such box, which is why save tests the pointer before it reads the
    // check mark.
    if (kind_ == Kind::Local) {
        ChkLotLbl = named(new QCheckBox(QStringLiteral("Lot Label Use No WE"), this), "ChkLotLbl");
        entry->addWidget(ChkLotLbl, row++, 0, 1, 4);
    }
    auto* buttons = new QHBoxLayout;
    Cmd_Simpan = named(new controls::ButtonEx(QStringLiteral("Save"), this), "Cmd_Simpan");
    Cmd_Keluar = named(new controls::ButtonEx(QStringLiteral("Quit"), this), "Cmd_Keluar");
    buttons->addWidget(Cmd_Simpan);
    buttons->addWidget(Cmd_Keluar);
    entry->addLayout(buttons, row++, 0, 1, 4);
    // row now points past the last line, so this empty row takes the spare height and the entry
    // lines stay together at the top.
    entry->setRowStretch(row, 1);
    root->addLayout(entry);

    // The label preview: the printed label's fixed lines, the boxes, the stock and Z marks.
    auto* frame = named(new QFrame(this), "Shape1");
    frame->setFrameShape(QFrame::Box);
    auto* pv = new QGridLayout(frame);
    pv->addWidget(named(new QLabel(QStringLiteral("RI RUROZI"), frame), "Image1"), 0, 0, 1, 2);
    pv->addWidget(named(new QLabel(QStringLiteral("スパン糸"), frame), "Image2"), 1, 0, 1, 2);
    pv->addWidget(named(new QLabel(QStringLiteral("ポリエステル100%"), frame), "Image3"), 2, 0, 1, 2);
    // The preview boxes were made as children of the window; adding them to this grid gives them
    // the frame as parent.
    pv->addWidget(Txt_CodeLbl, 3, 0, 1, 2);
    pv->addWidget(Txt_Code1, 4, 0);
    pv->addWidget(Txt_Panjang, 4, 1);
    pv->addWidget(label("Label7", QStringLiteral("Col")), 5, 0);
    pv->addWidget(Txt_Color1, 5, 1);
    pv->addWidget(label("Label6", kind_ == Kind::Palma ? QStringLiteral("LOT NO") : QStringLiteral("Lot")), 6,
                  0);
    pv->addWidget(Txt_Lot, 6, 1);
    auto* marks = new QHBoxLayout;
    Image4 = named(new QLabel(QStringLiteral("Z"), frame), "Image4");
    QFont big = Image4->font();
    big.setPointSize(18);
    big.setBold(true);
    Image4->setFont(big);
    // The marks show with the thread and the colour chosen: their room is kept
    // meanwhile, so the preview's lines stay where they are. The stock marks
    // take turns in one place.
    platform::keepsRoomWhileHidden(*Image4);
    Image4->hide();
    marks->addWidget(Image4);
    // The stock marks exist for these two kinds alone, so showStock must not be called for the
    // others.
    if (kind_ == Kind::BlackWhite || kind_ == Kind::Palma) {
        Img_Kuro = named(new QLabel(QStringLiteral("黒"), frame), "Img_Kuro");
        Img_Shiro = named(new QLabel(QStringLiteral("白"), frame), "Img_Shiro");
        Img_RS = named(new QLabel(QStringLiteral("SR シロ"), frame), "Img_RS");
        auto* stock = new platform::SharedPlace;
        for (QLabel* l : {Img_Kuro, Img_Shiro, Img_RS}) {
            l->setFont(big);
            platform::keepsRoomWhileHidden(*l);
            l->hide();
            auto* one = new QHBoxLayout;
            one->addWidget(l);
            stock->addRow(one);
        }
        marks->addLayout(stock);
    }
    marks->addStretch();
    pv->addLayout(marks, 7, 0, 1, 2);
    root->addWidget(frame);
    // The boxes and the label's preview keep their widths; a wider window's room goes past them.
    root->addStretch(1);

    if (kind_ == Kind::Palma) // its line holds the year before the month, and its colours stand apart
        chainTabOrder(
            {Txt_WorkEffortID, Txt_Code, Txt_Color, Txt_ColPalma, Txt_Tahun, Txt_Bulan, Txt_Qty, Txt_Color1});
    else
        chainTabOrder({Txt_WorkEffortID, Txt_Code, Txt_Color, Txt_Tanggal, Txt_Bulan, Txt_Tahun, Txt_Qty});

    // textChanged fires for setText as well as for typing, but not when the text stays the same.
    // The look-up relies on the first to start the other handlers, and the second ends their
    // nested calls.
    connect(Txt_WorkEffortID, &QLineEdit::textChanged, this, &InsideLabelFrame::productionLookup);
    connect(Txt_ProductID, &QLineEdit::textChanged, this, &InsideLabelFrame::productChanged);
    connect(Txt_Code, &QLineEdit::textChanged, this, &InsideLabelFrame::threadLookup);
    connect(Txt_Color, &QLineEdit::textChanged, this, &InsideLabelFrame::colourChanged);
    if (kind_ == Kind::Palma) {
        // No day letters here; the month and the year rebuild the lot.
        connect(Txt_Bulan, &QLineEdit::textChanged, this, &InsideLabelFrame::palmaLotRule);
        connect(Txt_Tahun, &QLineEdit::textChanged, this, &InsideLabelFrame::palmaLotRule);
    } else {
        connect(Txt_Tanggal, &QLineEdit::textChanged, this, &InsideLabelFrame::dayChanged);
        connect(Txt_Bulan, &QLineEdit::textChanged, this, &InsideLabelFrame::monthChanged);
        connect(Txt_Tahun, &QLineEdit::textChanged, this, &InsideLabelFrame::yearAndLot);
    }
    connect(Cmd_Simpan, &QAbstractButton::clicked, this, &InsideLabelFrame::save);
    connect(Cmd_Keluar, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

// An opener switches a Palma window to colour printing by showing Txt_Color. In this mode the
// stock colour is not checked, jobs take the general print window, and code 69 gets its own
// template.
bool InsideLabelFrame::colourMode() const {
    return kind_ == Kind::Palma && !Txt_Color->isHidden();
}

void InsideLabelFrame::onActivate() {
    if (!labels_) return;
    // Counted again on each activation, so that jobs saved since the last one are included.
    Txt_Record->setText(nextRecord(*labels_, JobTable::Inside));
    const QString code = Txt_Code->text();
    int n = -1;
    // Local and colour export read the code as a number, so "00" counts as no code there; the
    // other two kinds accept just an empty box or "0". clear() leaves one or the other behind,
    // depending on the kind.
    const bool noCode = (kind_ == Kind::Local || kind_ == Kind::ExportColour)
                            ? code.isEmpty() || (readsAsNumber(code, &n) && n == 0)
                            : code.isEmpty() || code == QLatin1String("0");
    if (noCode) {
        Image4->hide();
        for (QLineEdit* e : {Txt_Lot, Txt_Panjang, Txt_Color1, Txt_CodeLbl})
            e->clear();
        // The lot text has just been emptied, so the flag must fall with it or it would describe a
        // lot that is gone.
        lotComplete_ = false;
    }
}

// The message comes first, so the focus is placed after the user has answered it. A null focus
// leaves it where it was.
void InsideLabelFrame::refused(const QString& text, QLineEdit* focus) {
    ctx_.ui.message(text, kPerhatian, platform::Icon::Stop);
    if (focus) focus->setFocus();
}

void InsideLabelFrame::productionLookup(const QString& text) {
    // Up to four characters empty the window, five or six change nothing, and seven or more start
    // the look-up. Deleting one character from a full number therefore keeps the values found
    // until the text is down to four.
    if (text.size() <= 4) {
        clear();
        return;
    }
    if (text.size() < 7) return;

    const ProductionProduct p = lookupProductionNumber(ctx_.connections, text);
    using O = ProductionProduct::Outcome;
    // The boxes keep what they held, as a failed connection says nothing about the number typed.
    if (p.outcome == O::Unreachable) {
        // Said plainly, instead of refusing the product as if it were for the other market.
        ctx_.ui.message(unreachableMessage(p.error), QStringLiteral("ERROR"), platform::Icon::Stop);
        return;
    }
    if (p.outcome != O::Found) {
        ctx_.ui.message(kNotFoundMessage, QStringLiteral("ERROR"), platform::Icon::Stop);
        clear();
        if (p.outcome == O::NoProduct) Txt_WorkEffortID->setFocus();
        return;
    }

    // A column without a value leaves its box as it was.
    auto put = [](QLineEdit* e, const QString& v) {
        if (!v.isEmpty()) e->setText(v);
    };
    // Each put may run a handler before it returns: a new product ID sets the date, and a new code
    // runs threadLookup with its preview and lot.
    put(Txt_ProductID, p.productId);
    // Palma keeps the plain colour and the Palma colour in separate boxes, while the other kinds
    // put colPalma into Txt_Color. colourProcedure comes last because it reads the code and both
    // colours.
    if (kind_ == Kind::Palma) {
        palmaLotRule();
        put(Txt_Code, p.conId);
        put(Txt_Color, p.color);
        put(Txt_ColPalma, p.colPalma);
        setToday();
        colourProcedure();
    } else {
        put(Txt_Code, p.conId);
        put(Txt_Color, p.colPalma);
        setToday();
    }

    // Only a clear mismatch refuses the product: 1 in the local window, 0 in an export window. A
    // value that is neither passes in all kinds.
    const bool wrongMarket = kind_ == Kind::Local ? p.eksim == 1 : p.eksim == 0;
    if (wrongMarket) {
        ctx_.ui.message(kind_ == Kind::Local ? QStringLiteral("Form ini untuk pembuatan label LOKAL !")
                                             : QStringLiteral("Form ini untuk pembuatan label EXPORT !"),
                        QStringLiteral("PERHATIAN"), platform::Icon::Information);
        // The boxes were filled before the market was checked, so they are emptied again. Clearing
        // the work effort then calls this method once more with empty text, which repeats clear()
        // on boxes that are already empty.
        clear();
        Txt_WorkEffortID->clear();
        Txt_WorkEffortID->setFocus();
        return;
    }
    Txt_Qty->setFocus();
}

// This covers a change of product; productionLookup also calls setToday itself, so the date is
// renewed when the same product is found again.
void InsideLabelFrame::productChanged() {
    setToday();
}

// Overwrites whatever date the user had typed.
void InsideLabelFrame::setToday() {
    showDate(ctx_.clock.today(), Txt_Tanggal, Txt_Bulan, Txt_Tahun);
}

void InsideLabelFrame::threadLookup() {
    const QString code = Txt_Code->text();
    if (kind_ == Kind::BlackWhite && (code == QLatin1String("66") || code == QLatin1String("64"))) {
        ctx_.ui.message(QStringLiteral("Form ini bukan untuk Label PALMA / 60N ! "));
        return;
    }
    std::optional<ThreadCode> t;
    try {
        // An empty code is not looked up, and a bad value leaves t empty, so both are handled as
        // an unknown thread. Any other database error leaves the method before thread_ changes.
        if (!code.isEmpty()) t = labels_->findThread(code);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    // Kept beyond the preview because save takes the template name from it.
    thread_ = t;
    if (!t) {
        for (QLineEdit* e : {Txt_Code1, Txt_Panjang, Txt_Ket1, Txt_Ket2, Txt_CodeLbl})
            e->clear();
        Image4->hide();
        // The lot and its prefix stay on the preview; without a thread Save refuses the job anyway.
        lotComplete_ = false;
        return;
    }
    Txt_Code1->setText(t->code);
    Txt_Panjang->setText(t->panjang);
    Txt_Ket1->setText(t->ket1);
    Txt_Ket2->setText(t->ket2);
    Txt_CodeLbl->setText(t->codeLabel);
    // A thread without a prefix gets none: the previous thread's prefix would make a wrong lot.
    lotPrefix_ = t->kodeLbl;
    // Both lot rules read lotPrefix_, so this has to follow its assignment.
    if (kind_ == Kind::Palma)
        palmaLotRule();
    else
        setLot(letterLot());
    Image4->setVisible(kind_ == Kind::Local ? zMarkByText(code) : zMarkByNumber(code));

    if (kind_ != Kind::Palma) return;
    // The thread's ket1 is tested before the code, so a thread 69 with ket1 "PALMA" gets the first
    // caption and not the LUXO one.
    if (t->ket1 == QLatin1String("PALMA") || t->ket1 == QLatin1String("60N"))
        setWindowTitle(QStringLiteral("INSIDE LABEL EXPORT PALMA & 60N (Black,White,RS Shiro)"));
    else if (code == QLatin1String("69") || code == QLatin1String("169"))
        setWindowTitle(QStringLiteral("INSIDE LABEL EXPORT PALMA ,60N & LUXO (Black,White,RS Shiro)"));
    else if (code == QLatin1String("C60"))
        setWindowTitle(QStringLiteral("INSIDE LABEL COTTON"));
    else {
        ctx_.ui.message(QStringLiteral("Form ini untuk Label PALMA / 60N / LUXO ! "));
        // Calls this method again with "0" while the outer call is still running. It cannot go on
        // without end: when the box already holds "0", setText sends no signal.
        Txt_Code->setText(QStringLiteral("0"));
    }
}

// A day or month without a letter (the clear empties the boxes) leaves the last
// letter in its box and so on the preview; dayLetter_ and monthLetter_ hold
// only the letters of the boxes as they stand.
void InsideLabelFrame::dayChanged() {
    dayLetter_ = dayLetterOf(*labels_, Txt_Tanggal->text());
    if (!dayLetter_.isEmpty()) Txt_Tanggal1->setText(dayLetter_);
    yearAndLot();
}

void InsideLabelFrame::monthChanged() {
    monthLetter_ = monthLetterOf(*labels_, Txt_Bulan->text());
    if (!monthLetter_.isEmpty()) Txt_Bulan1->setText(monthLetter_);
    yearAndLot();
}

void InsideLabelFrame::yearAndLot() {
    // The year part is refreshed in any case, but the lot is rebuilt only for a month above zero.
    // With an empty month the last lot and its lotComplete_ stay as they are.
    Txt_Tahun1->setText(yearPart(Txt_Tahun->text()));
    if (leadingInt(Txt_Bulan->text()) > 0) setLot(letterLot());
}

// Builds the lot twice with the same prefix, code and date, changing just the letters: the boxes'
// letters give the text to show, the current letters decide whether it is complete. If the day was
// emptied after a valid date, the old letter still shows while dayLetter_ is empty.
Lot InsideLabelFrame::letterLot() const {
    auto lot = [this](const QString& monthLetter, const QString& dayLetter) {
        return kind_ == Kind::Local
                   ? localLot(lotPrefix_, Txt_Tahun->text(), monthLetter, dayLetter)
                   : exportLot(Txt_Code->text(), lotPrefix_, Txt_Tahun->text(), Txt_Bulan->text(),
                               Txt_Tanggal->text(), monthLetter, dayLetter);
    };
    Lot shown = lot(Txt_Bulan1->text(), Txt_Tanggal1->text());
    // A letter left from another date shows, but Save does not take the lot it makes.
    shown.complete = lot(monthLetter_, dayLetter_).complete;
    return shown;
}

// palmaLot may give no lot for these values; the lot on show and lotComplete_ then stay unchanged.
void InsideLabelFrame::palmaLotRule() {
    if (auto lot =
            palmaLot(Txt_Code->text(), lotPrefix_, Txt_Tahun->text(), Txt_Bulan->text(), Txt_Tanggal->text()))
        setLot(*lot);
}

// Text and flag change together here, so that lotComplete_ speaks for the lot on the preview.
void InsideLabelFrame::setLot(const Lot& lot) {
    Txt_Lot->setText(lot.text);
    lotComplete_ = lot.complete;
}

void InsideLabelFrame::showStock(Stock s) {
    // Only the stock of the current colour shows.
    Img_Kuro->setVisible(s == Stock::Black);
    Img_Shiro->setVisible(s == Stock::White);
    Img_RS->setVisible(s == Stock::RsWhite);
}

void InsideLabelFrame::colourChanged() {
    switch (kind_) {
    case Kind::Local:
    case Kind::ExportColour:
        // For these kinds the printed colour simply follows the entry box.
        Txt_Color1->setText(Txt_Color->text());
        return;
    case Kind::BlackWhite: {
        const Stock s = stockOf(Txt_Color->text());
        if (s == Stock::None) {
            // Emptied by the clear: no colour was chosen, so there is nothing to warn about.
            if (!Txt_Color->text().isEmpty()) ctx_.ui.message(kBlackWhiteOnly);
            return;
        }
        showStock(s);
        return;
    }
    case Kind::Palma:
        return; // the look-up runs the colour procedure itself
    }
}

// Needs the code and both colours in their boxes first. Code 66 prints the Palma colour, any other
// code the plain one; outside colour mode the plain colour must also be a known stock, which picks
// the mark to show.
void InsideLabelFrame::colourProcedure() {
    Txt_Color1->setText(Txt_Code->text() == QLatin1String("66") ? Txt_ColPalma->text() : Txt_Color->text());
    if (colourMode()) return;
    const Stock s = stockOf(Txt_Color->text());
    if (s == Stock::None) {
        ctx_.ui.message(kBlackWhiteOnly);
        return;
    }
    showStock(s);
}

// All checks run before the job is written, and each failure shows its message and returns with
// the boxes untouched. After the write come the print window's variables, the confirmation and the
// printing.
void InsideLabelFrame::save() {
    // Asked first, so that an empty thread table gets its own message instead of one about the
    // code typed.
    if (hasNoThreadCodes(*labels_)) {
        refused(kNoThreadCodesMessage, Txt_Code);
        return;
    }
    // The test of thread_ also guards the dereference that follows.
    if (Txt_Code1->text().isEmpty() || !thread_) {
        refused(kNoThreadMessage, Txt_Code);
        return;
    }
    const QString base = thread_->reportName.trimmed();
    if (base.isEmpty()) {
        refused(QStringLiteral("The thread code %1 has no label template (ReportName) in the label database.")
                    .arg(Txt_Code->text()),
                Txt_Code);
        return;
    }
    const bool lotIsWe = ChkLotLbl && ChkLotLbl->isChecked();
    // With the box ticked the work effort itself is the lot, trimmed and in capitals, so " c12345
    // " becomes "C12345".
    const QString lot = lotIsWe ? Txt_WorkEffortID->text().trimmed().toUpper() : Txt_Lot->text();
    // A work effort lot just has to be non-empty; a built lot must be complete too, so one showing
    // a letter from an earlier date is refused. The focus goes to the day, or to the month where
    // the day is hidden.
    if (lot.isEmpty() || (!lotIsWe && !lotComplete_)) {
        // Palma lots take no letters.
        refused(kind_ == Kind::Palma ? kLotMessage : lotRefusal(*labels_, true),
                Txt_Tanggal->isHidden() ? Txt_Bulan : Txt_Tanggal);
        return;
    }
    const std::optional<int> copies = wholeCount(Txt_Qty->text());
    if (!copies) {
        refused(kQtyMessage, Txt_Qty);
        return;
    }

    // Where the job prints, decided before anything is written.
    PrintWindow route = PrintWindow::General;
    // Local, colour export and Palma in colour mode keep the general route. For the rest the stock
    // is tested again, because the colour handlers only warn about a wrong colour while here it
    // stops the job.
    if (kind_ == Kind::BlackWhite || (kind_ == Kind::Palma && !colourMode())) {
        const Stock s = stockOf(Txt_Color->text());
        if (s == Stock::None) {
            ctx_.ui.message(kBlackWhiteOnly);
            return;
        }
        route = printWindowFor(s);
    }
    const QString code = Txt_Code->text();
    QString kodePrt = code;
    // These kinds pass on just the leading number of the code. "95B" is kept whole for black and
    // white, since a number alone would lose its letter.
    if (kind_ == Kind::ExportColour || (kind_ == Kind::BlackWhite && code != QLatin1String("95B")))
        kodePrt = QString::number(leadingInt(code));
    QString templateBase = base;
    // Code 69 in colour mode prints from a second template, named by adding "Col" to the thread's
    // own template name.
    if (kind_ == Kind::Palma && colourMode() && code == QLatin1String("69"))
        templateBase += QStringLiteral("Col");

    InsideJob job;
    // code is the thread's size code from the preview, whereas id further down is the thread code
    // in the entry box.
    job.code = Txt_Code1->text();
    job.panjang = Txt_Panjang->text();
    // Read from the box and not from the product, because in a Palma window the user may have
    // changed the printed colour.
    job.color = kind_ == Kind::BlackWhite ? QString() : Txt_Color1->text();
    job.lot = lot;
    job.ket1 = Txt_Ket1->text();
    job.ket2 = Txt_Ket2->text();
    job.codeLbl = Txt_CodeLbl->text();
    job.rec = Txt_Record->text();
    job.copies = *copies;
    job.id = code;
    // The same key is preset on the print window below, which ties that window to this row.
    job.jobKey = LabelDatabase::newJobKey();
    // Comes from the same clock that openLabelDatabase passes to dropAbandonedJobs.
    job.made = ctx_.clock.now();
    try {
        // If the write fails, the method returns with the boxes still filled and no print window
        // touched, so the user can press Save again.
        labels_->addInsideJob(job);
    } catch (const LabelDatabaseError& e) {
        refused(e.message(), Txt_Qty);
        return;
    } catch (const db::Error& e) {
        refused(e.message(), Txt_Qty);
        return;
    }

    platform::Form* printer = ctx_.windows.form(printWindowName(route));
    // The job is already stored here. Without a print window the user still gets the confirmation
    // and the boxes are still cleared; just the printing is left out.
    if (printer) {
        printer->presetVariable("KodePrt", kodePrt);
        printer->presetVariable(templateVariable(route), templateBase);
        printer->presetVariable("JobKey", job.jobKey);
    }
    // Local and colour export empty the boxes before the confirmation, the other two after the
    // print window's call returns. Either order suits the job, whose values were copied out of the
    // boxes above.
    const bool clearFirst = kind_ == Kind::Local || kind_ == Kind::ExportColour;
    if (clearFirst) {
        clear();
        Txt_Code->setFocus();
    }
    ctx_.ui.message(kSavedMessage, QStringLiteral("Confirm"), platform::Icon::Information);
    if (printer) ctx_.windows.showModal(printer);
    if (!clearFirst) {
        clear();
        Txt_Code->setFocus();
    }
}

// Each box emptied here runs its handler, so a changed code also resets the thread's fields
// through threadLookup. The day goes before the month, so the lot is rebuilt without a current day
// letter while a month is still there. The work effort box is left alone, which lets
// productionLookup call this while the user is typing in it.
void InsideLabelFrame::clear() {
    const bool emptyCode = kind_ == Kind::ExportColour || kind_ == Kind::BlackWhite;
    Txt_Code->setText(emptyCode ? QString() : QStringLiteral("0"));
    Txt_Color->clear();
    Txt_Tanggal->clear();
    Txt_Bulan->clear();
    Txt_Tahun->clear();
    Txt_Qty->clear();
}

} // namespace labels
