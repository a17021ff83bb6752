#include "reports/ReportViewer.h"

#include "platform/Guard.h"
#include "platform/WindowShape.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageView"));
}

double PageView::pxPerMm() const {
    return logicalDpiX() / 25.4 * zoom_ / 100.0;
}

void PageView::display(std::shared_ptr<PagedReport> r, int page, double zoomPercent) {
    if (r != r_) {
        r_ = std::move(r);
        painter_ = r_ ? std::make_unique<PagePainter>(r_->pageMm(), r_->fonts()) : nullptr;
    }
    page_ = page;
    zoom_ = zoomPercent;
    if (painter_) painter_->setPageCount(r_->pageCount());
    resize(sizeHint());
    update();
}

QSize PageView::sizeHint() const {
    if (!r_) return {200, 200};
    return {int(r_->pageMm().width() * pxPerMm()) + 1, int(r_->pageMm().height() * pxPerMm()) + 1};
}

void PageView::paintEvent(QPaintEvent*) {
    if (!painter_) return; // no paper before a report
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A page that cannot be laid out (its rows cannot be read, a figure cannot be
    // printed) stays blank: the action that asked for it has told the user why.
    const PageOps* ops = nullptr;
    try {
        ops = r_->page(page_);
    } catch (const std::exception&) {
        return;
    }
    if (!ops) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    painter_->paint(p, *ops, pxPerMm());
}

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportViewer"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    first_ = button("CmdFirst", QStringLiteral("|<"));
    prev_ = button("CmdPrev", QStringLiteral("<"));
    next_ = button("CmdNext", QStringLiteral(">"));
    last_ = button("CmdLast", QStringLiteral(">|"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("LblPage"));
    platform::holdsFigure(*pageLabel_, platform::Figure::Page);
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("CmbZoom"));
    zoomBox_->addItem(QStringLiteral("Page width"), kFitWidth);
    for (int z : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->setCurrentIndex(zoomBox_->findData(100));
    print_ = button("CmdPrint", QStringLiteral("&Print"));
    pdf_ = button("CmdExportPdf", QStringLiteral("Save as P&DF"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{first_, prev_, pageLabel_, next_, last_, zoomBox_, print_, pdf_})
        bar->addWidget(w);
    bar->addStretch();
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView;
    scroll_->setWidget(view_);
    view_->setAutoFillBackground(false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(bar);
    v->addWidget(scroll_, 1);

    background_ = new QTimer(this);
    background_->setInterval(0);
    platform::connectGuarded(background_, &QTimer::timeout, this, [this] { layOutInBackground(); });

    platform::connectGuarded(first_, &QPushButton::clicked, this, [this] { setPage(0); });
    platform::connectGuarded(prev_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
    platform::connectGuarded(next_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });
    platform::connectGuarded(last_, &QPushButton::clicked, this, [this] {
        if (!r_) return;
        if (!r_->complete()) {
            // Every page up to the last is laid out now: long for a long report, so
            // it shows its progress and can be stopped (nothing is lost by stopping).
            const ProgressFn progress = makeProgress ? makeProgress() : ProgressFn();
            while (r_->layOutMore())
                if (progress && !progress(r_->pagesKnown(), -1)) break;
        }
        setPage(r_->complete() ? r_->pageCount() - 1 : r_->pagesKnown() - 1);
    });
    platform::connectGuarded(zoomBox_, &QComboBox::currentIndexChanged, this,
                             [this](int) { setZoom(zoomBox_->currentData().toInt()); });
    // While the report is printed or saved, the pages still to be counted wait:
    // the print has its own pass over the rows and its progress bar lets events through.
    auto paused = [this](const std::function<void(ReportViewer&)>& f) {
        if (!f || !r_) return;
        const bool ahead = background_->isActive();
        background_->stop();
        f(*this);
        if (ahead && r_ && !r_->complete()) background_->start();
        refresh();
    };
    platform::connectGuarded(print_, &QPushButton::clicked, this, [this, paused] { paused(onPrint); });
    platform::connectGuarded(pdf_, &QPushButton::clicked, this, [this, paused] { paused(onSavePdf); });
    refresh();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(std::shared_ptr<PagedReport> r) {
    r_ = std::move(r);
    page_ = 0;
    if (r_) {
        r_->page(0); // the first page at once
        // A short report is laid out whole straight away; a long one goes on in the background.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 100 && r_->layOutMore()) {
        }
        if (!r_->complete()) background_->start();
    }
    refresh();
}

void ReportViewer::layOutInBackground() {
    if (!r_) {
        background_->stop();
        return;
    }
    QElapsedTimer t;
    t.start();
    try {
        while (t.elapsed() < 20)
            if (!r_->layOutMore()) {
                background_->stop();
                break;
            }
    } catch (...) {
        background_->stop(); // told once, not at every tick
        throw;
    }
    refresh();
}

void ReportViewer::setPage(int page) {
    const int known = r_ ? (r_->complete() ? r_->pageCount() : r_->pagesKnown() + 1) : 0;
    page_ = std::clamp(page, 0, std::max(0, known - 1));
    if (r_ && !r_->page(page_)) page_ = std::max(0, r_->pageCount() - 1);
    refresh();
}

double ReportViewer::effectiveZoom() const {
    if (zoom_ != kFitWidth || !r_) return zoom_ == kFitWidth ? 100 : zoom_;
    // The width beside a vertical bar, whether the page shows one or not: the
    // page keeps its zoom as the bar comes and goes.
    const double avail = scroll_->contentsRect().width() -
                         scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) - 4;
    const double pageAt100 = r_->pageMm().width() * view_->logicalDpiX() / 25.4;
    return pageAt100 > 0 ? std::max(10.0, 100.0 * avail / pageAt100) : 100;
}

void ReportViewer::setZoom(int percent) {
    zoom_ = percent == kFitWidth ? kFitWidth : std::clamp(percent, 10, 400);
    zoomChosen_ = true;
    const int ix = zoomBox_->findData(zoom_);
    if (ix >= 0 && ix != zoomBox_->currentIndex()) {
        const QSignalBlocker block(zoomBox_);
        zoomBox_->setCurrentIndex(ix);
    }
    refresh();
}

void ReportViewer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A page wider than the window starts fitted to its width (no sideways scrolling).
    if (!zoomChosen_ && r_) {
        const double pageAt100 = r_->pageMm().width() * view_->logicalDpiX() / 25.4;
        if (pageAt100 > scroll_->viewport()->width()) setZoom(kFitWidth);
    }
}

void ReportViewer::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (zoom_ == kFitWidth) refresh();
}

