#pragma once
// The list of work efforts still open for the signed-in user's division. OK
// hands the chosen id to the window that asked, into its own TxtWorkEffortID:
//  - an asker implementing lookup::LookupAsker gets lookupAnswer() with the box
//    "TxtWorkEffortID" (request 0) and writes it itself;
//  - any other asker gets lookup::deliver(): its child line edit named
//    TxtWorkEffortID receives the text, so its change handling runs.
// The asker is the window given to setAsker(), or else the window beneath the
// list when it loads. Nothing is written into any other window.
#include "controls/PickGrid.h"
#include "core/AppContext.h"
#include "platform/Form.h"

#include <QPointer>

class QStringListModel;
namespace controls {
class ButtonEx;
}

namespace production {

class FrmProdutionList : public platform::Form {
    Q_OBJECT
public:
    explicit FrmProdutionList(core::AppContext& ctx);

    void setAsker(QWidget* asker) { asker_ = asker; }
    // Opens the list modally for `asker`; returns when it has closed.
    static void ask(core::AppContext& ctx, QWidget& asker);

    QStringList ids() const;
    QString chosen() const { return chosen_; }

protected:
    void onLoad() override;

private:
    void ok();

    core::AppContext& ctx_;
    QPointer<QWidget> asker_;
    QString chosen_;
    QStringListModel* model_ = nullptr;
    controls::PickGrid* DataGrid1 = nullptr;
    controls::ButtonEx* CmdOK = nullptr;
};

} // namespace production
