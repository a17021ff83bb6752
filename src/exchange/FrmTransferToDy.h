#pragma once
// The transfer window: StatusTrans "DyeingTra" sends the waiting dyeing lots to
// the dyeing-machine system's file and starts its converter; "InvTra" writes
// the invoice file for the accounting package. Any other mode does nothing.
#include "core/AppContext.h"
#include "exchange/DyeingLots.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
namespace controls {
class XP_ProgressBar;
}

namespace exchange {

// Where the lot file goes and the converter lies, beside the program.
inline const QString kDyeingLotExportFile = QStringLiteral("TransLOTDY_LAN/DT/OKA.TRA");
inline const QString kDyeingLotConverter = QStringLiteral("TransLOTDY_LAN/KOUTRA.bas");
inline const QString kInvoiceCsvFile = QStringLiteral("CSV/invoice.csv");

class FrmTransferToDy : public platform::Form {
    Q_OBJECT
    Q_PROPERTY(QString StatusTrans MEMBER StatusTrans)
public:
    explicit FrmTransferToDy(core::AppContext& ctx);
    QString StatusTrans;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void dyTra();
    int loadInv();
    void invTra();

    core::AppContext& ctx_;
    std::vector<LotToExport> lots_;
    QPushButton* CmdTrans = nullptr;
    QLabel* Label1 = nullptr;
    controls::XP_ProgressBar* XP_ProgressBar1 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
};

} // namespace exchange
