#pragma once

#include "tests/support/sim/SimHarness.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <fstream>
#include <sstream>
#include <string>

namespace desktop::testing {

// The program itself (lending-desktop) as the tests run it: in a work
// folder of its own, on the simulator.
//
// Writes `dir`/overlay.json, the settings overlay that points the host types
// `firstHostType` to 4 at the simulator on `port`, chooses host type 4 and
// trusts the build's certificates; answers its path, for --settings.
inline QString writeSimulatorOverlay(const std::string& dir, int port, int firstHostType = 4) {
    std::ostringstream hosts;
    for (int type = firstHostType; type <= 4; ++type)
        hosts << (type > firstHostType ? ", " : "") << '"' << type << R"(": {"host": "127.0.0.1", "port": )" << port
              << '}';
    const std::string path = dir + "/overlay.json";
    std::ofstream(path) << "{\"hosts\": {" << hosts.str() << R"(}, "hostType": 4, "certificatesFolder": ")"
                        << sim::SimHarness::certificatesFolder().string() << "\"}\n";
    return QString::fromStdString(path);
}

// Starts the program off the screen, its app folder `dir`/root, or (for
// `asAPerson`) the default folder of a person whose data folder is
// `dir`/person.
inline void startDesktop(QProcess& client, const std::string& dir, const QStringList& arguments,
                         bool asAPerson = false) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (asAPerson) {
        environment.remove("QV_APP_ROOT");
        environment.insert("XDG_DATA_HOME", QString::fromStdString(dir + "/person"));
    } else {
        environment.insert("QV_APP_ROOT", QString::fromStdString(dir + "/root"));
    }
    client.setProcessEnvironment(environment);
    client.start(QV_DESKTOP_EXECUTABLE, arguments);
}

} // namespace desktop::testing
