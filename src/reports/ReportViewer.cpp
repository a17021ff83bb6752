#include "reports/ReportViewer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace reports {

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageView"));
}

double PageView::pxPerMm() const {
    return logicalDpiX() / 25.4 * zoom_ / 100.0;
}

void PageView::display(std::shared_ptr<const RenderedReport> r, int page, int zoomPercent) {
    if (r != r_) {
        r_ = std::move(r);
        painter_ = r_ ? std::make_unique<PagePainter>(*r_) : nullptr;
    }
    page_ = page;
    zoom_ = zoomPercent;
    if (r_) resize(sizeHint());
    update();
}

QSize PageView::sizeHint() const {
    if (!r_) return {200, 200};
    return {int(r_->pageMm.width() * pxPerMm()) + 1, int(r_->pageMm.height() * pxPerMm()) + 1};
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!painter_) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    painter_->paint(p, page_, pxPerMm());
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
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("CmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->setCurrentIndex(2);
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
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(bar);
    v->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(prev_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int) { setZoom(zoomBox_->currentData().toInt()); });
    connect(print_, &QPushButton::clicked, this, [this] {
        if (onPrint && r_) onPrint(*this);
    });
    connect(pdf_, &QPushButton::clicked, this, [this] {
        if (onSavePdf && r_) onSavePdf(*this);
    });
    refresh();
}

void ReportViewer::setReport(std::shared_ptr<const RenderedReport> r) {
    r_ = std::move(r);
    page_ = 0;
    refresh();
}

void ReportViewer::setPage(int page) {
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    refresh();
}

void ReportViewer::setZoom(int percent) {
    zoom_ = std::clamp(percent, 10, 400);
    const int ix = zoomBox_->findData(zoom_);
    if (ix >= 0 && ix != zoomBox_->currentIndex()) {
        const QSignalBlocker block(zoomBox_);
        zoomBox_->setCurrentIndex(ix);
    }
    refresh();
}

void ReportViewer::refresh() {
    const int n = pageCount();
    pageLabel_->setText(n ? QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(n) : QString());
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < n);
    last_->setEnabled(page_ + 1 < n);
    print_->setEnabled(n > 0);
    pdf_->setEnabled(n > 0);
    view_->display(r_, page_, zoom_);
}

ReportPreview::ReportPreview(const QString& title) : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    viewer_ = new ReportViewer(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(viewer_);
    resize(900, 700);
}

} // namespace reports
