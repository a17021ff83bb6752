#pragma once
#include "core/AppContext.h"
#include "lookup/RequestCodes.h"
#include "platform/Form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
namespace controls {
class ButtonEx;
}

namespace lookup {

// The shared pick list. The asker sets StrTabel, StrField and FormRequest (as
// properties of the window, or through lookup::ask) before it loads.
class FrmBrowse : public platform::Form {
    Q_OBJECT
public:
    explicit FrmBrowse(core::AppContext& ctx);

    // The window that receives the answer; without one, the window beneath the dialog.
    void setAsker(QWidget* asker) { asker_ = asker; }
    QStringList lines() const;

protected:
    void onLoad() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fill(Filter filter, const QString& text);
    void ok();

    core::AppContext& ctx_;
    QPointer<QWidget> asker_;
    QString table_;
    QString fields_;
    int request_ = 0;
    QStringList tableColumns_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label3 = nullptr;
    controls::ButtonEx* CmdOK = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;
};

} // namespace lookup
