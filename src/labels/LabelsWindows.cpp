/*
 * Enters the label windows in the application context, each under a text equal to its class name.
 */
#include "core/AppContext.h"
#include "labels/Frm_InputLblCase.h"
#include "labels/InsideLabelFrame.h"
#include "labels/Inside_Label_Option.h"
#include "labels/PrintingLabel.h"

void registerWindows_labels(core::AppContext& ctx) {
    using namespace labels;
    core::registerWindow<Inside_Label_Option>(ctx, QStringLiteral("Inside_Label_Option"));
    core::registerWindow<Frm_InputLbl>(ctx, QStringLiteral("Frm_InputLbl"));
    core::registerWindow<Frm_InputLbl_exp>(ctx, QStringLiteral("Frm_InputLbl_exp"));
    core::registerWindow<Frm_InputLbl_exp_WBRS>(ctx, QStringLiteral("Frm_InputLbl_exp_WBRS"));
    core::registerWindow<Frm_InputLbl_exp_Palma_60N>(ctx, QStringLiteral("Frm_InputLbl_exp_Palma_60N"));
    core::registerWindow<Frm_InputLblCase>(ctx, QStringLiteral("Frm_InputLblCase"));
    // This name and the next three are also what printWindowName in LabelRules.cpp returns for
    // General, White, RsWhite and Black. A name changed in one place has to be changed in the
    // other, or the name worked out from a colour's stock no longer matches a registered window.
    core::registerWindow<Frm_PrintingLabel2>(ctx, QStringLiteral("Frm_PrintingLabel2"));
    core::registerWindow<Frm_PrintingLabel_W>(ctx, QStringLiteral("Frm_PrintingLabel_W"));
    core::registerWindow<Frm_PrintingLabel_R>(ctx, QStringLiteral("Frm_PrintingLabel_R"));
    core::registerWindow<Frm_PrintingLabel_B>(ctx, QStringLiteral("Frm_PrintingLabel_B"));
    core::registerWindow<Frm_PrintingLabel_Case>(ctx, QStringLiteral("Frm_PrintingLabel_Case"));
}
