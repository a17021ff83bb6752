#pragma once
// "Variance": the reject recorder. A stage window (or the inventory update
// window) writes the product worked on into TxtInvID, optionally the quantity
// into TxtQuantity and the work effort into WEID, and shows it modally. OK
// records one reject: a new reject product and its variance row, together.
// The opener learns whether it recorded from `recorded` (and `RejectID`), or
// from the signal rejectRecorded.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace inventory {

class FrmSInvItemVar : public platform::Form {
    Q_OBJECT
    Q_PROPERTY(QString WEID MEMBER WEID)
    Q_PROPERTY(bool recorded READ recorded)
    Q_PROPERTY(QString RejectID READ rejectId)
public:
    explicit FrmSInvItemVar(core::AppContext& ctx);

    QString WEID; // the stage work effort, stored as FromWE
    bool recorded() const { return !rejectId_.isEmpty(); }
    const QString& rejectId() const { return rejectId_; }

    static inline const QString kNoSeries = QStringLiteral(
        "Rejects are recorded by the dyeing, winding, inspection and warehouse divisions only");
    static inline const QString kNoReason = QStringLiteral("Choose the reason of the reject");
    static inline const QString kBadQuantity = QStringLiteral("Quantity must be a number above 0");

signals:
    void rejectRecorded(const QString& rejectId);

protected:
    void onLoad() override;

private:
    void cmdOK();
    core::AppContext& ctx_;
    QLineEdit* TxtInvID = nullptr;
    QDateTimeEdit* TxtPhyInvDate = nullptr;
    QComboBox* CboReason = nullptr;
    QLineEdit* TxtQuantity = nullptr;
    QLineEdit* TxtComment = nullptr;
    QString rejectId_;
};

// What an opener gets back.
struct RejectRecording {
    bool recorded = false;
    QString rejectId;
};
// Opens the recorder for a product, with the quantity and work effort where the
// caller has them, and waits until it closes.
RejectRecording openRejectRecorder(core::AppContext& ctx, const QString& productId,
                                   const QString& quantity = {}, const QString& weid = {});

} // namespace inventory
