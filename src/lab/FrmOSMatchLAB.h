#pragma once
// "Form Outstanding Matching LAB": the laboratory's list of open requests or
// checks (OSType "Matching", "Fastness" or "OIL"); Process opens the chosen one.
#include "core/AppContext.h"
#include "lab/Outstanding.h"
#include "platform/Form.h"

class QLineEdit;
class QTreeWidget;

namespace lab {

class FrmOSMatchLAB : public platform::Form {
    Q_OBJECT
public:
    explicit FrmOSMatchLAB(core::AppContext& ctx);
    void OSMatch();
    void OSFastness();
    void OSOilCek();

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void fill(const QStringList& lines);
    void refresh();
    void search(SearchBy by, const QString& text);
    void process();
    core::AppContext& ctx_;
    OutstandingKind kind_ = OutstandingKind::None;
    // One line per open item, its values in columns that line up whatever
    // their lengths; each line keeps its whole text, which hands the id on.
    QTreeWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};

} // namespace lab
