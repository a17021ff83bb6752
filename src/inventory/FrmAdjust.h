#pragma once
// "Form ADJUSTMEN": the hand correction of one product's stock. For the
// warehouse it is the export reduction ("EXPORT"): the direction is fixed.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace inventory {

class FrmAdjust : public platform::Form {
    Q_OBJECT
public:
    explicit FrmAdjust(core::AppContext& ctx);

    static inline const QString kNoDirection = QStringLiteral("Combo cannot empty...!");
    static inline const QString kNoProduct = QStringLiteral("You must fill ProductID");
    static inline const QString kNotFound = QStringLiteral("Product ID not Found");
    static inline const QString kBadQuantity = QStringLiteral("Adjustment quantity must be a number above 0");
    static inline const QString kNotShown =
        QStringLiteral("The stock shown is not that of %1: type the whole ProductID and check its stock first.");

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void lookUp(const QString& id);
    void kosong();
    void cmdUpdate();
    core::AppContext& ctx_;
    QLineEdit *Txt_ProductID = nullptr, *Txt_Status = nullptr, *Txt_Grup = nullptr, *Txt_Jenis = nullptr,
              *Txt_Panjang = nullptr, *Txt_Color = nullptr, *Txt_Stok = nullptr, *Txt_adjust = nullptr;
    QTextEdit* Txt_Ket = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* LblAdjust = nullptr;
    QString shown_; // the product whose figures the boxes show
};

} // namespace inventory
