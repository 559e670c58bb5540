// quellmor_gen <folder> <picture path>...
// Draws each named picture of the data set and writes it below the folder
// (the program folder, or the folder of the icons installed for the
// desktop): a .gif as GIF, a .png as PNG (with its transparency), a .svg
// as its SVG document. When chart pictures are among them, lists them in
// img/qlm/drawn.sha256. Runs at build time, without a display.

#include "datasetart.h"
#include "gifwriter.h"

#include "state/language.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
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
// The chart pictures just written are the chart as the program draws it:
// listed by their SHA-256 (in the form sha256sum reads), the program knows
// them and draws them at once rather than decoding them. A picture put in
// their place later is not listed and is shown as it is.
bool ListDrawnCharts(const QString &folder, const QStringList &written, QString *why)
{
    if (written.filter(QRegularExpression(QStringLiteral("^img/qlm/"))).isEmpty())
        return true; // no chart picture: the icons' folder
    QByteArray list;
    for (const QString &name : written) {
        if (!name.startsWith(QLatin1String("img/qlm/")))
            continue;
        QFile picture(folder + QLatin1Char('/') + name);
        if (!picture.open(QIODevice::ReadOnly)) {
            *why = picture.errorString();
            return false;
        }
        list += QCryptographicHash::hash(picture.readAll(), QCryptographicHash::Sha256).toHex() + "  " +
                QFileInfo(name).fileName().toUtf8() + '\n';
    }
    const QString path = folder + QStringLiteral("/img/qlm/drawn.sha256");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size() || !file.commit()) {
        *why = file.errorString();
        return false;
    }
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                           QFile::ReadGroup | QFile::ReadOther);
}

// Writes one file of the data set whole, readable by every user.
bool WriteWhole(const QString &path, const QByteArray &bytes, QString *why)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *why = file.errorString();
        return false;
    }
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                           QFile::ReadGroup | QFile::ReadOther);
}

// Draws the picture named drawn and writes it as the file name; false with
// the reason in why.
bool Produce(const QString &folder, const QString &name, const QString &drawn, QString *why)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (name.endsWith(QLatin1String(".svg"))) {
        const QByteArray document = DrawDataSetDocument(drawn, why);
        return !document.isEmpty() && WriteWhole(path, document, why);
    }
    const QImage picture = DrawDataSetPicture(drawn, why);
    if (picture.isNull())
        return false;
    if (name.endsWith(QLatin1String(".png"))) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(picture)) {
            *why = writer.errorString();
            return false;
        }
        return WriteWhole(path, bytes, why);
    }
    return GifWriter::WriteGif(picture, path, why);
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
    QStringList written;
    for (const QString &name : args.mid(1)) {
        QString why;
        // The pictures that carry text are drawn again in English, into
        // img/en/ and web/img/en/; the program shows those when it speaks
        // English.
        const qsizetype en = name.indexOf(QLatin1String("/en/"));
        const bool english =
            en >= 0 && (name.startsWith(QLatin1String("img/")) || name.startsWith(QLatin1String("web/img/")));
        if (!UseLanguage(english ? Language::English : Language::Chinese)) {
            err << "quellmor_gen: " << name << ": the English translation is not embedded\n";
            ++failures;
            continue;
        }
        if (!Produce(folder, name, english ? name.left(en) + name.mid(en + 3) : name, &why)) {
            err << "quellmor_gen: " << name << ": " << why << "\n";
            ++failures;
            continue;
        }
        OpenFolders(folder, name);
        written << name;
    }
    if (QString why; !ListDrawnCharts(folder, written, &why)) {
        err << "quellmor_gen: img/qlm/drawn.sha256: " << why << "\n";
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
