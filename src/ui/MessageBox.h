#pragma once

#include "ui/ErrorText.h"

#include <QString>

#include <exception>
#include <utility>

inline constexpr auto MessageCaption = "Jolvex";

enum class MessageKind {
    Plain,    // an OK button and no icon
    Error,    // an OK button and the error icon
    Question, // Yes and No buttons and the question icon
};

enum class MessageAnswer { Ok, Yes, No };

// Every message the user sees goes through here: a modal box above the program's topmost
// windows. Like every modal window it runs a nested event loop: see docs/ARCHITECTURE.md.
MessageAnswer showMessageBox(const QString& text, MessageKind kind,
                             const QString& caption = QString::fromUtf8(MessageCaption));

// Whether one of the program's modal windows (a message box, a dialog) is open. While one is,
// the popups take no pointer input and no press counts as outside the program's windows.
bool modalWindowsOpen();

// The report for an error that an event handler did not expect: shows it and lets the
// program run on.
void showErrorReport(const QString& message);

// The same, once the event handler running now has returned: for views, which must not run
// a nested event loop from their handlers, and for whatever a drag or a drop found.
void reportErrorLater(const QString& message);

// Runs `handler`; an exception that leaves it is given to `report` as the sentence the user
// reads, instead of crossing the event loop. Returns false when it was.
template <typename Handler, typename Report>
bool runReportingErrorsTo(Handler&& handler, Report&& report) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        report(errorText(error));
    } catch (...) {
        report(unknownErrorText());
    }
    return false;
}

// Reports at once (showErrorReport).
template <typename Handler> bool runReportingErrors(Handler&& handler) {
    return runReportingErrorsTo(std::forward<Handler>(handler), showErrorReport);
}

// For views: the report comes once the event handler has returned (reportErrorLater), so the
// view goes on at once with what it has.
template <typename Handler> bool runReportingErrorsLater(Handler&& handler) {
    return runReportingErrorsTo(std::forward<Handler>(handler), reportErrorLater);
}
