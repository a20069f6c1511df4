// Helper of the settings store test: writes one value of the settings key over
// and over, one access per write, as the programs do.
//   settings_writer NAME COUNT [LENGTH]
// Writes "i:xxx...:end" (LENGTH x's) for i = 1..COUNT, or without end when
// COUNT is 0. The last value written is "COUNT:...:end".
#include "registry.h"
#include "settingskey.h"
#include "toolkiterror.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: settings_writer NAME COUNT [LENGTH]\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const long count = std::atol(argv[2]);
    const QString filler(argc > 3 ? std::atoi(argv[3]) : 0, QLatin1Char('x'));
    try {
        for (long i = 1; count == 0 || i <= count; ++i) {
            platform::Registry reg;
            reg.setRootKey(platform::RootKey::LocalMachine);
            reg.openKey(platform::SettingsKey::path, true);
            reg.writeString(name, QStringLiteral("%1:%2:end").arg(i).arg(filler));
            reg.closeKey();
        }
    } catch (const platform::ToolkitError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
