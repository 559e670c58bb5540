// quellmor_gen <program folder> <picture path>...
// Draws each named picture of the data set and writes it as a GIF file below
// the program folder. Runs at build time, without a display.

#include "datasetart.h"
#include "gifwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform's complaint about a missing runtime folder is noise
// in a build log; everything else is passed on.
void QuietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// The folders of a picture below the program folder are opened to every
// user: the build tool creates them under the user's umask, and the data set
// is for every user of the machine.
void OpenFolders(const QString &root, const QString &relativeFile)
{
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                      QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    for (QString dir = QFileInfo(relativeFile).path(); !dir.isEmpty() && dir != QLatin1String(".");
         dir = QFileInfo(dir).path())
        QFile::setPermissions(root + QLatin1Char('/') + dir, open);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        err << "usage: quellmor_gen <program folder> <picture path>...\n";
        return 2;
    }
    // Without a Chinese font every caption would come out as empty boxes.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        err << "quellmor_gen: no Simplified Chinese font is installed (e.g. WenQuanYi Zen Hei)\n";
        return 1;
    }

    const QString folder = args.first();
    int failures = 0;
    for (const QString &name : args.mid(1)) {
        QString why;
        const QImage picture = DrawDataSetPicture(name, &why);
        if (picture.isNull() || !GifWriter::WriteGif(picture, folder + QLatin1Char('/') + name, &why)) {
            err << "quellmor_gen: " << name << ": " << why << "\n";
            ++failures;
            continue;
        }
        OpenFolders(folder, name);
    }
    return failures == 0 ? 0 : 1;
}
