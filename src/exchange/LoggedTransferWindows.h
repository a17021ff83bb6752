#pragma once
// The six logged-transfer windows and the accounting checklist that runs four
// of them in turn. An accounting step runs by itself two seconds after it
// opens (or at once on its button), tells the checklist how it ended and
// closes; the product and WIP windows run on their button and stay open.
#include "core/AppContext.h"
#include "exchange/LoggedTransfers.h"
#include "platform/Form.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace exchange {

class LoggedTransferWindow : public platform::Form {
    Q_OBJECT
public:
    LoggedTransferWindow(core::AppContext& ctx, LoggedTransfer kind);
    ~LoggedTransferWindow() override;

protected:
    void onLoad() override;
    bool onUnload() override;

private:
    bool isAccountingStep() const;
    void run();
    void tick();
    void report(int outcome);

    core::AppContext& ctx_;
    const LoggedTransferDef& def_;
    std::unique_ptr<platform::Timer> Timer1;
    bool reported_ = false;
    bool running_ = false;
    QPushButton* Command1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
};

class FrmInvTransfer : public LoggedTransferWindow {
    Q_OBJECT
public:
    explicit FrmInvTransfer(core::AppContext& ctx) : LoggedTransferWindow(ctx, LoggedTransfer::Invoices) {}
};
class FrmDeliveraTrans : public LoggedTransferWindow {
    Q_OBJECT
public:
    explicit FrmDeliveraTrans(core::AppContext& ctx)
        : LoggedTransferWindow(ctx, LoggedTransfer::DeliveryOrders) {}
};
class FrmInvCustTrans : public LoggedTransferWindow {
    Q_OBJECT
public:
    explicit FrmInvCustTrans(core::AppContext& ctx) : LoggedTransferWindow(ctx, LoggedTransfer::Customers) {}
};
class FrmInvGrupTrans : public LoggedTransferWindow {
    Q_OBJECT
public:
    explicit FrmInvGrupTrans(core::AppContext& ctx) : LoggedTransferWindow(ctx, LoggedTransfer::Groups) {}
};
class FrmProductTransfer : public LoggedTransferWindow {
    Q_OBJECT
public:
    explicit FrmProductTransfer(core::AppContext& ctx)
        : LoggedTransferWindow(ctx, LoggedTransfer::Products) {}
};
class FrmWWIPTransfer : public LoggedTransferWindow {
    Q_OBJECT
public:
    explicit FrmWWIPTransfer(core::AppContext& ctx) : LoggedTransferWindow(ctx, LoggedTransfer::Wip) {}
};

// The accounting checklist: invoices, D.O, customers, groups, each opened when
// the one before has ticked its box. A step that fails or is closed before it
// ran stops the chain; the user closes the checklist and nothing further runs.
class Frm_TransAcc : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_TransAcc(core::AppContext& ctx);
    enum Outcome { Done = 0, Failed = 1, Cancelled = 2 };
    // Called by the step windows as they end.
    void stepEnded(LoggedTransfer kind, Outcome outcome);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    core::AppContext& ctx_;
    bool stopped_ = false;
    QCheckBox* Check[4] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLabel* LblStatus = nullptr;
};

} // namespace exchange
