#pragma once
// "Request Number Col Matching": a request gets its colour number ahead of the matching.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lab {

class FrmColNumber : public platform::Form {
    Q_OBJECT
public:
    explicit FrmColNumber(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void lookUp(const QString& text);
    void clearLabels();
    void simpan();
    core::AppContext& ctx_;
    QLineEdit* TxtReqNo = nullptr;
    QLabel* LblCust = nullptr;
    QLabel* LblReqDate = nullptr;
    QLabel* LblJns = nullptr;
    QLabel* LblWarna = nullptr;
    QLabel* LblMatchCol = nullptr;
    QPushButton* CmdSimpan = nullptr;
    QString shownRequest_; // the request the labels show
};

} // namespace lab
