/*
 * Prints one waiting label job in a window of its own and then deletes the job's rows. onLoad
 * builds the widgets and opens the label database; onActivate reads the job through startJob,
 * shows it and calls printAndFinish, which prints and starts a timer that deletes the rows and
 * closes the window. The job comes in dynamic properties (JobKey, KodePrt and the template's base
 * name), which must be set before the first activation. Database errors that isBadValue recognises
 * end here; the others go on to the caller.
 */
#include "labels/PrintingLabel.h"
#include "db/BadValue.h"

#include "labels/InsideLabelFrame.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace labels {

namespace {

const QString kLabelTitle = QStringLiteral("Label");
// The wait between a print that went out and the deletion of its rows; closing the window earlier
// deletes them at once.
constexpr int kCleanUpMs = 2000;

// A job that did not go out stays until the user retries or drops it.
bool printWithRetry(core::AppContext& ctx, JobPrinter& job, const QString& templateFile) {
    // Each round sends the same job again, as a failed print leaves its rows in place. The loop
    // ends with true after a print that went out, or with false once the user has given up and the
    // job is dropped.
    while (!job.print(templateFile)) {
        const auto a = ctx.ui.message(
            QStringLiteral(
                "The labels were not printed.\nRetry prints them again; Cancel drops this label job."),
            kLabelTitle, platform::Icon::Exclamation, platform::Buttons::RetryCancel);
        if (a != platform::Answer::Retry) {
            try {
                job.drop();
            } catch (const db::Error& dbErr) {
                if (!db::isBadValue(dbErr)) throw; // the guard tells the user
            }
            return false;
        }
    }
    return true;
}

void noJob(core::AppContext& ctx) {
    ctx.ui.message(QStringLiteral("There is no label job to print: it was printed or dropped already."),
                   kLabelTitle, platform::Icon::Stop);
}

} // namespace

// ---- both kinds

LabelJobWindow::~LabelJobWindow() = default;

void LabelJobWindow::openLabels() {
    labels_ = openLabelDatabase(ctx_, LabelWindow::PrintJob);
    // The window may still be activated after this; startJob tests labels_ for that reason.
    if (!labels_) unloadForm();
}

