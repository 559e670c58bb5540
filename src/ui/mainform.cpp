#include "mainform.h"

#include "art/faceart.h"
#include "logic/chart/chartpicture.h"
#include "logic/chart/runlog.h"
#include "logic/feed/feedcolor.h"
#include "logic/feed/feedloader.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/openlink.h"
#include "state/rwini.h"
#include "state/settings.h"
#include "ui/aboutus.h"
#include "ui/clicklabel.h"
#include "ui/configform.h"
#include "ui/feedpanel.h"
#include "ui/hover.h"
#include "ui/lednumber.h"
#include "ui/showform.h"
#include "ui/startboxform.h"
#include "ui/traymodule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

const QString mainform::Title = QStringLiteral("Quellmor电脑版");

namespace {

QFont SongFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

mainform::mainform(const MainDeps &deps, QWidget *parent)
    : QWidget(parent)
    , m_state(deps.state)
    , m_deps(deps)
    , m_runLog(std::make_unique<RunLog>(deps.ini, deps.clock))
    , m_remind(std::make_unique<RemindClock>(deps.state, deps.clock, static_cast<ReminderTarget &>(*this)))
    , m_feed(std::make_unique<FeedLoader>(deps.state, FeedContext{deps.network, deps.connectivity, deps.clock, deps.ini,
                                                                  deps.programFolder, deps.dataHost}))
{
    setObjectName(QStringLiteral("mainform"));
    // A fixed single border with a minimize box and no maximize box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(667, 451);
    // Drawn rather than decoded: the tray paints anyway, and no picture
    // decoder has to be loaded for a program that waits in the tray.
    setWindowIcon(QIcon(QPixmap::fromImage(DrawProgramIcon(64))));
    setMouseTracking(true);
    buildTrayMenu();

    Timc = new QTimer(this);
    Timc->setObjectName(QStringLiteral("Timc"));
    connect(Timc, &QTimer::timeout, this, [this] { m_remind->tick(); });

    m_tray = new TrayModule(m_state, this);
    connect(m_tray, &TrayModule::showRequested, this, &mainform::ShowFromTray);
    connect(m_tray, &TrayModule::hideRequested, this, &mainform::HideToTray);
}

mainform::~mainform() = default;

bool mainform::StartedBySystem(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' ')) == QLatin1String("sys");
}

void mainform::buildControls()
{
    auto button = [this](const char *name, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 144, 109, 35);
        b->setFont(SongFont(10.5, true));
        b->setMouseTracking(true);
        b->setAttribute(Qt::WA_NoMousePropagation); // a move over a control is not one over the bare window
        b->installEventFilter(this);
        return b;
    };
    comStart = button("comStart", QStringLiteral("倒计时模式"), 296);
    Comhand = button("Comhand", QStringLiteral("手动模式"), 416);
    ComHide = button("ComHide", QStringLiteral("关闭窗口"), 536);
    connect(comStart, &QPushButton::clicked, this, [this] { StartChart(true); });
    connect(Comhand, &QPushButton::clicked, this, [this] { StartChart(false); });
    connect(ComHide, &QPushButton::clicked, this, &mainform::HideToTray);

    auto label = [this]<typename L>(L *l, const char *name, const QRect &place) {
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place);
        l->setFont(SongFont(9));
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setMouseTracking(true);
        l->setAttribute(Qt::WA_NoMousePropagation);
        l->installEventFilter(this);
        return l;
    };

    LabConfig = label(new ClickLabel(QStringLiteral("软件设置"), this), "LabConfig", QRect(591, 92, 49, 17));
    QFont configFont = SongFont(9);
    configFont.setUnderline(true);
    LabConfig->setFont(configFont);
    LabConfig->setStyleSheet(QStringLiteral("color: gray;"));
    LabConfig->setCursor(Qt::PointingHandCursor);
    connect(LabConfig, &ClickLabel::clicked, this, [this] { OpenSettings(false); });

    labTip = label(new QLabel(this), "labTip", QRect(300, 120, 333, 17));

    static constexpr std::array<int, 4> ledLeft{344, 372, 396, 408};
    for (int i = 0; i < 4; ++i) {
        auto *led = new QLabel(this);
        led->setObjectName(QStringLiteral("imgLED%1").arg(i));
        led->setGeometry(ledLeft[i], 28, i == 2 ? 9 : 24, i == 2 ? 38 : 35);
        led->setAttribute(Qt::WA_TransparentForMouseEvents);
        imgLED[i] = led;
    }

    for (int i = 0; i < 13; ++i) {
        auto *headline = label(new ClickLabel(QStringLiteral("显示器视力保护色设置护眼神器"), this), "Lablinebold",
                               QRect(i < 8 ? 452 : 16, 0, i < 8 ? 200 : 229, 16));
        headline->setObjectName(QStringLiteral("Lablinebold%1").arg(i));
        headline->setFont(SongFont(i == 0 ? 12 : 9));
        headline->setCursor(Qt::PointingHandCursor);
        connect(headline, &ClickLabel::clicked, this,
                [this, i] { OpenLink(m_state.FeedItems[i][1], m_deps.programFolder, m_deps.opener); });
        Lablinebold[i] = headline;
    }

    Imgbizhi = label(new ClickLabel(this), "Imgbizhi", QRect(268, 227, 168, 128));
    LabImgText = label(new ClickLabel(QStringLiteral("载绿色壁纸下载绿色壁纸下载"), this), "LabImgText",
                       QRect(268, 360, 171, 16));
    ImgAD = label(new ClickLabel(this), "ImgAD", QRect(15, 340, 228, 76));
    for (ClickLabel *picture : {Imgbizhi, ImgAD})
        picture->setScaledContents(true);
    for (ClickLabel *clickable : {Imgbizhi, LabImgText, ImgAD})
        clickable->setCursor(Qt::PointingHandCursor);
    connect(Imgbizhi, &ClickLabel::clicked, this,
            [this] { OpenLink(m_state.FeedItems[13][1], m_deps.programFolder, m_deps.opener); });
    connect(LabImgText, &ClickLabel::clicked, this,
            [this] { OpenLink(m_state.FeedItems[13][1], m_deps.programFolder, m_deps.opener); });
    connect(ImgAD, &ClickLabel::clicked, this,
            [this] { OpenLink(m_state.FeedItems[14][1], m_deps.programFolder, m_deps.opener); });
    setLinkLook(LabImgText, false, ColorFromBgr(FeedDefaultColorValue));

    LabLink = label(new QLabel(WelcomeText(), this), "LabLink", QRect(16, 433, 388, 12));
    QFont linkFont = SongFont(9);
    linkFont.setPixelSize(12);
    LabLink->setFont(linkFont);
    LabLink->setStyleSheet(QStringLiteral("color: white;"));
}

