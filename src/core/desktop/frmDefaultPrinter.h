#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace desktop {

// "Default Printer Selection": makes one of the installed printers the user's
// default printer. The check mark marks the default.
class frmDefaultPrinter : public platform::Form {
    Q_OBJECT
public:
    explicit frmDefaultPrinter(core::AppContext& ctx);
    // The entry the user set last (also written to FrmInvLaporan's LblPrinter).
    const QString& chosenEntry() const { return chosen_; }

protected:
    void onLoad() override;
    bool onUnload() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void setDefault(const QString& entry);
    void markDefault(const QString& entry);
    void setSelected();
    void doubleClicked();
    void updateSet();
    void sortBy(int column);
    QTreeWidgetItem* selectedItem() const;

    core::AppContext& ctx_;
    QString defaultAtOpening_;
    QString chosen_;
    bool marking_ = false;
    int sortColumn_ = 0; // the list starts sorted ascending by its one column
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QTreeWidget* lvwPrinter = nullptr;
    QPushButton* cmdSet = nullptr;
    QCheckBox* chkConfirm = nullptr;
    QCheckBox* chkRestore = nullptr;
};

} // namespace desktop
