#pragma once

#include "Application.h"

#include <QString>
#include <memory>
#include <string>

class QApplication;

// The Qt side of the application: Qt's application object, made with the
// environment the layer chooses.
class TNativeApplication {
public:
    TNativeApplication(const std::string& executable, const std::string& title);
    ~TNativeApplication();

private:
    std::unique_ptr<QApplication> qt_;
};

// The executable this process runs.
std::string ExecutablePath();
