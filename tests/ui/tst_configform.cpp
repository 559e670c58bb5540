#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "ui/clicklabel.h"
#include "ui/configform.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime Now(QDate(2026, 12, 13), QTime(15, 0, 0));

struct Fixture
{
    TestFolder folder;
    Rwini ini{folder.path()};
    ManualClock clock{Now};
    FakeAutostart autostart;
    AppState state;

    Fixture()
    {
        folder.write(QStringLiteral("config.ini"),
                     "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n");
    }
    QPointer<configform> open()
    {
        auto *form = new configform(state, ini, clock, autostart, folder.path());
        form->show();
        return form;
    }
    QString stored(const char *key) { return ini.ReadIni(QStringLiteral("basec"), QLatin1String(key), {}); }
};

template <typename T> T *Child(QWidget *form, const char *name)
{
    T *child = form->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Option pairs are named <pair>_0 and <pair>_1.
QRadioButton *Option(QWidget *form, const char *pair, int index)
{
    return Child<QRadioButton>(form, QStringLiteral("%1_%2").arg(QLatin1String(pair)).arg(index).toLatin1());
}

int CheckedIndex(QWidget *form, const char *pair)
{
    for (int i = 0; i < 2; ++i) {
        if (Option(form, pair, i)->isChecked())
            return i;
    }
    return -1;
}

void Choose(QWidget *form, const char *pair, int index)
{
    Option(form, pair, index)->click();
}

void Pick(QWidget *form, const char *list, const QString &text)
{
    auto *combo = Child<QComboBox>(form, list);
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
}

void Press(QWidget *form, const char *button)
{
    Child<QPushButton>(form, button)->click();
}

void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestConfigform : public QObject
{
    Q_OBJECT

private slots:
    void loadSelects_data();
    void loadSelects();
    void lists();
    void saveWrites_data();
    void saveWrites();
    void intervalChange_data();
    void intervalChange();
    void applyThenCancel();
    void closing_data();
    void closing();
    void autostartThatCannotBeWritten();
    void secondPage();
    void reminderChoices_data();
    void reminderChoices();
    void dailyGoal_data();
    void dailyGoal();
    void language_data();
    void language();
    void microRests_data();
    void microRests();
};

void TestConfigform::autostartThatCannotBeWritten()
{
    Fixture f;
    f.autostart.refuse = true;
    QPointer<configform> form = f.open();
    Choose(form, "wstart", 0);
    Press(form, "comd1"); // OK: saves and closes
    Flush();
    QVERIFY(form.isNull());
    QCOMPARE(f.autostart.registerCalls, 1);
    // The stored choice tells the truth, and the user is told in a box that
    // outlives the dialog.
    QCOMPARE(f.stored("wstart"), QStringLiteral("False"));
    QVERIFY(!f.state.AutoStart);
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("autostartProblem") && w->isVisible())
            box = qobject_cast<QMessageBox *>(w);
    }
    QVERIFY(box);
    QVERIFY(box->text().contains(QStringLiteral("开机启动")));
    box->close();
}

void TestConfigform::loadSelects_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("minop");
    QTest::addColumn<bool>("autohide");
    QTest::addColumn<QString>("delayShown");
    QTest::addColumn<QString>("nextsShown");
    QTest::addColumn<int>("wstartIndex");
    QTest::addColumn<int>("minopIndex");
    QTest::addColumn<int>("autohideIndex");

    QTest::newRow("all on") << 5 << 1 << true << true << true << true << "5"
                            << "1" << 0 << 0 << 1;
    QTest::newRow("all off") << 15 << 5 << false << false << false << false << "15"
                             << "5" << 1 << 1 << 0;
    // Start with the system shows as on only when both say so.
    QTest::newRow("file on, no entry") << 3 << 2 << true << false << true << true << "3"
                                       << "2" << 1 << 0 << 1;
    QTest::newRow("entry, file off") << 3 << 2 << false << true << true << true << "3"
                                     << "2" << 1 << 0 << 1;
    // Out of range: the nearest entry.
    QTest::newRow("delay 600, nexts 0") << 600 << 0 << false << false << true << true << "15"
                                        << "1" << 1 << 0 << 1;
    QTest::newRow("delay 2, nexts 9") << 2 << 9 << false << false << true << true << "3"
                                      << "5" << 1 << 0 << 1;
    QTest::newRow("negative") << -7 << -1 << false << false << true << true << "3"
                              << "1" << 1 << 0 << 1;
}

