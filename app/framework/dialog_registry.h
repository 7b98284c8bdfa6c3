// The dialogs a library brings: each library of dialogs lists its own once, with the template
// to register, the help topic its Help button opens and how to run it. Start-up registers
// every list; the help walk and the screenshot programs read the same lists.
#pragma once

#include <span>

#include "dialog_base.h"
#include "win/windows.h"

struct DialogEntry {
    WORD templateId;
    DWORD helpContext;  // the topic of its Help button (for a dialog with modes: its first mode's), 0 for none
    void (*registerTemplate)(HINSTANCE instance);
    int (*run)(HWND owner);  // a fresh object run modally over `owner`, its end value
};

// Runs a fresh object of class D over `owner` and returns its end value; the object lives
// only for its run.
template <class D>
int runDialog(HWND owner) {
    D dialog;
    return runModal(owner, &dialog);
}

template <class D>
constexpr DialogEntry dialogEntry(WORD templateId, DWORD helpContext, void (*registerTemplate)(HINSTANCE)) {
    return {templateId, helpContext, registerTemplate, &runDialog<D>};
}

inline void registerDialogs(HINSTANCE instance, std::span<const DialogEntry> dialogs) {
    for (const DialogEntry& entry : dialogs) entry.registerTemplate(instance);
}
