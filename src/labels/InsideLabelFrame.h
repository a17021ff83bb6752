#pragma once
// The inside-label entry frame and its four windows. The user types a
// production number; the frame finds the product, thread code and colour in
// the production and product databases, the thread's texts in the label
// database, builds the lot code, and saves one print job that a print-job
// window prints. The windows differ by market, product line and label stock.
//
// The boxes chain their steps through their change rules (a change of the
// production number looks the product up, a change of the code looks the
// thread up, a change of a date box rebuilds the lot), so the order of the
// assignments below is the order the steps run in.
#include "core/AppContext.h"
#include "labels/LabelDatabase.h"
#include "labels/LabelRules.h"
#include "platform/Form.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QWidget;

namespace labels {

class InsideLabelFrame : public platform::Form {
    Q_OBJECT
public:
    enum class Kind { Local, ExportColour, BlackWhite, Palma };
    InsideLabelFrame(core::AppContext& ctx, Kind kind);
    ~InsideLabelFrame() override;

    const QString& lotPrefix() const { return lotPrefix_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void productionLookup(const QString& text);
    void productChanged();
    void threadLookup();
    void dayChanged();
    void monthChanged();
    void yearAndLot();
    void colourChanged();
    void colourProcedure(); // Palma: Color_Change
    void palmaLotRule();
    Lot letterLot() const; // the lot of the local and export rules from the boxes as they stand
    void setLot(const Lot& lot);
    void setToday();
    void save();
    void clear();
    bool colourMode() const; // Palma: Txt_Color shown
    bool exportKind() const { return kind_ != Kind::Local; }
    void showStock(Stock s);
    void refused(const QString& text, QLineEdit* focus);

    core::AppContext& ctx_;
    Kind kind_;
    std::unique_ptr<LabelDatabase> labels_;
    std::optional<ThreadCode> thread_; // the DataBenang row of the code found last
    QString lotPrefix_;
    QString dayLetter_, monthLetter_; // the letters of the day and month boxes; empty where none
    bool lotComplete_ = false;

    QLineEdit* Txt_WorkEffortID = nullptr;
    QLineEdit* Txt_ProductID = nullptr;
    QLineEdit* Txt_Code = nullptr;
    QLineEdit* Txt_Color = nullptr;
    QLineEdit* Txt_Color1 = nullptr;
    QLineEdit* Txt_ColPalma = nullptr;
    QLineEdit* Txt_Tanggal = nullptr;
    QLineEdit* Txt_Bulan = nullptr;
    QLineEdit* Txt_Tahun = nullptr;
    QLineEdit* Txt_Tanggal1 = nullptr;
    QLineEdit* Txt_Bulan1 = nullptr;
    QLineEdit* Txt_Tahun1 = nullptr;
    QLineEdit* Txt_Qty = nullptr;
    QLineEdit* Txt_Code1 = nullptr;
    QLineEdit* Txt_Panjang = nullptr;
    QLineEdit* Txt_Lot = nullptr;
    QLineEdit* Txt_CodeLbl = nullptr;
    QLineEdit* Txt_Ket1 = nullptr;
    QLineEdit* Txt_Ket2 = nullptr;
    QLineEdit* Txt_Record = nullptr;
    QCheckBox* ChkLotLbl = nullptr;
    QLabel* Image4 = nullptr; // the Z mark
    QLabel* Img_Kuro = nullptr;
    QLabel* Img_Shiro = nullptr;
    QLabel* Img_RS = nullptr;
    QAbstractButton* Cmd_Simpan = nullptr;
    QAbstractButton* Cmd_Keluar = nullptr;
};

// "INSIDE LABEL LOKAL": home-market labels, printed by Frm_PrintingLabel2.
class Frm_InputLbl : public InsideLabelFrame {
    Q_OBJECT
public:
    explicit Frm_InputLbl(core::AppContext& ctx) : InsideLabelFrame(ctx, Kind::Local) {}
};

// "INSIDE LABEL EXPORT": coloured export labels.
class Frm_InputLbl_exp : public InsideLabelFrame {
    Q_OBJECT
public:
    explicit Frm_InputLbl_exp(core::AppContext& ctx) : InsideLabelFrame(ctx, Kind::ExportColour) {}
};

// Export labels on black, white and RS white stock; the menu presets Txt_Color.
class Frm_InputLbl_exp_WBRS : public InsideLabelFrame {
    Q_OBJECT
public:
    explicit Frm_InputLbl_exp_WBRS(core::AppContext& ctx) : InsideLabelFrame(ctx, Kind::BlackWhite) {}
};

// Export labels of Palma, 60N, LUXO and cotton thread, in colour (Txt_Color
// shown by the menu) or on black and white stock.
class Frm_InputLbl_exp_Palma_60N : public InsideLabelFrame {
    Q_OBJECT
public:
    explicit Frm_InputLbl_exp_Palma_60N(core::AppContext& ctx) : InsideLabelFrame(ctx, Kind::Palma) {}
};

// Opens the label database for a window; nothing (and the user told why) when it cannot be.
// For an entry window it also loads the newer master files of Inside_Label/ (naming
// a file with a fault) and removes the jobs a program that ended left behind.
enum class LabelWindow { Entry, PrintJob };
std::unique_ptr<LabelDatabase> openLabelDatabase(core::AppContext& ctx, LabelWindow window);

// What the label entry windows share.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
inline const QString kPerhatian = QStringLiteral("Perhatian");
QLineEdit* entryBox(QWidget* parent, const char* name, bool shown = true);
// Tab runs through the widgets in the order given.
void chainTabOrder(std::initializer_list<QWidget*> widgets);
// The letters of a day and of a month in a lot; empty where the label database has none.
QString dayLetterOf(LabelDatabase& labels, const QString& day);
QString monthLetterOf(LabelDatabase& labels, const QString& month);
// Today as two-digit day, month and year.
void showDate(const QDate& d, QLineEdit* day, QLineEdit* month, QLineEdit* year);
// The record number the next job of `table` shows: the pending jobs plus one.
QString nextRecord(LabelDatabase& labels, JobTable table);

} // namespace labels
