/*
 * Checks Win32::RunKeyAutostart, which registers and removes a program's Run value, against
 * FakeRunKeyRegistry, whose values are keyed by hive and name and whose flags lock either hive.
 * Each test builds a registry, sets its contents and locks, then creates an entry for Name and
 * Command. It checks the returned status code, what the registry holds afterwards and
 * registered().
 */
#include "platform/win32/runkey.h"
#include "support/fakerunkeyregistry.h"

#include <QTest>

using Win32::Hive;

namespace {
const std::wstring Name = L"Quellmor\u7535\u8111\u7248";
// RunCommandLine quotes the path, which holds a space, and appends the argument sys, as
// commandLine checks.
const std::wstring Command = Win32::RunCommandLine(L"C:\\Program Files\\Quellmor\\quellmor.exe");
} // namespace

// The Run value's decisions, on a registry in memory: which key gets it, what
// counts as registered, what a user without administrator rights gets.
class TestRunKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLine() { QCOMPARE(Command, std::wstring(L"\"C:\\Program Files\\Quellmor\\quellmor.exe\" sys")); }

    void registerWhereItCan_data()
    {
        QTest::addColumn<bool>("machineLocked");
        QTest::addColumn<bool>("userLocked");
        QTest::addColumn<long>("result");
        QTest::addColumn<bool>("inMachine");
        QTest::addColumn<bool>("inUser");
        // The machine's key is used when it can be written, the user's key only when it cannot.
        // When neither can be written, AccessDenied comes back and nothing is written.
        QTest::newRow("administrator: the machine's key") << false << false << Win32::Success << true << false;
        QTest::newRow("user: the user's key") << true << false << Win32::Success << false << true;
        QTest::newRow("neither writable: the failure") << true << true << Win32::AccessDenied << false << false;
    }
    void registerWhereItCan()
    {
        QFETCH(bool, machineLocked);
        QFETCH(bool, userLocked);
        QFETCH(long, result);
        QFETCH(bool, inMachine);
        QFETCH(bool, inUser);
        FakeRunKeyRegistry registry;
        registry.machineLocked = machineLocked;
        registry.userLocked = userLocked;
        Win32::RunKeyAutostart entry(registry, Name, Command);
        QCOMPARE(entry.registerEntry(), result);
        QCOMPARE(registry.values.count({Hive::Machine, Name}), std::size_t(inMachine));
        QCOMPARE(registry.values.count({Hive::User, Name}), std::size_t(inUser));
        // registered() is true when either hive holds the value.
        QCOMPARE(entry.registered(), inMachine || inUser);
        if (inMachine || inUser)
            QVERIFY(registry.values.at({inMachine ? Hive::Machine : Hive::User, Name}) == Command);
    }

    // An existing value, in either key, is left as it is, even one that
    // names another folder.
    void existingValueIsLeftAlone_data()
    {
        QTest::addColumn<int>("hive");
        QTest::newRow("machine") << int(Hive::Machine);
        QTest::newRow("user") << int(Hive::User);
    }
    void existingValueIsLeftAlone()
    {
        QFETCH(int, hive);
        FakeRunKeyRegistry registry;
        const std::wstring older = L"\"D:\\old\\quellmor.exe\"  sys";
        // An older command line in one hive already counts as registered, so registerEntry returns
        // Success without touching the other hive or replacing that value.
        registry.values[{Hive(hive), Name}] = older;
        Win32::RunKeyAutostart entry(registry, Name, Command);
        QVERIFY(entry.registered());
        QCOMPARE(entry.registerEntry(), Win32::Success);
        QCOMPARE(registry.values.size(), std::size_t(1));
        QVERIFY(registry.values.at({Hive(hive), Name}) == older);
    }

    void unregisterRemovesBoth()
    {
        FakeRunKeyRegistry registry;
        registry.values[{Hive::Machine, Name}] = Command;
        registry.values[{Hive::User, Name}] = Command;
        registry.values[{Hive::User, L"Other"}] = L"other.exe";
        Win32::RunKeyAutostart entry(registry, Name, Command);
        // One call removes the name from both hives.
        QCOMPARE(entry.unregisterEntry(), Win32::Success);
        QVERIFY(!entry.registered());
        QCOMPARE(registry.values.size(), std::size_t(1));  // another program's value stays
        QCOMPARE(entry.unregisterEntry(), Win32::Success); // nothing left: nothing to fail
    }

    // A machine-wide value a user may not remove: the user's own goes, and
    // the failure is the caller's to tell.
    void unregisterThatCannotFinish()
    {
        FakeRunKeyRegistry registry;
        registry.values[{Hive::Machine, Name}] = Command;
        registry.values[{Hive::User, Name}] = Command;
        registry.machineLocked = true;
        Win32::RunKeyAutostart entry(registry, Name, Command);
        // With the machine's hive locked, the user's value is still removed and AccessDenied is
        // returned; registered() stays true because the machine's value remains.
        QCOMPARE(entry.unregisterEntry(), Win32::AccessDenied);
        QCOMPARE(registry.values.count({Hive::User, Name}), std::size_t(0));
        QVERIFY(entry.registered());
    }
};

QTEST_GUILESS_MAIN(TestRunKey)
#include "tst_runkey.moc"