void TestConfigform::loadSelects()
{
    QFETCH(int, delay);
    QFETCH(int, nexts);
    QFETCH(bool, autoStart);
    QFETCH(bool, entry);
    QFETCH(bool, minop);
    QFETCH(bool, autohide);
    Fixture f;
    f.state.DelayMinutes = delay;
    f.state.RemindHours = nexts;
    f.state.AutoStart = autoStart;
    f.autostart.registered = entry;
    f.state.MinimizeToTray = minop;
    f.state.AutoHidePopup = autohide;

    QPointer<configform> form = f.open();
    QVERIFY(f.state.ConfigOpen);
    QTEST(Child<QComboBox>(form, "delay")->currentText(), "delayShown");
    QTEST(Child<QComboBox>(form, "nexts")->currentText(), "nextsShown");
    QTEST(CheckedIndex(form, "wstart"), "wstartIndex");
    QTEST(CheckedIndex(form, "minop"), "minopIndex");
    QTEST(CheckedIndex(form, "autohideButtom"), "autohideIndex");
    // Loading alone changes nothing.
    QCOMPARE(f.autostart.registerCalls + f.autostart.unregisterCalls, 0);
    QCOMPARE(f.state.DelayMinutes, delay);

    // Saving what was loaded always writes numbers from the lists.
    Press(form, "comd1");
    QTEST(f.stored("delay"), "delayShown");
    QTEST(f.stored("nexts"), "nextsShown");
    Flush();
    QVERIFY(form.isNull());
}

