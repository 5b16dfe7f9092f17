// qvsim: the loopback market simulator. Run with --help for its options.

#include <QCoreApplication>
#include <QTextStream>

#include "marketsimulator.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    qvsim::SimOptions options;
    bool help = false;
    QString error;
    if (!qvsim::ParseSimOptions(application.arguments().mid(1), options, help, error)) {
        err << "qvsim: " << error << "\n" << qvsim::SimHelpText();
        return 2;
    }
    if (help) {
        out << qvsim::SimHelpText();
        return 0;
    }
    qvsim::MarketSimulator simulator(options);
    if (!simulator.Start(error)) {
        err << "qvsim: " << error << "\n";
        return 1;
    }
    QObject::connect(
        &simulator.Feed(), &qvsim::FeedServer::StreamFinished, &simulator,
        [&out](qint64 sent) { out << "qvsim sent " << sent << " price messages" << Qt::endl; });
    out << simulator.ReadyLine() << Qt::endl;
    return application.exec();
}
