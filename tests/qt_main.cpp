// Runs widget tests in-process on Qt's offscreen platform, inside the same
// application object the program uses.
#include "Application.h"
#include "TetelekProgram.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

namespace {
// A home, settings, caches and runtime directory of the tests' own, in the
// build folder: no setting of the user's reaches them, and Qt makes no
// fallback runtime directory in /tmp.
void UsePrivateHome(const std::filesystem::path& home) {
    namespace fs = std::filesystem;
    const fs::path runtime = home / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", home.c_str(), 1);
    for (const auto& [variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_CACHE_HOME", "cache"},
          std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_RUNTIME_DIR", "runtime"}})
        ::setenv(variable, (home / folder).c_str(), 1);
}
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest does it before each run) needs no application.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    UsePrivateHome(TEST_HOME);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(TetelekProgram);
    return RUN_ALL_TESTS();
}