void TestConfigform::lists()
{
    Fixture f;
    QPointer<configform> form = f.open();
    const auto texts = [](QComboBox *combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    auto *delay = Child<QComboBox>(form, "delay");
    auto *nexts = Child<QComboBox>(form, "nexts");
    QVERIFY(!delay->isEditable());
    QVERIFY(!nexts->isEditable());
    QCOMPARE(texts(delay), QStringList({"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}));
    QCOMPARE(texts(nexts), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(form->windowTitle(), QStringLiteral("Quellmor电脑版"));
    QCOMPARE(form->size(), QSize(659, 443));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    delete form;
}

void TestConfigform::saveWrites_data()
{
    QTest::addColumn<bool>("entryBefore");
    QTest::addColumn<bool>("fileBefore");
    QTest::addColumn<int>("wstartChoice");
    QTest::addColumn<int>("minopChoice");
    QTest::addColumn<int>("autohideChoice");
    QTest::addColumn<QString>("delayChoice");
    QTest::addColumn<bool>("entryAfter");
    QTest::addColumn<int>("registerCalls");
    QTest::addColumn<int>("unregisterCalls");
    QTest::addColumn<QString>("wstart");
    QTest::addColumn<QString>("minop");
    QTest::addColumn<QString>("autohide");

    QTest::newRow("start with system") << false << false << 0 << 0 << 1 << "12" << true << 1 << 0 << "True"
                                       << "True"
                                       << "True";
    QTest::newRow("start by hand") << true << true << 1 << 0 << 1 << "3" << false << 0 << 1 << "False"
                                   << "True"
                                   << "True";
    // The file says on but there is no entry: the dialog shows off, and OK
    // writes off.
    QTest::newRow("file on, no entry, OK") << false << true << -1 << -1 << -1 << "5" << false << 0 << 1 << "False"
                                           << "True"
                                           << "False";
    // Index 1 of autohideButtom is the "closes itself" choice.
    QTest::newRow("pop-up stays") << false << false << 1 << 1 << 0 << "15" << false << 0 << 1 << "False"
                                  << "False"
                                  << "False";
    QTest::newRow("pop-up closes itself") << false << false << 1 << 1 << 1 << "4" << false << 0 << 1 << "False"
                                          << "False"
                                          << "True";
}

void TestConfigform::saveWrites()
{
    QFETCH(bool, entryBefore);
    QFETCH(bool, fileBefore);
    QFETCH(int, wstartChoice);
    QFETCH(int, minopChoice);
    QFETCH(int, autohideChoice);
    QFETCH(QString, delayChoice);
    Fixture f;
    f.autostart.registered = entryBefore;
    f.state.AutoStart = fileBefore;
    f.state.AutoHidePopup = false;

    QPointer<configform> form = f.open();
    if (wstartChoice >= 0)
        Choose(form, "wstart", wstartChoice);
    if (minopChoice >= 0)
        Choose(form, "minop", minopChoice);
    if (autohideChoice >= 0)
        Choose(form, "autohideButtom", autohideChoice);
    Pick(form, "delay", delayChoice);
    Press(form, "comd1");

    QTEST(f.autostart.registered, "entryAfter");
    QTEST(f.autostart.registerCalls, "registerCalls");
    QTEST(f.autostart.unregisterCalls, "unregisterCalls");
    QTEST(f.stored("wstart"), "wstart");
    QTEST(f.stored("minop"), "minop");
    QTEST(f.stored("autohide"), "autohide");
    QCOMPARE(f.stored("delay"), delayChoice);
    QCOMPARE(f.stored("nexts"), QStringLiteral("1"));
    QCOMPARE(DateText::BoolText(f.state.AutoStart), f.stored("wstart"));
    QCOMPARE(DateText::BoolText(f.state.MinimizeToTray), f.stored("minop"));
    QCOMPARE(DateText::BoolText(f.state.AutoHidePopup), f.stored("autohide"));
    QCOMPARE(QString::number(f.state.DelayMinutes), delayChoice);
    Flush();
}

void TestConfigform::intervalChange_data()
{
    QTest::addColumn<int>("storedHours");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("2 to 1") << 2 << "1";
    QTest::newRow("1 to 5") << 1 << "5";
    QTest::newRow("unchanged") << 2 << "2";
    // A stored 9 shows as 5.
    QTest::newRow("out of range stored") << 9 << "5";
}

// The interval chosen is told before the state holds it, so the reminder
// clock can move its next time by what it has counted already.
void TestConfigform::intervalChange()
{
    QFETCH(int, storedHours);
    QFETCH(QString, chosen);
    Fixture f;
    f.state.RemindHours = storedHours;

    QPointer<configform> form = f.open();
    QStringList told;
    connect(form, &configform::remindIntervalChosen, this,
            [&](qint32 hours) { told << QStringLiteral("%1 over %2").arg(hours).arg(f.state.RemindHours); });
    Pick(form, "nexts", chosen);
    Press(form, "comd3");

    QCOMPARE(told, QStringList{QStringLiteral("%1 over %2").arg(chosen).arg(storedHours)});
    QCOMPARE(QString::number(f.state.RemindHours), chosen);
    QCOMPARE(f.stored("nexts"), chosen);
    // Apply leaves the dialog open.
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QVERIFY(f.state.ConfigOpen);
    delete form;
}

void TestConfigform::applyThenCancel()
{
    Fixture f;
    QPointer<configform> form = f.open();
    QSignalSpy spy(form.data(), &configform::unloaded);
    Pick(form, "delay", QStringLiteral("10"));
    Choose(form, "minop", 1);
    Press(form, "comd3");
    QCOMPARE(f.stored("delay"), QStringLiteral("10"));
    QCOMPARE(f.stored("minop"), QStringLiteral("False"));

    Pick(form, "delay", QStringLiteral("7"));
    Choose(form, "minop", 0);
    Choose(form, "autohideButtom", 0);
    Press(form, "comd2");

    QCOMPARE(spy.count(), 1);
    QVERIFY(!f.state.ConfigOpen);
    QCOMPARE(f.stored("delay"), QStringLiteral("10"));
    QCOMPARE(f.stored("minop"), QStringLiteral("False"));
    QCOMPARE(f.stored("autohide"), QStringLiteral("True"));
    QCOMPARE(f.state.DelayMinutes, 10);
    QCOMPARE(f.state.MinimizeToTray, false);
    QCOMPARE(f.state.AutoHidePopup, true);
    Flush();
    QVERIFY(form.isNull());
}

void TestConfigform::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saves");
    QTest::newRow("OK") << "comd1" << true;
    QTest::newRow("cancel") << "comd2" << false;
    QTest::newRow("close box") << "" << false;
}

void TestConfigform::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, saves);
    Fixture f;
    QPointer<configform> form = f.open();
    QVERIFY(f.state.ConfigOpen);
    Pick(form, "delay", QStringLiteral("9"));

    int unloads = 0;
    bool openAtSignal = true;
    connect(form, &configform::unloaded, this, [&] {
        ++unloads;
        openAtSignal = f.state.ConfigOpen;
    });
    if (how.isEmpty())
        form->close();
    else
        Press(form, how.toLatin1());

    QCOMPARE(unloads, 1);
    QVERIFY(!openAtSignal); // the main window sees the flag already down
    QVERIFY(!f.state.ConfigOpen);
    QCOMPARE(f.stored("delay"), saves ? QStringLiteral("9") : QStringLiteral("5"));
    // A second close before the deletion is not a second unload.
    if (form)
        form->close();
    QCOMPARE(unloads, 1);
    Flush();
    QVERIFY(form.isNull());
    QVERIFY(!f.state.ConfigOpen);
}

// The reminder choices sit on a second page in the place of the first
// page's frames, which keep their places; its six frames stand a little
// closer together, within the same panel.
void TestConfigform::secondPage()
{
    Fixture f;
    QPointer<configform> form = f.open();
    const QStringList first{"frm1", "Frame4", "Frame1", "Frame2", "Frame3"};
    const QStringList second{"frmBreak", "frmFull", "frmDnd", "frmGoal", "frmMicro", "frmLang"};
    const QList<QRect> places{{256, 44, 377, 54},  {256, 98, 377, 54},  {256, 152, 377, 54},
                              {256, 206, 377, 54}, {256, 260, 377, 54}, {256, 314, 377, 54}};
    auto visible = [&](const QStringList &names) {
        QStringList shown;
        for (const QString &name : names) {
            if (Child<QWidget>(form, name.toLatin1())->isVisible())
                shown << name;
        }
        return shown;
    };
    QCOMPARE(visible(first), first);
    QCOMPARE(visible(second), QStringList());
    auto *more = Child<QPushButton>(form, "comMore");
    QCOMPARE(more->text(), QStringLiteral("提醒方式"));
    QCOMPARE(more->geometry(), QRect(256, 388, 75, 24));

    Press(form, "comMore");
    QVERIFY(form->secondPageShown());
    QCOMPARE(visible(first), QStringList());
    QCOMPARE(visible(second), second);
    QCOMPARE(more->text(), QStringLiteral("返回"));
    for (int i = 0; i < second.size(); ++i)
        QCOMPARE(Child<QWidget>(form, second[i].toLatin1())->geometry(), places[i]);
    for (const char *button : {"comd1", "comd2", "comd3"})
        QVERIFY(Child<QWidget>(form, button)->isVisible());

    Press(form, "comMore");
    QCOMPARE(visible(first), first);
    QCOMPARE(visible(second), QStringList());
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(Child<QWidget>(form, first[i].toLatin1())->geometry(), QRect(256, 48 + 64 * i, 377, 56));
    form->close();
    Flush();
}

void TestConfigform::reminderChoices_data()
{
    QTest::addColumn<QByteArray>("stored"); // the reminder keys in [basec]
    QTest::addColumn<QString>("breakShown");
    QTest::addColumn<int>("fullShown");
    QTest::addColumn<int>("dndShown");
    QTest::addColumn<QString>("breakChoice");
    QTest::addColumn<int>("fullChoice");
    QTest::addColumn<int>("dndChoice");
    QTest::addColumn<QString>("breakmin");
    QTest::addColumn<QString>("fullwait");
    QTest::addColumn<QString>("dndwait");

    // An older file without the keys shows the defaults.
    QTest::newRow("older file, defaults kept") << QByteArray() << "5 分钟" << 0 << 0 << "" << -1 << -1 << "5"
                                               << "True"
                                               << "True";
    QTest::newRow("all off") << QByteArray("breakmin=5\nfullwait=True\ndndwait=True\n") << "5 分钟" << 0 << 0 << "关闭"
                             << 1 << 1 << "0"
                             << "False"
                             << "False";
    QTest::newRow("from off to 10") << QByteArray("breakmin=0\nfullwait=False\ndndwait=False\n") << "关闭" << 1 << 1
                                    << "10 分钟" << 0 << 0 << "10"
                                    << "True"
                                    << "True";
    // A hand-edited length shows the nearest choice, which OK then writes.
    QTest::newRow("hand-edited 7") << QByteArray("breakmin=7\n") << "5 分钟" << 0 << 0 << "" << -1 << -1 << "5"
                                   << "True"
                                   << "True";
    QTest::newRow("hand-edited 300") << QByteArray("breakmin=300\n") << "10 分钟" << 0 << 0 << "3 分钟" << -1 << 1
                                     << "3"
                                     << "True"
                                     << "False";
}

void TestConfigform::reminderChoices()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, breakShown);
    QFETCH(int, fullShown);
    QFETCH(int, dndShown);
    QFETCH(QString, breakChoice);
    QFETCH(int, fullChoice);
    QFETCH(int, dndChoice);
    Fixture f;
    f.folder.write(QStringLiteral("config.ini"),
                   "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n" + stored);
    LoadUserSettings(f.ini, f.state);
    QPointer<configform> form = f.open();
    QCOMPARE(Child<QComboBox>(form, "breakmin")->currentText(), breakShown);
    QCOMPARE(CheckedIndex(form, "fullwait"), fullShown);
    QCOMPARE(CheckedIndex(form, "dndwait"), dndShown);
    Press(form, "comMore");
    if (!breakChoice.isEmpty())
        Pick(form, "breakmin", breakChoice);
    if (fullChoice >= 0)
        Choose(form, "fullwait", fullChoice);
    if (dndChoice >= 0)
        Choose(form, "dndwait", dndChoice);
    Press(form, "comd1");
    QTEST(f.stored("breakmin"), "breakmin");
    QTEST(f.stored("fullwait"), "fullwait");
    QTEST(f.stored("dndwait"), "dndwait");
    QCOMPARE(QString::number(f.state.BreakMinutes), f.stored("breakmin"));
    QCOMPARE(DateText::BoolText(f.state.WaitFullScreen), f.stored("fullwait"));
    QCOMPARE(DateText::BoolText(f.state.WaitDoNotDisturb), f.stored("dndwait"));
    Flush();
}

