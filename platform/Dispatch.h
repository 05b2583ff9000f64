#pragma once

#include <exception>
#include <functional>

// The one place where exceptions stop before they could cross an event loop
// or reach the system's caller: a back end runs every event it delivers
// through it, and so does the layer for each handler it calls. The error
// goes to the error display, and the loop goes on. Nothing is allocated on
// the way in: it wraps every event a toolkit delivers.
template <class Handler> void Dispatch(Handler&& handler) noexcept;

// Shows an error that a dispatched handler raised.
void ShowDispatchedError(std::exception_ptr error) noexcept;

// Who shows such an error: the application sets itself here. Without one,
// the error goes to standard error.
void SetErrorDisplay(std::function<void(const std::exception&)> display);

template <class Handler> void Dispatch(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ShowDispatchedError(std::current_exception());
    }
}
