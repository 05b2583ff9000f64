#include "Application.h"

TApplication* Application = nullptr;

void TApplication::HandleException(const std::exception& error) {
    if (OnException)
        OnException(error);
    else
        ShowException(error);
}
