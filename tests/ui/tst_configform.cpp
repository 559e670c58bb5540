/*
 * Qt Test suite that drives the settings dialog the way a user would, through its named child
 * controls. A Fixture builds the dialog from a UserSettings value and a temporary folder, and
 * records every value the dialog emits through chosen. Helpers find controls by object name, abort
 * the run when one is missing, click radio pairs, pick list entries by text and press buttons.
 * Each test sets the starting settings, either directly or by loading a written config.ini through
 * Rwini and LoadUserSettings, then opens the dialog, acts on it and checks both the widgets and
 * the settings handed on. Tests that end the dialog run pending deferred deletes, so the QPointer
 * can show that the dialog removed itself.
 */
#include "state/rwini.h"
#include "state/usersettings.h"
#include "support/testfolder.h"
#include "ui/configform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The dialog as the program opens it: it shows the settings it is given and
// hands on what the user chose, which the fixture keeps.
struct Fixture
{
    // Temporary folder whose path is passed to the dialog; the reminder tests also write
    // config.ini into it before loading the settings.
    TestFolder folder;
    // Settings the dialog starts from. Tests must edit this before open(), because open() passes
    // it only at construction.
    UserSettings shown;
    // Every UserSettings emitted by chosen, in order. Its size counts the hand-ons: 0 after Cancel
    // or closing, 1 after OK or a single Apply.
    QList<UserSettings> chosen;

    // Returns a guarded pointer because OK, Cancel and closing remove the dialog later. The
    // QPointer turns null once the deferred delete has run, which tests check after Flush.
    QPointer<configform> open()
    {
        auto *form = new configform(shown, folder.path());
        // The form is the connection's context object, so the connection is dropped when the form
        // is destroyed.
        QObject::connect(form, &configform::chosen, form, [this](const UserSettings &s) { chosen << s; });
        form->show();
        return form;
    }
    // The one choice handed on.
    UserSettings last() const
    {
        // Any count other than one aborts the whole run. For example, Cancel gives zero and Apply
        // followed by OK would give two, so a test expecting a single choice fails loudly instead
        // of reading a stale value.
        if (chosen.size() != 1)
            qFatal("%d choices handed on", int(chosen.size()));
        return chosen.last();
    }
};

// Searches the whole child tree under the form by object name. A missing name aborts with qFatal
// rather than failing a single row, since every later step would dereference null.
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
    // Builds names such as "wstart_1" from pair "wstart" and index 1. The temporary byte array
    // lives until the statement ends, which covers the lookup.
    return Child<QRadioButton>(form, QStringLiteral("%1_%2").arg(QLatin1String(pair)).arg(index).toLatin1());
}

// Returns 0 or 1 for the checked option of a pair, or -1 when neither option is checked. Only
// indices 0 and 1 are examined.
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
    // click() emits clicked as a user's click does, which setChecked would not, so the dialog's
    // click handlers run.
    Option(form, pair, index)->click();
}

void Pick(QWidget *form, const char *list, const QString &text)
{
    auto *combo = Child<QComboBox>(form, list);
    // Matches an entry's whole text, for example "10" in the delay list. findText gives -1 when no
    // entry matches, and the check then fails with the text as its message.
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
}

void Press(QWidget *form, const char *button)
{
    Child<QPushButton>(form, button)->click();
}

// Runs only the pending deleteLater requests, across all objects, so a dialog that scheduled its
// own deletion is gone before a QPointer check. Other posted events stay queued.
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each private slot is a test. A slot ending in _data fills the table of rows, and the test of the
// same name runs once for each row.
class TestConfigform : public QObject
{
    Q_OBJECT

private slots:
    void shownSettings_data();
    void shownSettings();
    void lists();
    void choicesHandedOn_data();
    void choicesHandedOn();
    void applyThenCancel();
    void closing_data();
    void closing();
    void secondPage();
    void reminderChoices_data();
    void reminderChoices();
    void warningBeforeReminder_data();
    void warningBeforeReminder();
    void secondPageLists_data();
    void secondPageLists();
};

