#pragma once

#include <QtPlugin>

class HistorySource;
class QWidget;

// The history window draws with Qt Charts. Linked into the program, Qt
// Charts alone costs about a megabyte of resident memory while the program
// only waits in the tray, so the window lives in a plug-in of its own
// (quellmor_history, in the plugins folder beside the executable), loaded
// when the window is first opened. This is what the plug-in offers.
class HistoryFormFactory
{
public:
    virtual ~HistoryFormFactory() = default;
    // A new history window over the source, which must outlive it. The
    // window deletes itself when it is closed.
    virtual QWidget *createHistoryForm(HistorySource &source) = 0;
};

#define HistoryFormFactory_iid "org.quellmor.HistoryFormFactory/1"
Q_DECLARE_INTERFACE(HistoryFormFactory, HistoryFormFactory_iid)
