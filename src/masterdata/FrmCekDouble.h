#pragma once
// "Cek Master Double data": writes the product codes containing "#" that are
// stored more than once into the duplicate list file.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
namespace controls {
class XP_ProgressBar;
}

namespace masterdata {

class FrmCekDouble : public platform::Form {
    Q_OBJECT
public:
    explicit FrmCekDouble(core::AppContext& ctx);
    static inline const QString kFinish = QStringLiteral("Finish !!!");

protected:
    void onLoad() override;

private:
    void run();
    core::AppContext& ctx_;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    controls::XP_ProgressBar* mdpBar1 = nullptr;
};

} // namespace masterdata
