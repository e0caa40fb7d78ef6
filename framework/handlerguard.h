#pragma once

#include <exception>
#include <functional>

// Qt cannot carry an exception through its event loop: every event handler body runs inside guarded(),
// which hands an escaping error to the library's error handler (the error dialog once DBSync installed
// it) and swallows a silent Abort.
void guarded(const std::function<void()>& handler);

using ErrorHandler = std::function<void(const std::exception&)>;
// Installs the handler for escaping errors; an empty one goes back to a plain error message box.
void setErrorHandler(ErrorHandler handler);
