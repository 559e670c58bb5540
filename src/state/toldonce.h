#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// Tells the user of each kind of problem once: through the handler, or,
// while there is none yet, kept until one is set.
class ToldOnce
{
public:
    using Handler = std::function<void(const QString &message)>;

    void setHandler(Handler handler)
    {
        m_handler = std::move(handler);
        if (m_handler) {
            for (const QString &message : std::exchange(m_untold, {}))
                m_handler(message);
        }
    }

    // Nothing when this kind was told already.
    void tell(int kind, const QString &message)
    {
        if (m_told.contains(kind))
            return;
        m_told.insert(kind);
        qWarning("quellmor: %s", qPrintable(message));
        if (m_handler)
            m_handler(message);
        else
            m_untold << message;
    }

    // A later problem of this kind is news again.
    void forget(int kind) { m_told.remove(kind); }

private:
    QSet<int> m_told;
    QStringList m_untold;
    Handler m_handler;
};
