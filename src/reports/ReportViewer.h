#pragma once
// Showing a laid-out report: the viewer (pages, zoom, print, save as PDF) that a
// preview window holds and that windows embed in their own panes.
#include "reports/ReportLayout.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace reports {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void display(std::shared_ptr<const RenderedReport> r, int page, int zoomPercent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double pxPerMm() const;
    std::shared_ptr<const RenderedReport> r_;
    std::unique_ptr<PagePainter> painter_;
    int page_ = 0;
    int zoom_ = 100;
};

// Controls: CmdFirst, CmdPrev, CmdNext, CmdLast, LblPage ("Page 1 of 3"),
// CmbZoom ("50%" .. "200%"), CmdPrint, CmdExportPdf.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    void setReport(std::shared_ptr<const RenderedReport> r);
    std::shared_ptr<const RenderedReport> report() const { return r_; }
    int page() const { return page_; } // 0-based
    int pageCount() const { return r_ ? r_->pageCount() : 0; }
    void setPage(int page);
    int zoom() const { return zoom_; }
    void setZoom(int percent);

    // What the print and save buttons do (set by the report service).
    std::function<void(ReportViewer&)> onPrint;
    std::function<void(ReportViewer&)> onSavePdf;

private:
    void refresh();
    std::shared_ptr<const RenderedReport> r_;
    int page_ = 0;
    int zoom_ = 100;
    QPushButton *first_, *prev_, *next_, *last_, *print_, *pdf_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QScrollArea* scroll_;
    PageView* view_;
};

// A preview window of its own; several may be open, each closes by itself.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const QString& title);
    ReportViewer* viewer() const { return viewer_; }

private:
    ReportViewer* viewer_;
};

} // namespace reports
