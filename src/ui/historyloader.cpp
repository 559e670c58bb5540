/*
 * Finds the history window's plug-in by its path and makes windows through the factory it exports.
 * The constructor fixes the path and a QPluginLoader for it, and each create asks that loader for
 * the factory again.
 */
#include "historyloader.h"

#include "platform/pluginfactory.h"
#include "ui/historyplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

HistoryFormLoader::HistoryFormLoader(const QString &pluginFolder)
    : m_path(PluginPath(pluginFolder, QStringLiteral("quellmor_history")))
    , m_loader(std::make_unique<QPluginLoader>(m_path))
{}

// Never unloaded: a window made by the plug-in may outlive this object.
HistoryFormLoader::~HistoryFormLoader() = default;

QString HistoryFormLoader::DefaultFolder()
{
    return ProgramPluginFolder();
}

QWidget *HistoryFormLoader::create(HistorySource &source, QString *reason)
{
    HistoryFormFactory *factory = FindPluginFactory<HistoryFormFactory>(*m_loader);
    // Without a factory, and only when the caller asked for a reason, the text names the file in
    // the system's separators with the loader's own error.
    if (!factory) {
        if (reason)
            *reason = QCoreApplication::translate("HistoryFormLoader", "窗口组件 %1 无法加载（%2）")
                          .arg(QDir::toNativeSeparators(m_path), m_loader->errorString());
        return nullptr;
    }
    return factory->createHistoryForm(source);
}
