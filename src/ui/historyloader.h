#pragma once

#include <QString>

#include <memory>

class HistorySource;
class QPluginLoader;
class QWidget;

// Loads the history window's plug-in (historyplugin.h) on first use and
// makes windows from it. The plug-in stays loaded to the program's end.
class HistoryFormLoader
{
public:
    // The plug-in in a folder: quellmor_history with the system's suffix.
    explicit HistoryFormLoader(const QString &pluginFolder);
    ~HistoryFormLoader();

    // The plugins folder beside the executable.
    static QString DefaultFolder();

    // A new history window, or nullptr with the reason in plain Chinese.
    QWidget *create(HistorySource &source, QString *reason);

private:
    QString m_path;
    std::unique_ptr<QPluginLoader> m_loader;
};
