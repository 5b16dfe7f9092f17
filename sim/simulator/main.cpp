// qvsim: the loopback market simulator. Run with --help for its options.

#include <QCoreApplication>
#include <QTextStream>

#include "marketsimulator.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION_TEXT));
    QTextStream out(stdout);
    QTextStream err(stderr);

    qvsim::SimOptions options;
    qvsim::SimRequest request = qvsim::SimRequest::Run;
    QString error;
    // The program name is dropped before parsing; an invalid option exits with 2 and a hint.
    if (!qvsim::ParseSimOptions(application.arguments().mid(1), options, request, error)) {
        err << "qvsim: " << error << "\nTry 'qvsim --help'.\n";
        return 2;
    }
    if (request == qvsim::SimRequest::Help) {
        out << qvsim::SimHelpText();
        return 0;
    }
    if (request == qvsim::SimRequest::Version) {
        out << "qvsim " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    qvsim::MarketSimulator simulator(options);
    // Start failures exit with 1; help and version exit with 0 before anything is started.
    if (!simulator.Start(error)) {
        err << "qvsim: " << error << "\n";
        return 1;
    }
    // Connected after Start, so every stream that finishes prints its session's count while the
    // event loop runs.
    QObject::connect(
        &simulator.Feed(), &qvsim::FeedServer::StreamFinished, &simulator,
        [&out](qint64 sent) { out << "qvsim sent " << sent << " price messages" << Qt::endl; });
    // The ready line is printed once the simulator has started and before the event loop begins.
    out << simulator.ReadyLine() << Qt::endl;
    return application.exec();
}
