#pragma once

#include <QDateTime>
#include <QTest>

// What the program does on its heartbeat came at the moment expected, or
// within the few seconds after it that the program takes to notice.
#define QCOMPARE_SOON(actual, expected, seconds)                                                                       \
    do {                                                                                                               \
        const QDateTime a_ = (actual);                                                                                 \
        const QDateTime t_ = (expected);                                                                               \
        QVERIFY2(a_ >= t_ && t_.secsTo(a_) <= (seconds),                                                               \
                 qPrintable(QStringLiteral("came at %1, expected %2").arg(a_.toString(), t_.toString())));             \
    } while (false)