void mainform::buildTrayMenu()
{
    mnuTray = new QMenu(QStringLiteral("trayMenu"), this);
    mnuTray->setObjectName(QStringLiteral("mnuTray"));
    auto item = [this](const char *name, const QString &text) {
        QAction *a = mnuTray->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuShow = item("mnuShow", QStringLiteral("显示|隐藏"));
    mnuConfig = item("mnuConfig", QStringLiteral("设置"));
    mnuTray->addSeparator()->setObjectName(QStringLiteral("mnuSwp1"));
    mnuAbout = item("mnuAbout", QStringLiteral("关于"));
    mnuWeb = item("mnuWeb", QStringLiteral("官方网站"));
    mnuTray->addSeparator()->setObjectName(QStringLiteral("mnuSwp0"));
    mnuExit = item("mnuExit", QStringLiteral("退出"));
    connect(mnuShow, &QAction::triggered, this, &mainform::ToggleShow);
    connect(mnuConfig, &QAction::triggered, this, [this] { OpenSettings(true); });
    connect(mnuAbout, &QAction::triggered, this, &mainform::OpenAbout);
    connect(mnuWeb, &QAction::triggered, this, &mainform::OpenWebSite);
    connect(mnuExit, &QAction::triggered, this, &mainform::Exit);
}

void mainform::load(bool startedBySystem)
{
    const QStringList fellBack = LoadUserSettings(m_deps.ini, m_state);
    if (!fellBack.isEmpty())
        qWarning("quellmor: settings %s unreadable in config.ini; using their defaults",
                 qPrintable(fellBack.join(QStringLiteral(", "))));
    m_state.ConfigOpen = false;
    ArmReminderAtStart(m_state, m_deps.clock, false);

    setWindowTitle(Title);

    m_tray->AddTrayIcon(this, mnuTray);
    m_tray->SetTrayTip(Title);
    Timc->start(1000);

    if (startedBySystem)
        ArmReminderAtStart(m_state, m_deps.clock, true);
    centreOnScreen();
    UpdateRunLog(0);
    m_feed->LoadFeed(true);
    ShowFeed();

    if (!startedBySystem)
        show();
    else if (!m_tray->available())
        waitForTray();
}

void mainform::waitForTray()
{
    // At log-in the panel that holds the tray often starts after the
    // program: wait for it hidden. Without one in the end, the window must
    // still be reachable, so it waits minimized on the taskbar instead.
    auto *poll = new QTimer(this);
    const int tries = std::max(1, m_deps.trayWaitMs / 250);
    connect(poll, &QTimer::timeout, this, [this, poll, left = tries]() mutable {
        if (m_tray->available() || isVisible() || m_ending) {
            poll->deleteLater();
        } else if (--left <= 0) {
            poll->deleteLater();
            showMinimized();
        }
    });
    poll->start(std::min(250, m_deps.trayWaitMs));
}

void mainform::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(s.x() + (s.width() - outer.width()) / 2, s.y() + (s.height() - outer.height()) / 2);
}