std::optional<PendingJob> LabelJobWindow::startJob(JobTable table) {
    // Activation can come more than once, for instance when a message box closes. started_ is set
    // before anything else happens, so later activations get nothing and the job is not printed a
    // second time.
    if (started_ || !labels_) return std::nullopt;
    started_ = true;
    job_ = std::make_unique<JobPrinter>(ctx_.reports, *labels_, table, property("JobKey").toString());
    std::optional<PendingJob> pending;
    try {
        pending = job_->job();
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    if (!pending) {
        noJob(ctx_);
        unloadForm();
    }
    return pending;
}

// Needs the job_ that startJob made, so it is called only after startJob has returned a job. After
// a refusal the rows are already gone, and a later finishJob deletes nothing because no print
// succeeded.
void LabelJobWindow::printAndFinish(const QString& templateFile) {
    if (!printWithRetry(ctx_, *job_, templateFile)) {
        unloadForm();
        return;
    }
    Timer1 = guardedTimer(
        ctx_.clock, kCleanUpMs, QStringLiteral("Printing Label"),
        [this] {
            // The rows go before the window closes. onUnload calls finishJob once more, which does
            // nothing then because finish works only once.
            finishJob();
            unloadForm();
        },
        true);
    Timer1->start();
}

void LabelJobWindow::finishJob() {
    try {
        // job_ is null when the window closes before startJob has run, or when the label database
        // did not open.
        if (job_) job_->finish();
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
}

bool LabelJobWindow::onUnload() {
    // Closed before the timer: a job that went out is not left for anyone to print again.
    if (Timer1) Timer1->stop();
    finishJob();
    return true;
}

// ---- inside labels

InsideLabelPrintJob::InsideLabelPrintJob(core::AppContext& ctx, PrintWindow kind)
    : LabelJobWindow(ctx), kind_(kind) {}

InsideLabelPrintJob::~InsideLabelPrintJob() = default;

void InsideLabelPrintJob::onLoad() {
    setWindowTitle(QStringLiteral("Printing Label"));
    auto* v = new QVBoxLayout(this);
    auto* label1 = named(new QLabel(QStringLiteral("Please Wait . . ."), this), "Label1");
    QFont f = label1->font();
    f.setPointSize(14);
    f.setBold(true);
    label1->setFont(f);
    Label2 = named(new QLabel(this), "Label2");
    Txt_Id = named(new QLineEdit(this), "Txt_Id");
    Txt_Id->setReadOnly(true);
    v->addWidget(label1);
    v->addWidget(Label2);
    v->addWidget(Txt_Id);
    openLabels();
}

void InsideLabelPrintJob::onActivate() {
    const std::optional<PendingJob> pending = startJob(JobTable::Inside);
    if (!pending) return;
    const QString kodePrt = property("KodePrt").toString();
    // Each kind of window reads its template's base name from a property of its own. For White
    // with PrtReportW "Lbl71" and KodePrt "71" the file is "Lbl71RW.rpt"; with any other KodePrt
    // it is "Lbl71W.rpt".
    const char* variable = kind_ == PrintWindow::White     ? "PrtReportW"
                           : kind_ == PrintWindow::RsWhite ? "PrtReportR"
                           : kind_ == PrintWindow::Black   ? "PrtReportK"
                                                           : "PrtReport";
    Label2->setText(QStringLiteral("Reading data ") + kodePrt + QStringLiteral(" now"));
    Txt_Id->setText(pending->id);
    printAndFinish(insideTemplateFile(kind_, property(variable).toString(), kodePrt));
}

// ---- case labels

CaseStock caseStockOf(const QString& code, const QString& id, const QString& panjang) {
    // The size code picks the picture, and for 50, 60 and 80 the thread code refines it. Code "60"
    // with id "171" and "20,000 m" gives the Black2 picture, the red top and inch "5". An unlisted
    // code leaves the picture empty, and showStock then keeps the plain text of Image1.
    CaseStock s;
    if (code == QLatin1String("30"))
        s.picture = QStringLiteral("CaseLabel_Violet.jpg");
    else if (code == QLatin1String("50"))
        s.picture = (id == QLatin1String("55") || id == QLatin1String("155"))
                        ? QStringLiteral("CaseLabel_Green.jpg")
                        : QStringLiteral("CaseLabel_Green2.jpg");
    else if (code == QLatin1String("60")) {
        if (id == QLatin1String("71") || id == QLatin1String("72") || id == QLatin1String("171") ||
            id == QLatin1String("172")) {
            s.picture = QStringLiteral("CaseLabel_Black2.jpg");
            s.redTop = true;
        } else if (id == QLatin1String("66") || id == QLatin1String("166")) {
            s.picture = QStringLiteral("CaseLabel_Palma.jpg");
            s.palma = true;
        } else if (id == QLatin1String("64")) {
            s.picture = QStringLiteral("CaseLabel_60N.jpg");
            s.sixtyN = true;
        } else
            s.picture = QStringLiteral("CaseLabel_Orange.jpg");
    } else if (code == QLatin1String("80")) {
        if (id == QLatin1String("87")) {
            s.picture = QStringLiteral("CaseLabel_Blue.jpg");
            s.redTop = true;
        } else
            s.picture = QStringLiteral("CaseLabel_Red.jpg");
    } else if (code == QLatin1String("90"))
        s.picture = QStringLiteral("CaseLabel_Black.jpg");
    // The length is compared as printed, comma and unit included; any other text leaves inch
    // empty, and the ring and its number are not shown.
    if (panjang == QLatin1String("10,000 m"))
        s.inch = QStringLiteral("4");
    else if (panjang == QLatin1String("20,000 m"))
        s.inch = QStringLiteral("5");
    return s;
}

Frm_PrintingLabel_Case::Frm_PrintingLabel_Case(core::AppContext& ctx) : LabelJobWindow(ctx) {}

Frm_PrintingLabel_Case::~Frm_PrintingLabel_Case() = default;

void Frm_PrintingLabel_Case::onLoad() {
    // All positions are in twips, without a layout. The picture takes the upper 3615 of the 4635,
    // and the messages and the Cancel button lie in the strip below it.
    setFixedClientTwips(4680, 4635);
    // The labels are created without a parent and get this window here, which then owns and
    // deletes them.
    auto at = [this](QLabel* l, const char* name, int left, int top, int width, int height) {
        l->setParent(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(platform::twipsRect(left, top, width, height));
        return l;
    };
    // Made first, so that it lies at the bottom: sibling widgets stack in the order they are
    // added, and the labels that follow are drawn over the picture.
    Image1 = at(new QLabel, "Image1", 0, 0, 4680, 3615);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    Image1->setText(QStringLiteral("Case Label"));
    Image2 = at(new QLabel(QStringLiteral("RI RUROZI")), "Image2", 240, 120, 4200, 360);
    Image3 = at(new QLabel(QStringLiteral("POLYESTER 100%")), "Image3", 240, 480, 4200, 300);
    // Only the file names are noted here; the two labels show their text until showStock puts the
    // red pictures in.
    Image2->setProperty("picture", QStringLiteral("Top.jpg"));
    Image3->setProperty("picture", QStringLiteral("Top2.jpg"));
    Image4 = at(new QLabel(QStringLiteral("◯")), "Image4", 3600, 900, 600, 600);
    LblInchi = at(new QLabel(QStringLiteral("5")), "LblInchi", 4200, 900, 360, 600);
    Image4->hide();
    LblInchi->hide();
    LblCode = at(new QLabel, "LblCode", 240, 1000, 1400, 360);
    LblPanjang = at(new QLabel, "LblPanjang", 1700, 1000, 1800, 360);
    LblColor = at(new QLabel, "LblColor", 240, 1600, 2000, 360);
    LblBox = at(new QLabel, "LblBox", 2400, 2200, 2000, 360);
    LblLot = at(new QLabel, "LblLot", 240, 2200, 2000, 360);
    Label3 = at(new QLabel(QStringLiteral("MADE IN INDONESIA")), "Label3", 240, 3000, 4200, 300);
    Label1 = at(new QLabel(QStringLiteral("Please Wait . . .")), "Label1", 120, 3700, 4400, 360);
    Label2 = at(new QLabel, "Label2", 120, 4100, 3600, 360);
    Command1 = named(new QPushButton(QStringLiteral("Cancel"), this), "Command1");
    Command1->setGeometry(platform::twipsRect(3780, 4140, 840, 420));
    connect(Command1, &QPushButton::clicked, this, &Frm_PrintingLabel_Case::cancel);
    openLabels();
}

void Frm_PrintingLabel_Case::showStock(const PendingJob& job) {
    const CaseStock s = caseStockOf(job.code, job.id, job.panjang);
    // Notes the file name in the "picture" property, then shows the scaled picture. When the file
    // is missing or cannot be loaded, its name stands in its place and the print goes on.
    auto picture = [this](QLabel* l, const QString& file) {
        l->setProperty("picture", file);
        const QString path = ctx_.folder.file(QStringLiteral("Inside_Label/Case/") + file);
        QPixmap p;
        if (QFile::exists(path) && p.load(path))
            l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio));
        else
            l->setText(file);
    };
    if (!s.picture.isEmpty()) picture(Image1, s.picture);
    if (s.redTop) {
        picture(Image2, QStringLiteral("TopRed.jpg"));
        picture(Image3, QStringLiteral("Top2Red.jpg"));
    }
    if (s.palma || s.sixtyN) {
        for (QLabel* l : {Image2, Image3, Image4, LblInchi, LblColor, Label3})
            l->hide();
        if (s.palma) {
            LblCode->hide();
            LblPanjang->hide();
        }
        // The box number moves right from 2400, to 3050 for palma and 2950 for 60N; its height on
        // the label stays.
        LblBox->move(platform::twipsToPixels(s.palma ? 3050 : 2950), LblBox->y());
    }
    // Comes after the block above, which hides both labels: a palma job of "10,000 m" shows the
    // ring and the 4 again.
    if (!s.inch.isEmpty()) {
        Image4->show();
        LblInchi->setText(s.inch);
        LblInchi->show();
    }
    LblCode->setText(job.code);
    LblPanjang->setText(job.panjang);
    LblColor->setText(job.color);
    LblBox->setText(job.box);
    LblLot->setText(job.lot);
}

void Frm_PrintingLabel_Case::onActivate() {
    const std::optional<PendingJob> pending = startJob(JobTable::Caselabel);
    if (!pending) return;
    showStock(*pending);
    // The clerk loads the stock the picture shows, so the window is on the screen
    // before the question; the host's modal showing afterwards changes nothing.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    ctx_.ui.message(QStringLiteral("Pastikan Case Label sudah siap !!"), QStringLiteral("Konfirmasi"),
                    platform::Icon::Information);
    Label2->setText(QStringLiteral("Reading data ") + QString::number(property("KodePrt").toInt()) +
                    QStringLiteral(" and printing now"));
    // The property holds the name without its ending; labelRequest puts the folder in front.
    printAndFinish(property("PrtReport").toString() + QStringLiteral(".rpt"));
}

void Frm_PrintingLabel_Case::cancel() {
    // The job is this window's own: dropping it touches no other user's job.
    if (Timer1) Timer1->stop();
    // The timer is stopped first, so that it cannot act on a window already closing. drop marks
    // the job as finished, so the finishJob of onUnload does not delete again.
    try {
        if (job_) job_->drop();
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    unloadForm();
}

} // namespace labels
