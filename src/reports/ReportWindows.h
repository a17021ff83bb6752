#pragma once
// The small report windows: each asks for a selection and prints through the
// report service; none writes to the database.
#include "core/AppContext.h"
#include "platform/Form.h"

#include <QDate>
#include <optional>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace reports {

// Selection formulas of the small report windows. Typed text goes in through
// report::FormulaText, so whatever it holds stays one value.
namespace formulas {
QString traceWorkEfforts(const QString& from, const QString& to);
QString tracePo(const QString& po);
QString traceDates(const QDate& from, const QDate& to, const QString& count);
// Product id, else count, else colour: the first non-empty box; empty when all are.
QString traceProduct(const QString& product, const QString& count, const QString& colour);
// The late selection of a division's outstanding monitor, empty for no such caption.
QString outstandingLate(const QString& caption, const QDate& today);
} // namespace formulas

// One report a window prints: the template in the report folder, its formula
// and the control it goes through.
struct WindowPrint {
    QString templateName;
    QString formula;
    QString control;
};
// The captions (modes) of the "WIP" window.
QStringList wipCaptions();
// Its "Print" of the sending report (Command1), or of the transaction report
// (Command2) for a count ("ALL": every count); nothing for another caption.
std::optional<WindowPrint> wipSending(const QString& caption, const QDate& from, const QDate& to);
std::optional<WindowPrint> wipTransactions(const QString& caption, const QDate& from, const QDate& to,
                                           const QString& count);
// The outstanding monitor's three reports for its caption, all or only the
// late work on `today`; none for another caption.
std::vector<WindowPrint> outstandingPrints(const QString& caption, bool late, const QDate& today);
// "Delivery Interval": the standard colours' report, or the special colours'.
WindowPrint deliveryInterval(bool special, const QDate& from, const QDate& to);
// "View" of the colour control for a count, outside the stock control.
WindowPrint dailyProductPrint(const QString& count);

// "Trace Work Effort": the trace report for a work-effort range, a PO, a
// completion-date range or a product, count or colour.
class FrmProductionActivTrace : public platform::Form {
    Q_OBJECT
public:
    explicit FrmProductionActivTrace(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void print(const QString& formula);
    core::AppContext& ctx_;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* TxtPo = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QComboBox* CmbConID = nullptr;
    QLineEdit* TxtProductFrom = nullptr;
    QLineEdit* TxtCount = nullptr;
    QLineEdit* TxtColor = nullptr;
};

// "WIP": the divisions' sending and transaction reports; the caption is the mode.
class FrmWIPOpt : public platform::Form {
    Q_OBJECT
public:
    explicit FrmWIPOpt(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void sending();
    void transactions();
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The outstanding-work monitors of one division, all or only the late work;
// the caption is the mode.
class Frm_OSDiv : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_OSDiv(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void print(bool late);
    core::AppContext& ctx_;
    QPushButton* Cmd_All = nullptr;
    QPushButton* Cmd_Terlambat = nullptr;
};

// "Delivery Interval": the average delivery interval, standard and special colours.
class Frm_Ratarata : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_Ratarata(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
};

} // namespace reports
