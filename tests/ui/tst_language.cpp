#include "logic/history/historyrecorder.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/language.h"
#include "state/rwini.h"
#include "state/sqlhistorystore.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "ui/aboutus.h"
#include "ui/configform.h"
#include "ui/historyform.h"
#include "ui/hover.h"
#include "ui/leaveasker.h"
#include "ui/mainform.h"
#include "ui/microrestform.h"
#include "ui/startboxform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

// The windows in both languages. In English every text fits its control:
// the windows have fixed places for their controls, and an English text is
// often longer than the Chinese. In Chinese the windows show what they
// always showed, in the same places.
namespace {

const QDateTime Now(QDate(2026, 12, 13), QTime(15, 0, 0));

QString Name(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p; p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}

QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Where a text of the control is wider (or, wrapped, taller) than the room
// the control gives it: "<control> '<text>' needs N, has M".
QString Clip(const QWidget *w, const QString &text, int needed, int has)
{
    return QStringLiteral("%1 '%2' needs %3, has %4").arg(Name(w), text).arg(needed).arg(has);
}

// The room a label gives its text is its contents, less its margin and
// indent; a radio button's is what its style leaves beside the indicator.
QStringList ClippedIn(QWidget *window)
{
    QStringList clipped;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisibleTo(window))
            continue;
        const QFontMetrics fm(w->font());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            const int indent = std::max(0, label->indent());
            const int room = label->contentsRect().width() - 2 * label->margin() - indent;
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (rich) {
                // A link, say: the width its words take, laid out as the label does.
                QTextDocument text;
                text.setDefaultFont(label->font());
                text.setDocumentMargin(0);
                text.setHtml(label->text());
                const int needed = int(std::ceil(text.idealWidth()));
                if (!label->wordWrap() && needed > room)
                    clipped << Clip(w, text.toPlainText(), needed, room);
            } else if (label->wordWrap()) {
                const int height = label->heightForWidth(label->width());
                if (height > label->height())
                    clipped << Clip(w, label->text(), height, label->height());
            } else if (fm.horizontalAdvance(label->text()) > room) {
                clipped << Clip(w, label->text(), fm.horizontalAdvance(label->text()), room);
            }
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            const QStyle *style = radio->style();
            const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
                                  style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
            const int needed = fm.horizontalAdvance(Plain(radio->text()));
            if (needed > radio->width() - indicator)
                clipped << Clip(w, radio->text(), needed, radio->width() - indicator);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A few pixels on either side, inside the button's bevel.
            const int needed = fm.horizontalAdvance(Plain(button->text())) + 8;
            if (!button->text().isEmpty() && needed > button->width())
                clipped << Clip(w, button->text(), needed, button->width());
        } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
            const int needed = fm.horizontalAdvance(frame->title()) + 16;
            if (needed > frame->width())
                clipped << Clip(w, frame->title(), needed, frame->width());
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // Each choice beside the drop-down arrow.
            const int arrow = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 8;
            for (int i = 0; i < list->count(); ++i) {
                const int needed = fm.horizontalAdvance(list->itemText(i)) + arrow;
                if (needed > list->width())
                    clipped << Clip(w, list->itemText(i), needed, list->width());
            }
        }
    }
    return clipped;
}

// A grab of the window for a look by eye, when QUELLMOR_SHOTS names a folder.
void Shoot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUELLMOR_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString Suffix()
{
    return CurrentLanguage() == Language::English ? QStringLiteral("-en") : QStringLiteral("-zh");
}

struct Windows
{
    Windows()
    {
        folder.write(QStringLiteral("config.ini"),
                     "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n");
    }
    TestFolder folder{TestFolder::WithDataSet};
    Rwini ini{folder.path()};
    ManualClock clock{Now};
    FakeAutostart autostart;
    AppState state;
    RecordingOpener opener;
};

