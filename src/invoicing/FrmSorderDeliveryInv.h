#pragma once
// "Order Delivery": a D.O of invoicing's own series for one customer PO. It
// records what went out so the D.O can be invoiced, and moves no stock.
//
// The lines a user takes out (F6) and the quantities typed (F5) belong to this
// window only; Save posts exactly the lines the grid lists.
#include "core/AppContext.h"
#include "delivery/DeliveryPostings.h"
#include "invoicing/SDeliveryOrders.h"
#include "lookup/Lookup.h"
#include "platform/Form.h"

#include <QHash>

class QAbstractButton;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace sales {
class ResultModel;
}

namespace invoicing {

class FrmSorderDeliveryInv : public platform::Form, public lookup::LookupAsker {
    Q_OBJECT
    Q_PROPERTY(bool BrowsePO MEMBER browsePO_)
public:
    explicit FrmSorderDeliveryInv(core::AppContext& ctx);

    void lookupAnswer(const lookup::LookupAnswer& a) override;
    const std::vector<SOpenLine>& shownLines() const { return lines_; }

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void listPo(const QString& po, bool withStockOnly);
    void showLines();
    void clearList();
    void editQuantity();
    void removeLine();
    void save();
    void showAsStored(bool numberTaken);
    void selectNumber();
    int currentRow() const;
    double toDeliver(const SOpenLine& l) const { return edited_.value(l.seqId, l.open()); }

    core::AppContext& ctx_;
    bool browsePO_ = false;
    QString loadedPo_;
    QString proposed_; // the number the window last proposed
    bool stockOnly_ = false;
    QString kdCust_;
    std::vector<SOpenLine> lines_;
    QSet<qint64> hidden_;
    QHash<qint64, double> edited_;

    QLineEdit* TxtNomor = nullptr;
    QLineEdit* TxtDelivery = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QLabel* LblNama = nullptr;
    QLabel* LblKota = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
};

} // namespace invoicing
