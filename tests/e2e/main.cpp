// The end-to-end run: the built client under a real display against the demo servers, driven as a
// student drives it (scripts/e2e sets up the display and the servers and runs it).
#include "Pages.h"
#include "Roads.h"
#include "Session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Drives the client through its roads and checks every request."));
    args.addHelpOption();
    const QCommandLineOption client(
        QStringLiteral("client"), QStringLiteral("The client built against the demo servers."), QStringLiteral("file"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("The demo servers' request log."),
                                 QStringLiteral("file"));
    const QCommandLineOption shots(QStringLiteral("screenshots"), QStringLiteral("Where the screenshots go."),
                                   QStringLiteral("folder"));
    const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("A folder for the client's home and output."),
                                  QStringLiteral("folder"));
    const QCommandLineOption salt(QStringLiteral("salt"), QStringLiteral("The build's password salt."),
                                  QStringLiteral("text"));
    const QCommandLineOption key1(QStringLiteral("key1"), QStringLiteral("The build's first movie-token key."),
                                  QStringLiteral("text"));
    const QCommandLineOption key2(QStringLiteral("key2"), QStringLiteral("The build's second movie-token key."),
                                  QStringLiteral("text"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Take only this road."),
                                  QStringLiteral("road"));
    args.addOptions({client, log, shots, work, salt, key1, key2, only});
    args.process(app);
    // Every option except --only is required; a missing one exits with code 2 before any road
    // runs.
    for (const auto& required : {client, log, shots, work, salt, key1, key2})
        if (!args.isSet(required)) {
            std::fprintf(stderr, "missing --%s\n", qPrintable(required.names().first()));
            return 2;
        }

    const RunConfig config{args.value(client), args.value(log), args.value(shots), args.value(work)};
    // Built once from the build's values and shared by every road.
    const Pages pages(BuildValues{args.value(salt), args.value(key1), args.value(key2)});
    int passed = 0, failed = 0;
    try {
        // One display serves all roads. An exception from it, or any error other than Failure,
        // ends the whole run and counts as one failure.
        Desktop display;
        for (const Road& road : roads()) {
            // --only must equal a road's name exactly. With no match no road runs, and the run
            // reports 0 passed, 0 failed and exits with 0.
            if (args.isSet(only) && args.value(only) != road.name)
                continue;
            // A session per road, so its destructor ends that road's client before the next road
            // starts.
            Session session(config, display, road.name);
            try {
                road.run(session, pages);
            } catch (const Failure&) {
                ++failed; // the session has told which step and why
            }
            // `passed` counts steps, while `failed` counts failed roads plus an error that ended
            // the run.
            passed += session.passed();
        }
    } catch (const std::exception& e) {
        std::fprintf(stdout, "FAIL %s\n", e.what());
        ++failed;
    }
    std::fprintf(stdout, "e2e: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