// The daily goal on the second page: its four choices, saved with the
// others, and a goal set by hand to another number shown as the nearest
// choice.
void TestConfigform::dailyGoal_data()
{
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("choose"); // 0: nothing
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("as installed") << 10 << 0 << "comd1" << 10 << "10";
    QTest::newRow("twenty, OK") << 10 << 20 << "comd1" << 20 << "20";
    QTest::newRow("five, apply") << 15 << 5 << "comd3" << 5 << "5";
    QTest::newRow("five, cancel") << 15 << 5 << "comd2" << 5 << "";
    QTest::newRow("seven by hand") << 7 << 0 << "comd1" << 5 << "5";
}

void TestConfigform::dailyGoal()
{
    QFETCH(int, goal);
    QFETCH(int, choose);
    QFETCH(QString, how);
    QFETCH(int, shown);
    QFETCH(QString, stored);
    Fixture f;
    f.state.GoalMinutes = goal;
    QPointer<configform> form = f.open();
    Press(form, "comMore");
    auto *list = Child<QComboBox>(form, "mubiao");
    QVERIFY(list->isVisible());
    QCOMPARE(Child<QWidget>(form, "frmGoal")->geometry(), QRect(256, 206, 377, 54));
    if (choose)
        Pick(form, "mubiao", QStringLiteral("%1 分钟").arg(choose));
    QCOMPARE(list->currentText(), QStringLiteral("%1 分钟").arg(shown));
    Press(form, how.toLatin1());
    QCOMPARE(f.stored("mubiao"), stored);
    QCOMPARE(f.state.GoalMinutes, stored.isEmpty() ? goal : stored.toInt());
    delete form;
}