// Columns hold the five settings given, then what the dialog must show: the two list texts and the
// checked index of each radio pair. As the first two rows show, index 0 means true for wstart and
// minop, while index 1 means true for autohideButtom.
void TestConfigform::shownSettings_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("minop");
    QTest::addColumn<bool>("autohide");
    QTest::addColumn<QString>("delayShown");
    QTest::addColumn<QString>("nextsShown");
    QTest::addColumn<int>("wstartIndex");
    QTest::addColumn<int>("minopIndex");
    QTest::addColumn<int>("autohideIndex");

    QTest::newRow("all on") << 5 << 1 << true << true << true << "5"
                            << "1" << 0 << 0 << 1;
    QTest::newRow("all off") << 15 << 5 << false << false << false << "15"
                             << "5" << 1 << 1 << 0;
    // Out of range: the nearest entry.
    QTest::newRow("delay 600, nexts 0") << 600 << 0 << false << true << true << "15"
                                        << "1" << 1 << 0 << 1;
    QTest::newRow("delay 2, nexts 9") << 2 << 9 << false << true << true << "3"
                                      << "5" << 1 << 0 << 1;
    // Negative values clamp to the first entries, "3" and "1", just as values below the range do.
    QTest::newRow("negative") << -7 << -1 << false << true << true << "3"
                              << "1" << 1 << 0 << 1;
}

void TestConfigform::shownSettings()
{
    QFETCH(int, delay);
    QFETCH(int, nexts);
    QFETCH(bool, autoStart);
    QFETCH(bool, minop);
    QFETCH(bool, autohide);
    // A fresh fixture per row, so settings, folder and recorded choices never carry over between
    // rows.
    Fixture f;
    f.shown.DelayMinutes = delay;
    f.shown.RemindHours = nexts;
    f.shown.AutoStart = autoStart;
    f.shown.MinimizeToTray = minop;
    f.shown.AutoHidePopup = autohide;

    QPointer<configform> form = f.open();
    QTEST(Child<QComboBox>(form, "delay")->currentText(), "delayShown");
    QTEST(Child<QComboBox>(form, "nexts")->currentText(), "nextsShown");
    QTEST(CheckedIndex(form, "wstart"), "wstartIndex");
    QTEST(CheckedIndex(form, "minop"), "minopIndex");
    QTEST(CheckedIndex(form, "autohideButtom"), "autohideIndex");
    // Showing alone hands nothing on.
    QCOMPARE(f.chosen.size(), 0);

    // OK hands on what is shown: always numbers from the lists.
    Press(form, "comd1");
    // The result is compared as text, so an out-of-range row must hand on the clamped number:
    // delay 600 shows "15" and hands on 15, not 600.
    QTEST(QString::number(f.last().DelayMinutes), "delayShown");
    QTEST(QString::number(f.last().RemindHours), "nextsShown");
    QCOMPARE(f.last().AutoStart, autoStart);
    QCOMPARE(f.last().MinimizeToTray, minop);
    QCOMPARE(f.last().AutoHidePopup, autohide);
    // The pointer is only null after deferred deletes run, which shows that OK removes the dialog
    // by scheduling its deletion.
    Flush();
    QVERIFY(form.isNull());
}

