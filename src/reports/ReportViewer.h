#pragma once
// Showing a report: the viewer (pages, zoom, print, save as PDF) that a preview
// window holds and that windows embed in their own panes. Pages are laid out as
// they are shown; the rest follow in the background until the page count is known.
#include "reports/ReportLayout.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace reports {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void display(std::shared_ptr<PagedReport> r, int page, double zoomPercent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double pxPerMm() const;
    std::shared_ptr<PagedReport> r_;
    std::unique_ptr<PagePainter> painter_;
    int page_ = 0;
    double zoom_ = 100;
};

// Controls: CmdFirst, CmdPrev, CmdNext, CmdLast, LblPage ("Page 1 of 3"),
// CmbZoom ("Page width", "50%" .. "200%"), CmdPrint, CmdExportPdf.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;
    void setReport(std::shared_ptr<PagedReport> r);
    std::shared_ptr<PagedReport> report() const { return r_; }
    int page() const { return page_; } // 0-based
    // The number of pages; -1 while they are still being laid out.
    int pageCount() const { return r_ ? r_->pageCount() : 0; }
    void setPage(int page);
    // Percent of the paper's size; kFitWidth fits the page's width into the window.
    static constexpr int kFitWidth = 0;
    int zoom() const { return zoom_; }
    double effectiveZoom() const;
    void setZoom(int percent);

    // What the print and save buttons do (set by the report service).
    std::function<void(ReportViewer&)> onPrint;
    std::function<void(ReportViewer&)> onSavePdf;
    // A progress bar for laying out many pages at once (the last page); false from it cancels.
    std::function<ProgressFn()> makeProgress;

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void layOutInBackground();
    std::shared_ptr<PagedReport> r_;
    int page_ = 0;
    int zoom_ = 100;
    bool zoomChosen_ = false; // the start zoom is decided once the window has its size
    QPushButton *first_, *prev_, *next_, *last_, *print_, *pdf_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QScrollArea* scroll_;
    PageView* view_;
    QTimer* background_;
};

// A preview window of its own; several may be open, each closes by itself (CmdClose,
// Escape). Opened while a modal window is up, it is modal itself, so that it can be
// used at once instead of waiting behind that window.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const QString& title);
    ReportViewer* viewer() const { return viewer_; }
    // Shows the window on the screen the program is on, within its free area.
    void open();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ReportViewer* viewer_;
};

} // namespace reports