// The language on the second page, under the goal: the system's, Chinese or
// English, saved with the others for the next start; the windows open now
// keep theirs.
void TestConfigform::language_data()
{
    QTest::addColumn<QString>("language"); // as read at the start
    QTest::addColumn<QString>("choose");   // empty: nothing
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("as installed") << "auto"
                                  << ""
                                  << "comd1"
                                  << "跟随系统"
                                  << "auto";
    QTest::newRow("English, OK") << "auto"
                                 << "English"
                                 << "comd1"
                                 << "English"
                                 << "en";
    QTest::newRow("Chinese, apply") << "en"
                                    << "中文"
                                    << "comd3"
                                    << "中文"
                                    << "zh";
    QTest::newRow("system, cancel") << "zh"
                                    << "跟随系统"
                                    << "comd2"
                                    << "跟随系统"
                                    << "";
}

void TestConfigform::language()
{
    QFETCH(QString, language);
    QFETCH(QString, choose);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    Fixture f;
    f.state.Language = language;
    QPointer<configform> form = f.open();
    Press(form, "comMore");
    auto *list = Child<QComboBox>(form, "lang");
    QVERIFY(list->isVisible());
    QCOMPARE(Child<QGroupBox>(form, "frmLang")->title(), QStringLiteral("界面语言 Language"));
    QCOMPARE(Child<QLabel>(form, "Label12")->text(), QStringLiteral("下次启动生效"));
    if (!choose.isEmpty())
        Pick(form, "lang", choose);
    QCOMPARE(list->currentText(), shown);
    Press(form, how.toLatin1());
    QCOMPARE(f.stored("lang"), stored);
    QCOMPARE(f.state.Language, stored.isEmpty() ? language : stored);
    delete form;
}

