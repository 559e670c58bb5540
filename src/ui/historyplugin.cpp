// The plug-in quellmor_history: the history window and its plot library,
// apart from the program until the window is first opened.

#include "ui/historyplugin.h"
#include "ui/historyform.h"

#include <QObject>

class HistoryFormPlugin final : public QObject, public HistoryFormFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HistoryFormFactory_iid)
    Q_INTERFACES(HistoryFormFactory)

public:
    QWidget *createHistoryForm(HistorySource &source) override { return new historyform(source); }
};

#include "historyplugin.moc"
