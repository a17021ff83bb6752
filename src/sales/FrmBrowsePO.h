#pragma once
// The customer-PO picker. The asker sets FormRequest (a property) and shows it
// modally; OK hands the chosen PO to the window that asked (request 4: to the
// order window, which it opens first). See docs/SALES.md for the codes.
#include "controls/PickGrid.h"
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/OrderQueries.h"

#include <QList>
#include <QPointer>
#include <array>

class QDateTimeEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
namespace controls {
class ButtonEx;
}

namespace sales {

class ResultModel;

// What one request code hands over: the boxes written in order, the flag set
// to True first.
struct PoHandOver {
    int request = 0;
    QString window; // the receiver when it is not the asker ("FrmSOrderItem" for 4)
    QString flag;   // "BrowsePO" or empty
    QStringList boxes;
    bool exportList = false;
};
// nullptr for a code that hands nothing over.
const PoHandOver* poHandOver(int request);

// The search rows of the PO lists: "PO NUMBER" and the PO box with the date
// controls beside it, then the customer's caption and the company box below.
void searchRows(QGridLayout& g, QWidget* window, const std::array<QLineEdit*, 2>& boxes,
                const QList<QWidget*>& byDate, const QString& customerCaption = QStringLiteral("Customer"));

class FrmBrowsePO : public platform::Form {
    Q_OBJECT
public:
    explicit FrmBrowsePO(core::AppContext& ctx);
    // The window that receives the choice; without one, the window beneath the picker.
    void setAsker(QWidget* asker) { asker_ = asker; }

protected:
    void onLoad() override;

private:
    void show(PoList list, const QString& text = {});
    void pick(int row);
    void ok();

    core::AppContext& ctx_;
    QPointer<QWidget> asker_;
    ResultModel* model_ = nullptr;
    QString po_;
    QString customer_;
    QString company_;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QPushButton* Command1 = nullptr;
    controls::PickGrid* DataGrid1 = nullptr;
    controls::ButtonEx* CmdOk = nullptr;
};

} // namespace sales
