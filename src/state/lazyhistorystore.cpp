/*
 * Stands in for the SQLite history store and loads it from a plug-in on the first call that needs
 * data. real() loads it once: on success it keeps the loader and the created store and routes the
 * store's messages through tell(); on failure it sets m_failed, and later calls get empty results
 * without another try. close, flush, checkpoint, isOpen and hasUnsaved never load it. Problems of
 * this class pass through report(), which lets each kind through once, and tell(), which queues
 * messages until a handler exists.
 */
#include "lazyhistorystore.h"

#include "platform/pluginfactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

LazyHistoryStore::LazyHistoryStore(QString path, const QString &pluginFolder)
    : m_path(std::move(path))
    , m_pluginPath(PluginPath(pluginFolder, QStringLiteral("quellmor_historydb")))
{}

LazyHistoryStore::~LazyHistoryStore()
{
    // The store first: its code goes with the plug-in.
    m_real.reset();
}

void LazyHistoryStore::tell(const QString &message)
{
    if (m_handler)
        m_handler(message);
    else
        m_untold << message;
}

void LazyHistoryStore::report(Problem problem, const QString &message)
{
    // Deduplication is by kind: a later message of the same kind is dropped even when its text
    // differs.
    if (m_told.contains(int(problem)))
        return;
    m_told.insert(int(problem));
    qWarning("quellmor: %s", qPrintable(message));
    tell(message);
}

void LazyHistoryStore::setProblemHandler(ProblemHandler handler)
{
    m_handler = std::move(handler);
    if (m_handler) {
        // The queue is emptied before delivery, and the messages are delivered in the order they
        // were found.
        for (const QString &message : std::exchange(m_untold, {}))
            m_handler(message);
    }
    // The store keeps forwarding to tell(), so a cleared handler makes its messages queue again.
    if (m_real)
        m_real->setProblemHandler([this](const QString &message) { tell(message); });
}

void LazyHistoryStore::checkFile()
{
    if (m_real) {
        // Once loaded, the store does its own checking.
        m_real->checkFile();
        return;
    }
    const QString reason = HistoryFileProblem(m_path);
    if (!reason.isEmpty()) {
        // One that cannot be set aside (another user's, a folder that takes
        // no writes) is left to the store, which keeps new runs elsewhere.
        const QString aside = SetAsideHistoryFile(m_path);
        if (!aside.isEmpty())
            report(Problem::SetAside, SetAsideText(m_path, reason, aside));
    }
    // What an earlier end could not write waits beside the file: the store
    // comes now to write it, rather than at the next run's end.
    if (QFileInfo::exists(UnsavedHistoryPath(m_path)) || QFileInfo::exists(UnsavedHistoryPath(OwnHistoryPath(m_path)))) {
        if (HistoryStore *store = real())
            store->checkFile();
    }
}

HistoryStore *LazyHistoryStore::real()
{
    // After a failure this returns null at once, so the plug-in is tried only once per run.
    if (m_real || m_failed)
        return m_real.get();
    // The loader stays in a member so the library stays loaded while the store's code runs.
    m_loader = std::make_unique<QPluginLoader>(m_pluginPath);
    HistoryStoreFactory *factory = FindPluginFactory<HistoryStoreFactory>(*m_loader);
    if (!factory) {
        m_failed = true;
        report(Problem::NoPlugin,
               QCoreApplication::translate("HistoryStore",
                                           "无法使用用眼记录：组件 %1 无法加载（%2）。程序照常运行，但不保存用眼记录。")
                   .arg(QDir::toNativeSeparators(m_pluginPath), m_loader->errorString()));
        return nullptr;
    }
    m_real.reset(factory->createHistoryStore(m_path));
    // tell() rather than report(): the store's messages are not deduplicated here.
    m_real->setProblemHandler([this](const QString &message) { tell(message); });
    return m_real.get();
}

bool LazyHistoryStore::open()
{
    HistoryStore *store = real();
    return store && store->open();
}

bool LazyHistoryStore::isOpen() const
{
    return m_real && m_real->isOpen();
}

void LazyHistoryStore::close()
{
    if (m_real)
        m_real->close();
}

bool LazyHistoryStore::add(const QList<HistoryDay> &days, const HistoryRun *run)
{
    HistoryStore *store = real();
    return store && store->add(days, run);
}

bool LazyHistoryStore::flush()
{
    // With nothing loaded nothing can be held, so there is nothing left to write.
    return !m_real || m_real->flush();
}

bool LazyHistoryStore::hasUnsaved() const
{
    return m_real && m_real->hasUnsaved();
}

void LazyHistoryStore::checkpoint()
{
    if (m_real)
        m_real->checkpoint();
}

QList<HistoryDay> LazyHistoryStore::days(const QDate &from)
{
    HistoryStore *store = real();
    return store ? store->days(from) : QList<HistoryDay>();
}

QList<HistoryRun> LazyHistoryStore::runs()
{
    HistoryStore *store = real();
    return store ? store->runs() : QList<HistoryRun>();
}

HistoryStore::RunsReader LazyHistoryStore::runsReader()
{
    HistoryStore *store = real();
    if (!store)
        return [] { return QList<HistoryRun>(); };
    return store->runsReader();
}