void TestConfigform::lists()
{
    Fixture f;
    QPointer<configform> form = f.open();
    // Collects every entry's text in order, so a whole list can be compared at once.
    const auto texts = [](QComboBox *combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    auto *delay = Child<QComboBox>(form, "delay");
    auto *nexts = Child<QComboBox>(form, "nexts");
    // Neither list is editable, so the user can only pick a listed value and never type one.
    QVERIFY(!delay->isEditable());
    QVERIFY(!nexts->isEditable());
    // Delay runs from 3 to 15 in steps of 1, thirteen entries in all.
    QCOMPARE(texts(delay), QStringList({"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}));
    QCOMPARE(texts(nexts), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(texts(Child<QComboBox>(form, "breakmin")), QStringList({"关闭", "3 分钟", "5 分钟", "10 分钟"}));
    QCOMPARE(texts(Child<QComboBox>(form, "mubiao")), QStringList({"5 分钟", "10 分钟", "15 分钟", "20 分钟"}));
    QCOMPARE(texts(Child<QComboBox>(form, "micromin")),
             QStringList({"关闭", "10 分钟", "15 分钟", "20 分钟", "30 分钟"}));
    QCOMPARE(texts(Child<QComboBox>(form, "microsec")), QStringList({"20 秒", "30 秒"}));
    QCOMPARE(texts(Child<QComboBox>(form, "lang")), QStringList({"跟随系统", "中文", "English"}));
    // Each list says what it sets to a screen reader, not only its value.
    QStringList unnamed;
    for (QComboBox *list : form->findChildren<QComboBox *>()) {
        // A list counts as unnamed when its accessible name is empty or its description differs
        // from that name, so both must be set and equal.
        if (list->accessibleName().isEmpty() || list->accessibleDescription() != list->accessibleName())
            unnamed << list->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // With micro-rests off their length stands greyed, and comes back with them.
    auto *micromin = Child<QComboBox>(form, "micromin");
    auto *microsec = Child<QComboBox>(form, "microsec");
    micromin->setCurrentIndex(0);
    QVERIFY(!microsec->isEnabled());
    // The label named Label14 must follow the same enabled state as microsec.
    QVERIFY(!Child<QLabel>(form, "Label14")->isEnabled());
    micromin->setCurrentIndex(2);
    QVERIFY(microsec->isEnabled());
    QVERIFY(Child<QLabel>(form, "Label14")->isEnabled());
    QCOMPARE(form->windowTitle(), QStringLiteral("Quellmor电脑版"));
    QCOMPARE(form->size(), QSize(659, 443));
    // Equal minimum and maximum sizes fix the dialog at 659 by 443, so it cannot be resized.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    // Deleted directly because nothing in this test closes the dialog; the fixture's connection
    // goes with it.
    delete form;
}

// Each row sets AutoStart beforehand, clicks one option in each pair (-1 leaves a pair as shown),
// picks a delay, and gives the three flags expected after OK. The "nothing chosen" row shows that
// untouched pairs hand back what they showed.
void TestConfigform::choicesHandedOn_data()
{
    QTest::addColumn<bool>("autoStartBefore");
    QTest::addColumn<int>("wstartChoice");
    QTest::addColumn<int>("minopChoice");
    QTest::addColumn<int>("autohideChoice");
    QTest::addColumn<QString>("delayChoice");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("minimizeToTray");
    QTest::addColumn<bool>("autoHide");

    QTest::newRow("start with system") << false << 0 << 0 << 1 << "12" << true << true << true;
    QTest::newRow("start by hand") << true << 1 << 0 << 1 << "3" << false << true << true;
    QTest::newRow("nothing chosen") << true << -1 << -1 << -1 << "5" << true << true << false;
    // Index 1 of autohideButtom is the "closes itself" choice.
    QTest::newRow("pop-up stays") << false << 1 << 1 << 0 << "15" << false << false << false;
    QTest::newRow("pop-up closes itself") << false << 1 << 1 << 1 << "4" << false << false << true;
}

void TestConfigform::choicesHandedOn()
{
    QFETCH(bool, autoStartBefore);
    QFETCH(int, wstartChoice);
    QFETCH(int, minopChoice);
    QFETCH(int, autohideChoice);
    QFETCH(QString, delayChoice);
    Fixture f;
    f.shown.AutoStart = autoStartBefore;
    // Fixed at false, so a row that leaves autohideButtom alone expects false, while clicking its
    // index 1 gives true.
    f.shown.AutoHidePopup = false;

    QPointer<configform> form = f.open();
    if (wstartChoice >= 0)
        Choose(form, "wstart", wstartChoice);
    if (minopChoice >= 0)
        Choose(form, "minop", minopChoice);
    if (autohideChoice >= 0)
        Choose(form, "autohideButtom", autohideChoice);
    // A delay is picked in every row, so each row also checks that the picked text comes back as
    // the same number.
    Pick(form, "delay", delayChoice);
    Press(form, "comd1");

    QTEST(f.last().AutoStart, "autoStart");
    QTEST(f.last().MinimizeToTray, "minimizeToTray");
    QTEST(f.last().AutoHidePopup, "autoHide");
    QCOMPARE(QString::number(f.last().DelayMinutes), delayChoice);
    // What the dialog does not show goes back as it came.
    UserSettings rest = f.last();
    // Overwriting the four fields the dialog changed with their given values leaves only the
    // untouched fields, so a single == check covers all of them.
    rest.AutoStart = f.shown.AutoStart;
    rest.MinimizeToTray = f.shown.MinimizeToTray;
    rest.AutoHidePopup = f.shown.AutoHidePopup;
    rest.DelayMinutes = f.shown.DelayMinutes;
    QVERIFY(rest == f.shown);
    // Lets the deletion that OK scheduled run within this row.
    Flush();
}

void TestConfigform::applyThenCancel()
{
    Fixture f;
    QPointer<configform> form = f.open();
    // Watches unloaded to tell Apply, which must not emit it, from Cancel, which emits it once.
    QSignalSpy spy(form.data(), &configform::unloaded);
    Pick(form, "delay", QStringLiteral("10"));
    Choose(form, "minop", 1);
    Press(form, "comd3");
    // Apply hands the choices on and leaves the dialog open.
    QCOMPARE(f.last().DelayMinutes, 10);
    QCOMPARE(f.last().MinimizeToTray, false);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(spy.count(), 0);

    // Changes made after Apply that Cancel must drop: no second value may reach chosen.
    Pick(form, "delay", QStringLiteral("7"));
    Choose(form, "minop", 0);
    Choose(form, "autohideButtom", 0);
    Press(form, "comd2");

    QCOMPARE(spy.count(), 1);
    // Still only the value from Apply: Cancel added nothing, so the last value handed on keeps
    // delay 10.
    QCOMPARE(f.chosen.size(), 1);
    Flush();
    QVERIFY(form.isNull());
}

void TestConfigform::closing_data()
{
    // how names the button to press; an empty string means calling close() on the window directly.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hands");
    QTest::newRow("OK") << "comd1" << true;
    QTest::newRow("cancel") << "comd2" << false;
    QTest::newRow("close box") << "" << false;
}

void TestConfigform::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, hands);
    Fixture f;
    QPointer<configform> form = f.open();
    Pick(form, "delay", QStringLiteral("9"));

    int unloads = 0;
    int chosenAtUnload = -1;
    // Records how many choices had been handed on at the moment of unloading. After OK this is
    // already 1, which shows chosen is emitted before unloaded.
    connect(form, &configform::unloaded, this, [&] {
        ++unloads;
        chosenAtUnload = int(f.chosen.size());
    });
    // close() sends a close event, which must act like Cancel here: one unload and nothing handed
    // on.
    if (how.isEmpty())
        form->close();
    else
        Press(form, how.toLatin1());

    QCOMPARE(unloads, 1);
    // OK hands the choices on before the dialog unloads.
    QCOMPARE(chosenAtUnload, hands ? 1 : 0);
    if (hands)
        QCOMPARE(f.last().DelayMinutes, 9);
    // A second close before the deletion is not a second unload.
    if (form)
        form->close();
    QCOMPARE(unloads, 1);
    Flush();
    QVERIFY(form.isNull());
}

// The reminder choices sit on a second page in the place of the first
// page's frames, which keep their places; its seven frames stand closer
// together, within the same panel.
void TestConfigform::secondPage()
{
    Fixture f;
    QPointer<configform> form = f.open();
    const QStringList first{"frm1", "Frame4", "Frame1", "Frame2", "Frame3"};
    const QStringList second{"frmBreak", "frmFull", "frmDnd", "frmCall", "frmGoal", "frmMicro", "frmLang"};
    QList<QRect> places;
    // Expected second-page frames sit 48 pixels apart starting at y 44; for example the third,
    // index 2, is at y 140.
    for (int i = 0; i < second.size(); ++i)
        places << QRect(256, 44 + 48 * i, 377, 48);
    // Returns the names of the listed frames that are visible, in the given order, so comparing
    // the result with the full list checks that all of them are shown.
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
    // secondPageShown must report the page that comMore has just switched to.
    QVERIFY(form->secondPageShown());
    QCOMPARE(visible(first), QStringList());
    QCOMPARE(visible(second), second);
    QCOMPARE(more->text(), QStringLiteral("返回"));
    for (int i = 0; i < second.size(); ++i)
        QCOMPARE(Child<QWidget>(form, second[i].toLatin1())->geometry(), places[i]);
    // The three bottom buttons stay visible on either page.
    for (const char *button : {"comd1", "comd2", "comd3"})
        QVERIFY(Child<QWidget>(form, button)->isVisible());
    // The language is named in both languages, and applies at the next start.
    QCOMPARE(Child<QGroupBox>(form, "frmLang")->title(), QStringLiteral("界面语言 Language"));
    QCOMPARE(Child<QLabel>(form, "Label12")->text(), QStringLiteral("下次启动生效"));

    Press(form, "comMore");
    QCOMPARE(visible(first), first);
    QCOMPARE(visible(second), QStringList());
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(Child<QWidget>(form, first[i].toLatin1())->geometry(), QRect(256, 48 + 64 * i, 377, 56));
    // Closed and flushed here so the dialog does not outlive the fixture.
    form->close();
    Flush();
}

// The note a minute before a reminder: the check box beside the interval
// shows the setting (off in an older file) and hands on what the user left.
void TestConfigform::warningBeforeReminder_data()
{
    // stored holds extra [basec] lines appended to the written config.ini; an empty value gives a
    // file with no warnbefore key.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("older file, off") << QByteArray() << false << false << false;
    QTest::newRow("turned on") << QByteArray("warnbefore=False\n") << false << true << true;
    QTest::newRow("kept on") << QByteArray("warnbefore=True\n") << true << false << true;
    QTest::newRow("turned off") << QByteArray("warnbefore=True\n") << true << true << false;
}

void TestConfigform::warningBeforeReminder()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, click);
    Fixture f;
    // The other keys are written as well, so LoadUserSettings reads a full [basec] section and
    // only warnbefore varies between rows.
    f.folder.write(QStringLiteral("config.ini"),
                   "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n" + stored);
    Rwini ini(f.folder.path());
    // Loads through the same reader the program uses, so the shown state comes from parsing the
    // stored text rather than from a value set by hand.
    LoadUserSettings(ini, f.shown);
    QPointer<configform> form = f.open();
    auto *box = Child<QCheckBox>(form, "warnbefore");
    QVERIFY(box->isVisible());
    QTEST(box->isChecked(), "shown");
    if (click)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    Press(form, "comd1");
    QTEST(f.last().WarnBeforeRemind, "chosen");
    Flush();
}

// Rows give the stored reminder keys, what the dialog shows first, the choices then made (empty or
// -1 means none), and the values expected after OK. For the three wait pairs, index 0 stands for
// true: True shows 0 and False shows 1.
void TestConfigform::reminderChoices_data()
{
    QTest::addColumn<QByteArray>("stored"); // the reminder keys in [basec]
    QTest::addColumn<QString>("breakShown");
    QTest::addColumn<int>("fullShown");
    QTest::addColumn<int>("dndShown");
    QTest::addColumn<int>("callShown");
    QTest::addColumn<QString>("breakChoice");
    QTest::addColumn<int>("fullChoice");
    QTest::addColumn<int>("dndChoice");
    QTest::addColumn<int>("callChoice");
    QTest::addColumn<int>("breakMinutes");
    QTest::addColumn<bool>("waitFullScreen");
    QTest::addColumn<bool>("waitDoNotDisturb");
    QTest::addColumn<bool>("waitInCall");

    // An older file without the keys shows the defaults.
    QTest::newRow("older file, defaults kept")
        << QByteArray() << "5 分钟" << 0 << 0 << 0 << "" << -1 << -1 << -1 << 5 << true << true << true;
    QTest::newRow("all off") << QByteArray("breakmin=5\nfullwait=True\ndndwait=True\ncallwait=True\n") << "5 分钟" << 0
                             << 0 << 0 << "关闭" << 1 << 1 << 1 << 0 << false << false << false;
    QTest::newRow("from off to 10") << QByteArray("breakmin=0\nfullwait=False\ndndwait=False\ncallwait=False\n")
                                    << "关闭" << 1 << 1 << 1 << "10 分钟" << 0 << 0 << 0 << 10 << true << true << true;
    // A hand-edited length shows the nearest choice, which OK then hands on.
    QTest::newRow("hand-edited 7") << QByteArray("breakmin=7\n") << "5 分钟" << 0 << 0 << 0 << "" << -1 << -1 << -1 << 5
                                   << true << true << true;
    // breakmin 300 shows the top entry, 10 分钟. The row then picks 3 分钟 and clicks dndwait index 1,
    // so it expects 3 and WaitDoNotDisturb false, with the other two waits left true.
    QTest::newRow("hand-edited 300") << QByteArray("breakmin=300\n") << "10 分钟" << 0 << 0 << 0 << "3 分钟" << -1 << 1
                                     << -1 << 3 << true << false << true;
}

void TestConfigform::reminderChoices()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, breakShown);
    QFETCH(int, fullShown);
    QFETCH(int, dndShown);
    QFETCH(int, callShown);
    QFETCH(QString, breakChoice);
    QFETCH(int, fullChoice);
    QFETCH(int, dndChoice);
    QFETCH(int, callChoice);
    Fixture f;
    f.folder.write(QStringLiteral("config.ini"),
                   "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n" + stored);
    Rwini ini(f.folder.path());
    LoadUserSettings(ini, f.shown);
    QPointer<configform> form = f.open();
    // Read before switching pages: a hidden list and hidden options still hold their current
    // state.
    QCOMPARE(Child<QComboBox>(form, "breakmin")->currentText(), breakShown);
    QCOMPARE(CheckedIndex(form, "fullwait"), fullShown);
    QCOMPARE(CheckedIndex(form, "dndwait"), dndShown);
    QCOMPARE(CheckedIndex(form, "callwait"), callShown);
    // The choices are made after comMore has switched to the second page, where these controls
    // sit.
    Press(form, "comMore");
    if (!breakChoice.isEmpty())
        Pick(form, "breakmin", breakChoice);
    if (fullChoice >= 0)
        Choose(form, "fullwait", fullChoice);
    if (dndChoice >= 0)
        Choose(form, "dndwait", dndChoice);
    if (callChoice >= 0)
        Choose(form, "callwait", callChoice);
    Press(form, "comd1");
    QTEST(f.last().BreakMinutes, "breakMinutes");
    QTEST(f.last().WaitFullScreen, "waitFullScreen");
    QTEST(f.last().WaitDoNotDisturb, "waitDoNotDisturb");
    QTEST(f.last().WaitInCall, "waitInCall");
    Flush();
}