void mainform::setVisible(bool visible)
{
    if (visible)
        ensureFace();
    QWidget::setVisible(visible);
}

void mainform::ensureFace()
{
    if (m_everShown)
        return;
    m_everShown = true;
    m_face = QPixmap::fromImage(DrawMainFace(m_deps.webHost));
    buildControls();
    imgLED[2]->setPixmap(QPixmap(m_deps.programFolder + QStringLiteral("/img/led/point.gif")));
    if (!m_pendingLed.isNull())
        ShowLedNumber(std::exchange(m_pendingLed, QString()), imgLED, m_deps.programFolder);
    if (std::exchange(m_feedPending, false))
        ShowFeed();
}

void mainform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centredWithFrame || isMinimized())
        return;
    // The frame's size is known only once the window is on screen: centre
    // again by the outer size, once.
    QTimer::singleShot(50, this, [this] {
        if (m_centredWithFrame || !isVisible() || isMinimized())
            return;
        m_centredWithFrame = true;
        if (frameGeometry().size() != size())
            centreOnScreen();
    });
}

void mainform::UpdateRunLog(int kind)
{
    const QString percentage = m_runLog->UpdateRunLog(kind);
    if (m_everShown)
        ShowLedNumber(percentage, imgLED, m_deps.programFolder);
    else
        m_pendingLed = percentage;
}

void mainform::ShowFeed()
{
    if (!m_everShown) {
        m_feedPending = true;
        return;
    }
    FeedPanel panel;
    for (int i = 0; i < 13; ++i)
        panel.Lablinebold[i] = Lablinebold[i];
    panel.Imgbizhi = Imgbizhi;
    panel.LabImgText = LabImgText;
    panel.ImgAD = ImgAD;
    ::ShowFeed(m_state, m_deps.ini, m_deps.programFolder, m_deps.webHost, panel);
}

