// The plug-in quellmor_historydb: the history's SQLite store, with Qt SQL
// and the SQLite driver, apart from the program until it is first needed.

#include "state/historystore.h"
#include "state/sqlhistorystore.h"

#include <QObject>

class HistoryStorePlugin final : public QObject, public HistoryStoreFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HistoryStoreFactory_iid)
    Q_INTERFACES(HistoryStoreFactory)

public:
    HistoryStore *createHistoryStore(const QString &path) override { return new SqlHistoryStore(path); }
};

#include "historydbplugin.moc"
