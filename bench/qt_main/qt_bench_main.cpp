// Runs the benchmarks of the program inside an offscreen QApplication, for benchmarks that open
// the program's dialogs and windows; QT_QPA_PLATFORM names another platform (xcb under an X
// server) for a run on a real display.
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
