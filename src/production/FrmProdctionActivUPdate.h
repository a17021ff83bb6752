#pragma once
// The stage report window: a division (dyeing, winding, inspection, warehouse)
// brings a stage work effort in, the stage gate admits it and fills the
// window, the user enters what the stage produced, and Update saves the report
// and hands the work effort to the next stage (or, at the warehouse, books it
// into stock). With "Return" chosen, Update returns the whole work effort.
//
// The window keeps the id the gate admitted; Update acts on that id only, and
// every refusal empties the window and disables Update.
#include "core/AppContext.h"
#include "lookup/Lookup.h"
#include "planning/WorkEfforts.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "production/StageBoxes.h"
#include "production/StageRules.h"

#include <memory>

class QComboBox;
class QLabel;

namespace production {

class FrmProdctionActivUPdate : public platform::Form, public lookup::LookupAsker, protected StageBoxes {
    Q_OBJECT
public:
    explicit FrmProdctionActivUPdate(core::AppContext& ctx);
    ~FrmProdctionActivUPdate() override;

    // The id the gate admitted ("" when none).
    const QString& admittedId() const { return admitted_; }

    void lookupAnswer(const lookup::LookupAnswer& answer) override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void tick();
    void stageGate();
    void fillText(const StageView& s);
    void partyLookUp();
    void productLookUp();
    void producedConesTyped();
    void producedCheesesTyped();
    void kodeCombo();
    void createRecno();
    void bersih();
    void refuse(const Refusal& r);
    void forget();
    void update();
    bool saveReport();
    bool saveReturn();
    std::optional<StageReportInput> reportInput();
    int level() const;

    core::AppContext& ctx_;
    std::unique_ptr<platform::Timer> timer_;
    QString admitted_;
    int reportsSeen_ = 0;
    bool inGate_ = false;
    bool partyFound_ = false;
    QString nextTermsMemo_;
    planning::ConeWeights weights_; // of the product last found
    qint64 shownReceipt_ = 0;

    QLineEdit* TxtQuanProd = nullptr;
    QLineEdit* TxtQuanProdCH = nullptr;
    QLineEdit* TxtQuanAcceptCones = nullptr;
    QLineEdit* TxtQuanAcceptCH = nullptr;
    QComboBox* Cmb_BClass = nullptr;
    QLineEdit* Txt_Rewind = nullptr;
    QComboBox* Cmb_Rewind = nullptr;
    QLineEdit* Txt_Waste = nullptr;
    QComboBox* Cmb_Waste = nullptr;
    QLineEdit* Txt_Jam = nullptr;
    QPushButton* CmdBrowseInvAss = nullptr;
    QPlainTextEdit* TxtSpecTerms = nullptr;
    // Hidden: they carry values between the fill, the gate and the save.
    QLineEdit* TxtQuanReject = nullptr;
    QLineEdit* TxtQuanRejectCH = nullptr;
    QLineEdit* TxtFixedAsset = nullptr;
    QLineEdit* TxtType = nullptr;
    QLineEdit* TxtInvProd = nullptr;
    QLabel* LabelRec = nullptr;
    QLineEdit* Txt_Rec = nullptr;
    QLineEdit* Txt_Lbl = nullptr;
    QLineEdit* Txt_NMOP = nullptr;
};

} // namespace production
