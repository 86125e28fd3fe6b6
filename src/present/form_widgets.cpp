/*
 * Picks the drawing record for a call: caller_form reads the form from the call's flags, and
 * form_widgets returns the constant record of that form.
 */
#include "present/form_widgets.h"

#include "door/call/call_info.h"

const FormWidgets kRipWidgets{kRipMapWidgets, kRipPanelWidgets, kRipMenuWidgets};
const FormWidgets kAnsiWidgets{kAnsiMapWidgets, kAnsiPanelWidgets, kAnsiMenuWidgets};
const FormWidgets kPlainWidgets{kPlainMapWidgets, kPlainPanelWidgets, kPlainMenuWidgets};

CallerForm caller_form(const CallInfo& call) {
    // RIP is tested first, so a call with both flags set is drawn in RIP, not in ANSI.
    if (call.rip_mode) return CallerForm::kRip;
    if (call.ansi_mode) return CallerForm::kAnsi;
    return CallerForm::kPlain;
}

const FormWidgets& form_widgets(CallerForm form) {
    switch (form) {
        case CallerForm::kRip:
            return kRipWidgets;
        case CallerForm::kAnsi:
            return kAnsiWidgets;
        case CallerForm::kPlain:
            break;
    }
    return kPlainWidgets;
}

const FormWidgets& form_widgets(const CallInfo& call) {
    return form_widgets(caller_form(call));
}
