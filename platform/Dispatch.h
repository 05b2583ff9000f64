#pragma once

#include <exception>
#include <functional>

// Runs an event handler. The one place where exceptions from the program's
// own code stop, before they could cross Qt's event loop: they go to the
// error display, and the loop goes on.
void Dispatch(const std::function<void()>& handler);

// Who shows an error that a handler raised: the application sets itself
// here. Without one, the error goes to standard error.
void SetErrorDisplay(std::function<void(const std::exception&)> display);
