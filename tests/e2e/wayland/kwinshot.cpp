// A screenshot of KWin's active screen through its D-Bus screenshot service
// (org.kde.KWin.ScreenShot2), for the end-to-end test on KWin:
//   kwinshot <out.png>
// The image comes raw through a pipe, described by the call's answer.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QTextStream>
#include <QVariantMap>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: kwinshot <out.png>\n";
        return 2;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                                       QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                       QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                       QStringLiteral("CaptureActiveScreen"));
    call << QVariantMap{{QStringLiteral("native-resolution"), true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    close(fds[1]);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    // The message keeps a copy of the pipe's writing end: gone with it, so
    // that the reading below ends where KWin's writing does.
    call = QDBusMessage();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        err << "kwinshot: " << reply.errorName() << ' ' << reply.errorMessage() << '\n';
        return 1;
    }
    QByteArray data;
    char buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        data.append(buffer, n);
    close(fds[0]);
    const QVariantMap shot = qdbus_cast<QVariantMap>(reply.arguments().first());
    const int width = shot.value(QStringLiteral("width")).toInt();
    const int height = shot.value(QStringLiteral("height")).toInt();
    const int stride = shot.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(shot.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) {
        err << "kwinshot: " << data.size() << " bytes for " << width << 'x' << height << '\n';
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format);
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