void ReportViewer::refresh() {
    const bool complete = r_ && r_->complete();
    const int n = r_ ? (complete ? r_->pageCount() : r_->pagesKnown()) : 0;
    if (!r_ || n == 0)
        pageLabel_->setText(QString());
    else if (complete)
        pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(n));
    else
        pageLabel_->setText(QStringLiteral("Page %1 of %2+").arg(page_ + 1).arg(n));
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < n || (r_ && !complete));
    last_->setEnabled(page_ + 1 < n || (r_ && !complete));
    print_->setEnabled(n > 0);
    pdf_->setEnabled(n > 0);
    view_->display(r_, page_, effectiveZoom());
}

ReportPreview::ReportPreview(const QString& title) : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    viewer_ = new ReportViewer(this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CmdClose"));
    close->setAutoDefault(false);
    platform::connectGuarded(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(viewer_);
    v->addLayout(bottom);
    resize(900, 660); // a page's width at 100 %, and room for the taskbar on a laptop's screen
}

void ReportPreview::open() {
    // A modal window blocks every other window but its own modal children: a
    // preview opened from one must be modal too, or none of its buttons answer.
    if (QApplication::activeModalWidget()) setWindowModality(Qt::ApplicationModal);
    // On the screen the program is on, shaped and placed as every window is.
    if (QWidget* active = QApplication::activeWindow(); active && active->screen())
        setScreen(active->screen());
    platform::shapeAtOpen(*this);
    show();
    raise();
    activateWindow();
}

void ReportPreview::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace reports
