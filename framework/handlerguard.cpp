#include "handlerguard.h"

#include "dialogs.h"
#include "errors.h"

#include <QtGlobal>

namespace {

ErrorHandler& installedHandler() {
    static ErrorHandler handler;
    return handler;
}

} // namespace

void setErrorHandler(ErrorHandler handler) {
    installedHandler() = std::move(handler);
}

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Abort&) {
    } catch (const std::exception& error) {
        // A failure of the handler itself is not reported by yet another dialog.
        try {
            if (installedHandler())
                installedHandler()(error);
            else
                showError(errorText(error));
        } catch (...) {
            qWarning("%s", qPrintable(errorText(error)));
        }
    }
}
