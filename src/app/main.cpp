// The composition root: builds the real clock, settings store, network and
// windows, and wires them.

#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/openlink.h"
#include "platform/singleinstance.h"
#include "platform/termination.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QFont>
#include <QNetworkAccessManager>

namespace {

// The program asks for the fonts its Chinese users have; elsewhere the
// nearest installed ones stand in.
void SubstituteFonts()
{
    const QStringList cjk{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Microsoft YaHei")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), cjk);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), cjk);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellmor"));
    QApplication::setOrganizationName(QStringLiteral("quellmor"));
    app.setQuitOnLastWindowClosed(false); // the program lives on in the tray

    // A second start hands over to the running instance and ends at once,
    // before anything is created or written.
    SingleInstance instance(SingleInstance::DefaultKey());
    if (!instance.claim())
        return 0;

    SubstituteFonts();
    const QString folder = QCoreApplication::applicationDirPath();
    SystemClock clock;
    Rwini ini(folder);
    AppState state;
    DesktopLinkOpener opener;
    const std::unique_ptr<Autostart> autostart = MakeSystemAutostart(QCoreApplication::applicationFilePath());
    QNetworkAccessManager network;
    SystemConnectivity connectivity;

    MainDeps deps{
        state,  clock,      ini,     folder,      QStringLiteral(QUELLMOR_WEB_HOST), QStringLiteral(QUELLMOR_DATA_HOST),
        opener, *autostart, network, connectivity};
    mainform window(deps);
    // Told from the event loop: a problem can be found in the middle of a
    // window's own work.
    ini.setProblemHandler([&window](const QString &message) {
        QMetaObject::invokeMethod(
            &window, [&window, message] { window.ReportProblem(message); }, Qt::QueuedConnection);
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &mainform::ActivateFromOtherStart);
    QObject::connect(&window, &mainform::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Ending with the session still closes the run log.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &mainform::Exit);
    QuitOnTerminationSignals(app);

    window.load(mainform::StartedBySystem(QCoreApplication::arguments()));
    return app.exec();
}
