/*
 * Declares a record window on top of masterform::MasterForm: the base drives the buttons, and the
 * overrides here put this window's own rules around them. Three members are also Qt properties, so
 * other windows can set them by name without including this header. StatusRecord says which kind
 * of edit is open, while the private flags keep state between one command and the next.
 */
#pragma once
// "Form Master Product": the thread products, one at a time, and the
// warehouse's hand correction of a product's stock.
#include "masterdata/ProductRules.h"
#include "masterform/MasterForm.h"
#include "platform/Clock.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace masterdata {

class FrmSProduct : public masterform::MasterForm {
    Q_OBJECT
    Q_PROPERTY(bool ShippStock MEMBER ShippStock)
    Q_PROPERTY(QString ShippProductID MEMBER ShippProductID)
    Q_PROPERTY(int StatusRecord MEMBER StatusRecord)
public:
    explicit FrmSProduct(core::AppContext& ctx);
    ~FrmSProduct() override;

    bool ShippStock = false;
    QString ShippProductID;
    int StatusRecord = 0; // 1 adding, 2 editing

    // Inline statics give the whole program one copy of each text, though the header is included
    // in several places.
    static inline const QString kNoColour = QStringLiteral("You must fill COLOR");
    static inline const QString kIdLength = QStringLiteral("Product ID must be 8 character");
    static inline const QString kDeletePrompt = QStringLiteral("Are you sure you want to Delete this Record");
    static inline const QString kStatusHint = QStringLiteral("0[Local] , 1[Export], 2[Import]");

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
    void navigate(ProductMove move);
    void TextEnable(bool flag);
    void Navig(bool flag);
    void editStock();
    void leaveStockEdit();
    void setIdBoxEnabled(bool on);
    void listFeatures();
    bool saveNewChecks(QString& kodeVur);
    int level() const;

    QLineEdit* TxtProdID = nullptr;
    QLineEdit* TxtQuantity = nullptr;
    QLineEdit* Txt_DateTime = nullptr;
    QLabel* LStatus = nullptr;
    QWidget* FraStock = nullptr;
    bool stockEdit_ = false;
    bool f5FromAdd_ = false;
    // Owned by the window, so the timer is destroyed together with it.
    std::unique_ptr<platform::Timer> Timer1;
};

} // namespace masterdata