// Micro-rests on the second page: the interval (关闭 as installed) and the
// length, saved with the others; a hand-edited interval shown as the
// nearest choice.
void TestConfigform::microRests_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("chooseMinutes"); // empty: nothing
    QTest::addColumn<QString>("chooseSeconds");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storedMinutes");
    QTest::addColumn<QString>("storedSeconds");
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    QTest::newRow("as installed") << 0 << s("") << s("") << s("comd1") << s("关闭") << s("0") << s("20");
    QTest::newRow("every 20 minutes, OK")
        << 0 << s("20 分钟") << s("") << s("comd1") << s("20 分钟") << s("20") << s("20");
    QTest::newRow("every 10, 30 seconds, apply")
        << 0 << s("10 分钟") << s("30 秒") << s("comd3") << s("10 分钟") << s("10") << s("30");
    QTest::newRow("cancel") << 15 << s("30 分钟") << s("30 秒") << s("comd2") << s("30 分钟") << s("") << s("");
    QTest::newRow("one minute by hand") << 1 << s("") << s("") << s("comd1") << s("关闭") << s("0") << s("20");
    QTest::newRow("25 by hand") << 25 << s("") << s("") << s("comd1") << s("20 分钟") << s("20") << s("20");
}

void TestConfigform::microRests()
{
    QFETCH(int, minutes);
    QFETCH(QString, chooseMinutes);
    QFETCH(QString, chooseSeconds);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    QFETCH(QString, storedMinutes);
    QFETCH(QString, storedSeconds);
    Fixture f;
    f.state.MicroMinutes = minutes;
    QPointer<configform> form = f.open();
    QVERIFY(!Child<QWidget>(form, "frmMicro")->isVisible());
    Press(form, "comMore");
    auto *list = Child<QComboBox>(form, "micromin");
    QVERIFY(list->isVisible());
    QCOMPARE(Child<QWidget>(form, "frmMicro")->geometry(), QRect(256, 260, 377, 54));
    QCOMPARE(list->count(), 5);
    QCOMPARE(Child<QComboBox>(form, "microsec")->count(), 2);
    if (!chooseMinutes.isEmpty())
        Pick(form, "micromin", chooseMinutes);
    if (!chooseSeconds.isEmpty())
        Pick(form, "microsec", chooseSeconds);
    QCOMPARE(list->currentText(), shown);
    Press(form, how.toLatin1());
    QCOMPARE(f.stored("micromin"), storedMinutes);
    QCOMPARE(f.stored("microsec"), storedSeconds);
    QCOMPARE(f.state.MicroMinutes, storedMinutes.isEmpty() ? minutes : storedMinutes.toInt());
    delete form;
}

QTEST_MAIN(TestConfigform)
#include "tst_configform.moc"
