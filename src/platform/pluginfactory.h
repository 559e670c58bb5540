#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QString>

// Parts that cost a program waiting in the tray memory even unused (the
// history's window and store, the call state, the network code) are
// plug-ins in the plugins folder beside the executable, loaded when first
// needed. The one-file Windows program links them in instead.

// The plugins folder beside the executable.
inline QString ProgramPluginFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

// The absolute path of a plug-in file in a folder, without its suffix: a
// relative one would be looked for in Qt's library paths instead.
inline QString PluginPath(const QString &folder, const QString &name)
{
    return QDir(folder).absoluteFilePath(name);
}

// The factory of interface T: from a plug-in linked into the executable
// when there is one, otherwise from the loader's file (loaded now). Null
// when neither has it; the loader's errorString() then says why.
template <class T>
T *FindPluginFactory(QPluginLoader &loader)
{
    for (QObject *plugin : QPluginLoader::staticInstances())
        if (T *factory = qobject_cast<T *>(plugin))
            return factory;
    return qobject_cast<T *>(loader.instance());
}
