#pragma once
#include "controls/PickGrid.h"
#include "core/AppContext.h"
#include "lookup/RequestCodes.h"
#include "platform/Form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
namespace controls {
class ButtonEx;
}

namespace lookup {

class LookupModel;

// The shared pick list. The asker sets StrTabel, StrField and FormRequest (as
// properties of the window, or through lookup::ask) before it loads.
class FrmBrowse : public platform::Form {
    Q_OBJECT
public:
    explicit FrmBrowse(core::AppContext& ctx);

    // The window that receives the answer; without one, the window beneath the dialog.
    void setAsker(QWidget* asker) { asker_ = asker; }
    // The lines read into the list so far, and the line the user chose ("" when none).
    QStringList lines() const;
    QString chosenLine() const;

protected:
    void onLoad() override;
    bool onUnload() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void fill(Filter filter, const QString& text);
    void fitColumns();
    void ok();
    void cancel();

    core::AppContext& ctx_;
    QPointer<QWidget> asker_;
    QString table_;
    QString fields_;
    int request_ = 0;
    QStringList tableColumns_;
    // The code column's own width, measured once a fill; -1 until then.
    int codeWidth_ = -1;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    controls::PickGrid* List1 = nullptr;
    LookupModel* model_ = nullptr;
    QLabel* Label3 = nullptr;
    controls::ButtonEx* CmdOK = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;
};

} // namespace lookup
