/*
 * Declares a MasterForm window that overrides the base's load, key, record-command and move
 * handlers and adds a stock-edit path of its own beside them. StatusRecord holds the record mode
 * and stockEdit_ is a separate flag, so the two have to be kept consistent with each other.
 */
#pragma once
// "Form Master Product Dozirire": the thread products as the second stock site
// keeps them, with its own stock (StokSmg) set by hand through Edit Stock,
// which the product's stock lock (PassKey) refuses.
#include "masterdata/ProductRules.h"
#include "masterform/MasterForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace masterdata {

class FrmSProduct_smr : public masterform::MasterForm {
    Q_OBJECT
    Q_PROPERTY(int StatusRecord MEMBER StatusRecord)
public:
    explicit FrmSProduct_smr(core::AppContext& ctx);
    // 0 means neither mode. The MEMBER property above also exposes it by name through property()
    // and setProperty(), so a rename would break such callers without a compile error.
    int StatusRecord = 0; // 1 adding, 2 editing

    // The literals are joined with nothing between them, so the blank that ends "pada " is needed
    // to keep the words apart.
    static inline const QString kLocked =
        QStringLiteral("MAAF..., untuk keamanan data maka editing stock benang hanya dapat dilakukan pada "
                       "tanggal 25 atau pada "
                       "saat hitung stock setiap bulannya. Untuk lebih jelasnya silahkan hubungi IT Internal "
                       "PT.Mirta Indonesia");
    static inline const QString kLockedTitle = QStringLiteral("WARNING PROTECTION DATA..!!");
    static inline const QString kNoWarna = QStringLiteral("Warna Harus Diisi");
    static inline const QString kNoColour = QStringLiteral("-= Warna =-");
    static inline const QString kIdLength = QStringLiteral("Product ID must be 8 character");

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent* e) override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdDelete() override;
    void cmdFind() override;
    void cmdFirst() override;
    void cmdPrevious() override;
    void cmdNext() override;
    void cmdLast() override;
    bool showMeanwhile(const masterform::SaveOutcome& r) override;

private:
    void opening();
    void applyLevel();
    // Takes the same four moves that threadProductMove turns into one-row queries.
    void navigate(ProductMove move);
    void TextEnable(bool flag);
    void Navig(bool flag);
    void holdMoves(bool hold);
    void editStock();
    void leaveStockEdit();
    bool saveStock();
    void showLock();
    int level() const;

    // The widget pointers start null, so code that can run before they are set must test them.
    QLineEdit* TxtProdID = nullptr;
    QLineEdit* TxtQuantity = nullptr;
    QComboBox* CmbWarna = nullptr;
    QLabel* LStatus = nullptr;
    QGroupBox* FraStock = nullptr;
    bool stockEdit_ = false;
};

} // namespace masterdata
