#pragma once

#include "state/historystore.h"

#include <QSet>
#include <QStringList>

#include <memory>

class QPluginLoader;

// The history as the program holds it: the SQLite store of the plug-in
// quellmor_historydb, loaded when the history is first needed (a chart run
// starts, the history window opens, a micro-rest ends, the program ends),
// never while the program only waits in the tray. Before that, checkFile()
// sets a file that is no database aside without it. A plug-in that cannot
// be loaded is told once; the history then keeps nothing.
class LazyHistoryStore final : public HistoryStore
{
public:
    // The database at path, the plug-in in pluginFolder.
    LazyHistoryStore(QString path, const QString &pluginFolder);
    ~LazyHistoryStore() override;

    // Whether the plug-in has been loaded.
    bool loaded() const { return m_real != nullptr; }

    void setProblemHandler(ProblemHandler handler) override;
    void checkFile() override;
    bool open() override;
    bool isOpen() const override;
    void close() override;
    bool add(const QList<HistoryDay> &days, const HistoryRun *run = nullptr) override;
    bool flush() override;
    bool hasUnsaved() const override;
    void checkpoint() override;
    QList<HistoryDay> days(const QDate &from = QDate()) override;
    QList<HistoryRun> runs() override;
    RunsReader runsReader() override;

private:
    enum class Problem { SetAside, Unusable, NoPlugin };

    HistoryStore *real();
    void report(Problem problem, const QString &message);
    void tell(const QString &message);

    QString m_path;
    QString m_pluginPath;
    std::unique_ptr<QPluginLoader> m_loader; // never unloaded: the store's code is in it
    std::unique_ptr<HistoryStore> m_real;
    bool m_failed = false;
    QSet<int> m_told;
    QStringList m_untold;
    ProblemHandler m_handler;
};
