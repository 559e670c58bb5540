// What the Wayland end-to-end tests read and stand in for:
//   wayland_probe views < tree.json
//       from sway's tree (swaymsg -t get_tree -r), one line a window:
//       <output> <fullscreen 0|1> <app_id, or an X11 window's class> <title>
//   wayland_probe differ <a.png> <b.png> <x> <y> <w> <h>
//       how many pixels of that rectangle differ between two screenshots
// Each ends when it has answered.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

void Views(const QJsonObject &node, const QString &output, QTextStream &out)
{
    const QString type = node.value(QLatin1String("type")).toString();
    const QString here = type == QLatin1String("output") ? node.value(QLatin1String("name")).toString() : output;
    // An X11 window (XWayland) has no app_id: its class stands there.
    QJsonValue id = node.value(QLatin1String("app_id"));
    if (id.isNull() || id.isUndefined())
        id = node.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class"));
    if (id.isString()) {
        out << here << ' ' << node.value(QLatin1String("fullscreen_mode")).toInt() << ' ' << id.toString() << ' '
            << node.value(QLatin1String("name")).toString() << '\n';
    }
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            Views(child.toObject(), here, out);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (args.size() == 2 && args[1] == QLatin1String("views")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 1;
        Views(QJsonDocument::fromJson(in.readAll()).object(), QString(), out);
        return 0;
    }
    if (args.size() == 8 && args[1] == QLatin1String("differ")) {
        const QImage a(args[2]);
        const QImage b(args[3]);
        if (a.isNull() || b.isNull() || a.size() != b.size())
            return 1;
        const QRect area = QRect(args[4].toInt(), args[5].toInt(), args[6].toInt(), args[7].toInt()) & a.rect();
        int differ = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        }
        out << differ << '\n';
        return 0;
    }
    QTextStream(stderr) << "usage: wayland_probe views | differ <a> <b> <x> <y> <w> <h>\n";
    return 2;
}
