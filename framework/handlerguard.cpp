#include "handlerguard.h"

#include "dialogs.h"
#include "errors.h"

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
        if (!installedHandler()) {
            showError(errorText(error));
            return;
        }
        // A failure of the handler itself is not reported by yet another dialog.
        try {
            installedHandler()(error);
        } catch (...) {
        }
    }
}
