#include "historyloader.h"

#include "ui/historyplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

HistoryFormLoader::HistoryFormLoader(const QString &pluginFolder)
    // An absolute path: a relative one would be looked for in the library
    // paths instead.
    : m_path(QDir(pluginFolder).absoluteFilePath(QStringLiteral("quellmor_history")))
    , m_loader(std::make_unique<QPluginLoader>(m_path))
{}

// Never unloaded: a window made by the plug-in may outlive this object.
HistoryFormLoader::~HistoryFormLoader() = default;

QString HistoryFormLoader::DefaultFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

QWidget *HistoryFormLoader::create(HistorySource &source, QString *reason)
{
    // Linked into the executable (the one-file Windows program), the
    // plug-in is among the static ones; otherwise it is loaded from its file.
    HistoryFormFactory *factory = nullptr;
    for (QObject *plugin : QPluginLoader::staticInstances())
        if ((factory = qobject_cast<HistoryFormFactory *>(plugin)))
            break;
    if (!factory)
        factory = qobject_cast<HistoryFormFactory *>(m_loader->instance());
    if (!factory) {
        if (reason)
            *reason = QCoreApplication::translate("HistoryFormLoader", "窗口组件 %1 无法加载（%2）")
                          .arg(QDir::toNativeSeparators(m_path), m_loader->errorString());
        return nullptr;
    }
    return factory->createHistoryForm(source);
}
