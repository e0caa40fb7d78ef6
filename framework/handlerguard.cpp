#include "handlerguard.h"

#include "dialogs.h"
#include "errors.h"

namespace {

ErrorHandler& installedHandler() {
    static ErrorHandler handler;
    return handler;
}

QString textOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

} // namespace

void setErrorHandler(ErrorHandler handler) { installedHandler() = std::move(handler); }

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Abort&) {
    } catch (const std::exception& error) {
        if (installedHandler())
            installedHandler()(error);
        else
            showError(textOf(error));
    }
}