// Opens each window in the language in use, takes its grab (see Shoot) and
// returns the texts that do not fit.
QStringList MeasureWindows(QObject *context)
{
    Windows w;
    QStringList clipped;

    mainform main(w.state, w.ini, w.folder.path(), QStringLiteral("www.example.test"));
    main.show();
    clipped << ClippedIn(&main);
    // The hint line under the buttons shows each control's hint in turn.
    QLabel *tip = main.findChild<QLabel *>(QStringLiteral("labTip"));
    if (!tip)
        return {QStringLiteral("the main window has no hint line")};
    QStringList hints{BareWindowHint(QDateTime(QDate(2026, 12, 13), QTime(16, 0)))};
    for (const char *control : {"LabConfig", "Comhand", "comStart", "ComHide"})
        hints << ControlHint(QLatin1String(control));
    for (const QString &hint : std::as_const(hints)) {
        if (hint.isEmpty())
            clipped << QStringLiteral("a control has no hint");
        const int needed = QFontMetrics(tip->font()).horizontalAdvance(hint);
        if (needed > tip->width())
            clipped << Clip(tip, hint, needed, tip->width());
    }
    Shoot(&main, QStringLiteral("main") + Suffix());
    // The tray menu sizes itself to its texts.
    for (QMenu *menu : {main.mnuTray, main.mnuPause}) {
        menu->adjustSize();
        Shoot(menu, menu->objectName() + Suffix());
    }

    auto *config = new configform(w.state, w.folder.path());
    config->show();
    clipped << ClippedIn(config);
    Shoot(config, QStringLiteral("settings") + Suffix());
    config->showSecondPage(true);
    clipped << ClippedIn(config);
    Shoot(config, QStringLiteral("settings2") + Suffix());
    config->close();

    auto *popup = new startboxform(w.state, w.folder.path());
    popup->showReminder();
    clipped << ClippedIn(popup);
    Shoot(popup, QStringLiteral("popup") + Suffix());
    popup->close();

    // The micro-rest prompt, at both lengths of gaze.
    for (const int seconds : {20, 30}) {
        auto *micro = new microrestform(seconds);
        micro->showPrompt();
        clipped << ClippedIn(micro);
        Shoot(micro, QStringLiteral("micro%1").arg(seconds) + Suffix());
        micro->dismiss();
    }

    auto *about = new aboutus(QStringLiteral("www.quellmor.example"), w.folder.path(), w.opener);
    about->show();
    clipped << ClippedIn(about);
    Shoot(about, QStringLiteral("about") + Suffix());
    about->close();

    SqlHistoryStore store{HistoryStore::InMemory()};
    HistoryRecorder recorder(store, w.clock, w.state);
    historyform history(recorder);
    history.show();
    if (!QTest::qWaitForWindowExposed(&history))
        clipped << QStringLiteral("the history window was not shown");
    clipped << ClippedIn(&history);
    Shoot(&history, QStringLiteral("history") + Suffix());

    // The leave question is a message box, which sizes itself to its
    // texts; measured while it is open.
    QTimer::singleShot(0, context, [&clipped] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("leaveQuestion") && top->isVisible()) {
                clipped << ClippedIn(top);
                Shoot(top, QStringLiteral("leave") + Suffix());
                static_cast<QMessageBox *>(top)->reject();
            }
        }
    });
    MessageBoxLeaveAsker asker;
    if (asker.confirmLeave(nullptr))
        clipped << QStringLiteral("the leave question was not answered No");

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return clipped;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { UseLanguage(Language::Chinese); }

    // Every text of every window, in English.
    void englishFitsTheWindows()
    {
        QVERIFY(UseLanguage(Language::English));
        const QStringList clipped = MeasureWindows(this);
        for (const QString &c : clipped)
            qWarning("clipped: %s", qPrintable(c));
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The same windows in Chinese, for a look at both side by side.
    void chineseShots()
    {
        if (qEnvironmentVariableIsEmpty("QUELLMOR_SHOTS"))
            QSKIP("grabs are taken when QUELLMOR_SHOTS names a folder");
        QVERIFY(UseLanguage(Language::Chinese));
        MeasureWindows(this);
    }

    // The Chinese the windows always showed, in the places they always had,
    // when the system speaks Chinese or the setting asks for it.
    void chineseIsUnchanged()
    {
        QVERIFY(UseLanguage(ChooseLanguage(QStringLiteral("zh"), QLocale(QLocale::English))));
        Windows w;
        mainform main(w.state, w.ini, w.folder.path(), QStringLiteral("www.example.test"));
        main.show();
        QCOMPARE(main.comStart->text(), QStringLiteral("倒计时模式"));
        QCOMPARE(main.LabConfig->text(), QStringLiteral("软件设置"));
        QCOMPARE(main.LabConfig->geometry(), QRect(591, 92, 49, 17));
        QCOMPARE(main.mnuPause->title(), QStringLiteral("暂停提醒"));
        QCOMPARE(main.mnuPause->actions().value(3)->text(), QStringLiteral("直到明天"));
        QCOMPARE(ControlHint(QStringLiteral("ComHide")), QStringLiteral("关闭窗口，程序将在系统后台微资源待命。"));

        configform config(w.state, w.folder.path());
        auto *ok = config.findChild<QPushButton *>(QStringLiteral("comd1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("确 定"));
        QCOMPARE(ok->geometry(), QRect(344, 388, 75, 24));
        auto *label = config.findChild<QLabel *>(QStringLiteral("Label8"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("算休息，重新计时"));
        QCOMPARE(label->geometry(), QRect(216, 28, 129, 21));
        auto *frame = config.findChild<QGroupBox *>(QStringLiteral("Frame3"));
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("关闭时最小化到托盘"));
        QCOMPARE(frame->geometry(), QRect(256, 304, 377, 56));

        startboxform popup(w.state, w.folder.path());
        QCOMPARE(popup.ComLater->text(), QStringLiteral("稍后提醒"));
        QCOMPARE(popup.ComLater->geometry(), QRect(172, 160, 77, 25));
        QCOMPARE(popup.Label1->geometry(), QRect(116, 112, 53, 13));
    }

    // English texts where the translation is in use; the product's name and
    // the numbers it shows stay as they are.
    void englishTexts()
    {
        QVERIFY(UseLanguage(Language::English));
        Windows w;
        mainform main(w.state, w.ini, w.folder.path(), QStringLiteral("www.example.test"));
        main.show();
        QCOMPARE(main.comStart->text(), QStringLiteral("Countdown"));
        QCOMPARE(main.mnuPause->title(), QStringLiteral("Pause reminders"));
        QCOMPARE(main.windowTitle(), QStringLiteral("Quellmor"));
        startboxform popup(w.state, w.folder.path());
        // Its two ways out plainly apart.
        QCOMPARE(popup.ComCancel->text(), QStringLiteral("Skip this time"));
        QCOMPARE(popup.ComLater->text(), QStringLiteral("In 10 min"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