void mainform::ReportProblem(const QString &message)
{
    QWidget *front = QApplication::activeWindow();
    if (!front && isVisible() && !isMinimized())
        front = this;
    if (!front && m_tray->ShowMessage(Title, message))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, Title, message, QMessageBox::Ok, front);
    box->setObjectName(QStringLiteral("problemBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box->show();
}

// Chart runs ------------------------------------------------------------------

void mainform::StartChart(bool countdown)
{
    // A run already on screen keeps its start and its seconds.
    if (m_state.ChartShowing)
        return;
    m_state.ChartSeconds = countdown ? CountdownSeconds(m_state.DelayMinutes) : -1;
    Timc->stop();
    if (!m_chart) {
        m_chart = new showform(m_state, m_deps.clock, m_deps.programFolder, this);
        connect(m_chart, &showform::runLogRequested, this, &mainform::UpdateRunLog);
        connect(m_chart, &showform::feedRefreshRequested, this, [this] { m_feed->LoadFeed(false); });
        connect(m_chart, &showform::unloaded, this, &mainform::onChartUnloaded);
    }
    m_chart->open();
    m_state.RemindElapsed = 0;
    UpdateRunLog(1);
}

void mainform::onChartUnloaded()
{
    if (m_ending)
        return;
    Timc->start(1000);
    if (!m_state.ConfigOpen) {
        show();
        activateWindow();
        ComHide->setFocus();
    }
}

// Showing and hiding ----------------------------------------------------------

void mainform::HideToTray()
{
    // Hiding also takes the window off the taskbar. Without a notification
    // area a hidden window could not be reached again: minimize instead.
    if (m_tray->available())
        hide();
    else
        showMinimized();
}

void mainform::ShowFromTray()
{
    UpdateRunLog(3);
    closeReminderPopup();
    showNormal();
    raise();
    activateWindow();
    comStart->setFocus();
}

void mainform::ToggleShow()
{
    if (isMinimized()) {
        if (m_state.ConfigOpen)
            return;
        UpdateRunLog(3);
        showNormal();
        comStart->setFocus();
    } else if (isVisible() || m_state.ConfigOpen) {
        HideToTray();
    } else {
        UpdateRunLog(3);
        closeReminderPopup();
        show();
        activateWindow();
        comStart->setFocus();
    }
}

void mainform::ActivateFromOtherStart()
{
    if (m_ending)
        return;
    showNormal();
    raise();
    activateWindow();
}

void mainform::closeReminderPopup()
{
    if (m_popup)
        m_popup->close();
}

// Reminder clock --------------------------------------------------------------

bool mainform::mainWindowShown()
{
    return isVisible();
}

void mainform::bringMainWindowForward()
{
    showNormal();
    raise();
    activateWindow();
    comStart->setFocus();
}

void mainform::showReminderPopup()
{
    if (!m_popup) {
        m_popup = new startboxform(m_state, m_deps.programFolder);
        connect(m_popup, &startboxform::openMainRequested, this, [this] {
            show(); // in its current state: a window hidden while minimized stays minimized
            comStart->setFocus();
        });
    }
    m_popup->showReminder();
}

void mainform::setTrayTip(const QString &text)
{
    m_tray->SetTrayTip(text);
}

void mainform::reloadLocalFeed()
{
    m_feed->LoadFeed(true);
    ShowFeed();
}

// Dialogs ---------------------------------------------------------------------

void mainform::OpenSettings(bool fromTrayMenu)
{
    if (fromTrayMenu && m_state.ChartShowing)
        return;
    hide();
    if (fromTrayMenu)
        closeReminderPopup();
    if (!m_config) {
        m_config = new configform(m_state, m_deps.ini, m_deps.clock, m_deps.autostart, m_deps.programFolder);
        connect(m_config, &configform::unloaded, this, &mainform::onSettingsUnloaded);
    }
    m_config->show();
    m_config->raise();
    m_config->activateWindow();
}

void mainform::onSettingsUnloaded()
{
    if (m_ending)
        return;
    show();
    activateWindow();
}

void mainform::OpenAbout()
{
    closeReminderPopup();
    if (!m_about)
        m_about = new aboutus(m_deps.webHost, m_deps.programFolder, m_deps.opener);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void mainform::OpenWebSite()
{
    OpenLink(QStringLiteral("http://") + m_deps.webHost, m_deps.programFolder, m_deps.opener);
}

// Ending ----------------------------------------------------------------------

void mainform::closeEvent(QCloseEvent *event)
{
    // Only the user's own close from the title bar may be turned into hiding.
    if (!m_ending && event->spontaneous() && m_state.MinimizeToTray) {
        event->ignore();
        HideToTray();
        return;
    }
    event->accept();
    Exit();
}

void mainform::Exit()
{
    if (m_ending)
        return;
    m_ending = true;
    unload();
    // The other windows in the order they can have been opened; none of them
    // brings the main window back while the program ends.
    if (m_chart && m_state.ChartShowing)
        m_chart->close();
    if (m_config)
        m_config->close();
    closeReminderPopup();
    if (m_about)
        m_about->close();
    hide();
    Q_EMIT programEnded();
}

void mainform::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Timc->stop();
    UpdateRunLog(4);
    m_tray->RemoveTrayIcon();
}

// Face, hints and hover -------------------------------------------------------

void mainform::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_face);
}

void mainform::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void mainform::mouseMoveEvent(QMouseEvent *event)
{
    hoverBareWindow();
    if (event->buttons() & Qt::LeftButton)
        move(pos() + event->position().toPoint() - m_dragStart);
    QWidget::mouseMoveEvent(event);
}

bool mainform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        hoverControl(watched);
    return QWidget::eventFilter(watched, event);
}

void mainform::hoverBareWindow()
{
    labTip->setText(BareWindowHint(m_state.NextRemindTime));
    LabLink->setText(WelcomeText());
    for (int i = 0; i < 13; ++i)
        setLinkLook(Lablinebold[i], false, FeedColor(m_state.FeedItems, i));
    setLinkLook(LabImgText, false, ColorFromBgr(FeedDefaultColorValue));
}

void mainform::hoverControl(QObject *control)
{
    const QString hint = ControlHint(control->objectName());
    if (!hint.isNull()) {
        labTip->setText(hint);
        return;
    }
    if (control == ImgAD) {
        LabLink->setText(m_state.FeedItems[14][1]);
    } else if (control == Imgbizhi || control == LabImgText) {
        setLinkLook(LabImgText, true, ColorFromBgr(FeedHoverColorValue));
        LabLink->setText(m_state.FeedItems[13][1]);
    } else {
        for (int i = 0; i < 13; ++i) {
            if (control == Lablinebold[i]) {
                setLinkLook(Lablinebold[i], true, ColorFromBgr(FeedHoverColorValue));
                LabLink->setText(m_state.FeedItems[i][1]);
            }
        }
    }
}

void mainform::setLinkLook(QLabel *label, bool on, const QColor &colour)
{
    QFont f = label->font();
    f.setUnderline(on);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}
