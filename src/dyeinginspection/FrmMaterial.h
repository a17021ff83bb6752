#pragma once
// The material window of the dyeing division, in the mode its opener gives it
// through its caption: "Pengambilan Material" requests the dyes and chemicals
// of a dyeing stage work effort (after the access dialog), "Dyeing Process"
// records its next dyeing process. Save acts only on the id the last look-up
// admitted.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dyeing {

class FrmMaterial : public platform::Form {
    Q_OBJECT
public:
    explicit FrmMaterial(core::AppContext& ctx);

    enum class Mode { None, Request, Process };
    Mode mode() const;
    const QString& admittedId() const { return admitted_; }

protected:
    void onLoad() override;

private:
    void lookUp();
    bool tampil(const QString& id);
    void clearDisplay();
    void bersih();
    void simpan();

    core::AppContext& ctx_;
    QString admitted_;
    int shownProcess_ = 0;

    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLineEdit* TxtWorkEffortID = nullptr;
    QLineEdit* TxtJenis = nullptr;
    QLineEdit* TxtColor = nullptr;
    QLineEdit* TxtMesin = nullptr;
    QLineEdit* TxtQty = nullptr;
    QLineEdit* TxtMaterial = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdKeluar = nullptr;
};

} // namespace dyeing