namespace {

// The setting each list of the second page shows.
QVariant Get(const QByteArray &list, const UserSettings &s)
{
    if (list == "mubiao")
        return s.GoalMinutes;
    if (list == "micromin")
        return s.MicroMinutes;
    if (list == "microsec")
        return s.MicroSeconds;
    if (list == "lang")
        return s.Language;
    qFatal("no list %s", list.constData());
}

// The inverse of Get: stores the row's value into the field for that list, converting it with
// toInt or toString to match the field's type.
void Set(const QByteArray &list, UserSettings &s, const QVariant &value)
{
    if (list == "mubiao")
        s.GoalMinutes = value.toInt();
    else if (list == "micromin")
        s.MicroMinutes = value.toInt();
    else if (list == "microsec")
        s.MicroSeconds = value.toInt();
    else if (list == "lang")
        s.Language = value.toString();
    else
        qFatal("no list %s", list.constData());
}

} // namespace

// The lists of the second page below the reminder choices: the daily goal,
// the micro-rests (interval, 关闭 as installed, and length) and the
// language. Each shows its setting, a hand-edited number as the nearest
// choice, and hands on what it shows with OK or Apply; Cancel hands nothing.
void TestConfigform::secondPageLists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QString>("pick"); // empty: nothing
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("handedOn"); // invalid: nothing handed on

    // Turns each UTF-8 literal into a QString for the QString columns.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    QTest::newRow("goal as installed") << QByteArray("mubiao") << QVariant(10) << s("") << s("comd1") << s("10 分钟")
                                       << QVariant(10);
    QTest::newRow("goal twenty, OK") << QByteArray("mubiao") << QVariant(10) << s("20 分钟") << s("comd1")
                                     << s("20 分钟") << QVariant(20);
    QTest::newRow("goal five, apply") << QByteArray("mubiao") << QVariant(15) << s("5 分钟") << s("comd3")
                                      << s("5 分钟") << QVariant(5);
    QTest::newRow("goal five, cancel") << QByteArray("mubiao") << QVariant(15) << s("5 分钟") << s("comd2")
                                       << s("5 分钟") << QVariant();
    // 7 is 2 away from 5 and 3 away from 10, so the nearest entry, 5 分钟, is shown and 5 is handed
    // on.
    QTest::newRow("goal seven by hand") << QByteArray("mubiao") << QVariant(7) << s("") << s("comd1") << s("5 分钟")
                                        << QVariant(5);
    QTest::newRow("language as installed")
        << QByteArray("lang") << QVariant(s("auto")) << s("") << s("comd1") << s("跟随系统") << QVariant(s("auto"));
    // Languages are handed on as codes: picking English gives "en", the 中文 entry gives "zh", and
    // "auto" shows the first entry.
    QTest::newRow("English, OK") << QByteArray("lang") << QVariant(s("auto")) << s("English") << s("comd1")
                                 << s("English") << QVariant(s("en"));
    QTest::newRow("Chinese, apply") << QByteArray("lang") << QVariant(s("en")) << s("中文") << s("comd3") << s("中文")
                                    << QVariant(s("zh"));
    QTest::newRow("system, cancel") << QByteArray("lang") << QVariant(s("zh")) << s("跟随系统") << s("comd2")
                                    << s("跟随系统") << QVariant();
    QTest::newRow("micro-rests as installed")
        << QByteArray("micromin") << QVariant(0) << s("") << s("comd1") << s("关闭") << QVariant(0);
    QTest::newRow("every 20 minutes, OK")
        << QByteArray("micromin") << QVariant(0) << s("20 分钟") << s("comd1") << s("20 分钟") << QVariant(20);
    QTest::newRow("every 10, apply") << QByteArray("micromin") << QVariant(0) << s("10 分钟") << s("comd3")
                                     << s("10 分钟") << QVariant(10);
    QTest::newRow("every 30, cancel") << QByteArray("micromin") << QVariant(15) << s("30 分钟") << s("comd2")
                                      << s("30 分钟") << QVariant();
    // One minute is nearer to 0 than to 10, so the list shows 关闭 and hands on 0.
    QTest::newRow("one minute by hand") << QByteArray("micromin") << QVariant(1) << s("") << s("comd1") << s("关闭")
                                        << QVariant(0);
    // 25 lies 5 away from both 20 and 30 and shows 20 分钟, so a tie goes to the lower entry.
    QTest::newRow("25 by hand") << QByteArray("micromin") << QVariant(25) << s("") << s("comd1") << s("20 分钟")
                                << QVariant(20);
    QTest::newRow("length as installed") << QByteArray("microsec") << QVariant(20) << s("") << s("comd1") << s("20 秒")
                                         << QVariant(20);
    QTest::newRow("30 seconds, apply") << QByteArray("microsec") << QVariant(20) << s("30 秒") << s("comd3")
                                       << s("30 秒") << QVariant(30);
    QTest::newRow("30 seconds, cancel") << QByteArray("microsec") << QVariant(20) << s("30 秒") << s("comd2")
                                        << s("30 秒") << QVariant();
}

void TestConfigform::secondPageLists()
{
    QFETCH(QByteArray, list);
    QFETCH(QVariant, given);
    QFETCH(QString, pick);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    QFETCH(QVariant, handedOn);
    Fixture f;
    Set(list, f.shown, given);
    QPointer<configform> form = f.open();
    auto *combo = Child<QComboBox>(form, list.constData());
    // Hidden at first because the list belongs to the second page.
    QVERIFY(!combo->isVisible());
    Press(form, "comMore");
    QVERIFY(combo->isVisible());
    QVERIFY(!combo->isEditable());
    if (!pick.isEmpty())
        Pick(form, list.constData(), pick);
    QCOMPARE(combo->currentText(), shown);
    Press(form, how.toLatin1());
    // An invalid handedOn marks the Cancel rows, which must add nothing to chosen.
    if (handedOn.isValid())
        QCOMPARE(Get(list, f.last()), handedOn);
    else
        QCOMPARE(f.chosen.size(), 0);
    // Deleted at once whether or not the pressed button had scheduled a deletion; a pending
    // deferred delete is dropped along with the object.
    delete form;
}

QTEST_MAIN(TestConfigform)
#include "tst_configform.moc"
