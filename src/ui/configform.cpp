#include "configform.h"

#include "ui/englishplaces.h"
#include "ui/framecentring.h"

#include "art/chartart.h"
#include "art/faceart.h"
#include "state/product.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int DelayFirst = 3;
constexpr int DelayLast = 15;
constexpr int NextsFirst = 1;
constexpr int NextsLast = 5;

QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

QGroupBox *AddFrame(QWidget *parent, const char *name, const QString &title, QRect place)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(place);
    return frame;
}

QRadioButton *AddOption(QWidget *frame, const char *name, int index, const QString &text, QRect place)
{
    auto *option = new QRadioButton(text, frame);
    option->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    option->setGeometry(place);
    return option;
}

// A numeric drop-down list of first..last; the user picks, never types.
QComboBox *AddNumberList(QWidget *frame, const char *name, int first, int last, QRect place)
{
    auto *list = new QComboBox(frame);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    for (int n = first; n <= last; ++n)
        list->addItem(QString::number(n));
    list->setGeometry(place);
    return list;
}

// What a list sets, for screen readers: its name, and its description,
// which is what AT-SPI tells beside the value it shows (there the name of a
// list is its value).
void SayWhatItSets(QComboBox *list, const QString &what)
{
    list->setAccessibleName(what);
    list->setAccessibleDescription(what);
}

// The picture file, or the fallback when the file is missing or unreadable.
QImage PictureOr(const QString &path, QImage fallback)
{
    QImage img(path);
    return img.isNull() ? fallback : img;
}

// The index of the choice nearest to a value (the first of two as near).
template <std::size_t N> int NearestChoice(const int (&choices)[N], int value)
{
    int nearest = 0;
    for (int i = 0; i < int(N); ++i) {
        if (std::abs(choices[i] - value) < std::abs(choices[nearest] - value))
            nearest = i;
    }
    return nearest;
}

} // namespace

configform::configform(const UserSettings &shown, const QString &programFolder, QWidget *parent)
    // A close box only: a minimized settings dialog would leave nothing on
    // screen while it holds the reminders back, and its size is fixed.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_shown(shown)
{
    setObjectName(QStringLiteral("configform"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ProductName());
    setFixedSize(659, 443);
    setFont(QFont(QStringLiteral("宋体"), 9));
    m_face = DrawConfigFace();
    buildControls(programFolder);
    showSettings(shown);

    // Centred by its outer size, frame included, once the frame is known.
    (new FrameCentring(this, FrameCentring::Area::Available))->centre();
}

configform::~configform() = default;

void configform::buildControls(const QString &programFolder)
{
    auto *image1 = AddLabel(this, "Image1", {}, {12, 21, 16, 16});
    image1->setPixmap(QPixmap::fromImage(PictureOr(programFolder + QStringLiteral("/img/hint.gif"), DrawHintIcon())));
    image1->setScaledContents(true);
    AddLabel(this, "Label6",
             tr("温馨提示：建议开机启动，并设置最小化时到托盘，让软件定时提醒你护理眼睛，避免视力下降。"),
             {36, 24, 521, 13});
    auto *image2 = AddLabel(this, "Image2", {}, {16, 48, 222, 349});
    image2->setPixmap(QPixmap::fromImage(
        PictureOr(programFolder + QStringLiteral("/img/configchart.gif"), DrawChart(image2->size()))));
    image2->setScaledContents(true);

    auto *frm1 = AddFrame(this, "frm1", tr("提醒时间间隔"), {256, 48, 377, 56});
    AddLabel(frm1, "Label1", tr("每隔"), {52, 28, 33, 21});
    m_nexts = AddNumberList(frm1, "nexts", NextsFirst, NextsLast, {92, 24, 65, 20});
    AddLabel(frm1, "Label2", tr("小时提醒一次"), {172, 28, 93, 21});
    // A note in the corner a minute before each reminder.
    m_warn = new QCheckBox(tr("提前1分钟预告"), frm1);
    m_warn->setObjectName(QStringLiteral("warnbefore"));
    m_warn->setGeometry(262, 28, 112, 17);

    auto *frame4 = AddFrame(this, "Frame4", tr("提醒窗口是否自行关闭"), {256, 112, 377, 56});
    m_autohide[0] = AddOption(frame4, "autohideButtom", 0, tr("不关闭"), {52, 28, 69, 17});
    m_autohide[1] = AddOption(frame4, "autohideButtom", 1, tr("提醒窗口3分钟后自行关闭"), {160, 28, 165, 17});

    auto *frame1 = AddFrame(this, "Frame1", tr("Quellmor持续时间"), {256, 176, 377, 56});
    AddLabel(frame1, "Label4", tr("持续"), {56, 28, 33, 21});
    m_delay = AddNumberList(frame1, "delay", DelayFirst, DelayLast, {92, 24, 65, 20});
    AddLabel(frame1, "Label3", tr("分钟"), {176, 28, 93, 21});

    auto *frame2 = AddFrame(this, "Frame2", tr("开机启动选项"), {256, 240, 377, 56});
    m_wstart[0] = AddOption(frame2, "wstart", 0, tr("开机启动"), {52, 28, 81, 17});
    m_wstart[1] = AddOption(frame2, "wstart", 1, tr("手动启动"), {160, 28, 73, 17});

    auto *frame3 = AddFrame(this, "Frame3", tr("关闭时最小化到托盘"), {256, 304, 377, 56});
    m_minop[0] = AddOption(frame3, "minop", 0, tr("最小化到托盘"), {52, 28, 97, 17});
    m_minop[1] = AddOption(frame3, "minop", 1, tr("直接关闭程序"), {160, 28, 93, 17});

    m_firstPage = {frm1, frame4, frame1, frame2, frame3};
    buildSecondPage();

    auto addButton = [this](const char *name, const QString &text, QRect place) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(place);
        return button;
    };
    auto *comd1 = addButton("comd1", tr("确 定"), {344, 388, 75, 24});
    auto *comd2 = addButton("comd2", tr("取 消"), {452, 388, 75, 24});
    auto *comd3 = addButton("comd3", tr("应 用"), {560, 388, 75, 24});
    connect(comd1, &QPushButton::clicked, this, [this] {
        emit chosen(choices());
        close();
    });
    connect(comd2, &QPushButton::clicked, this, &QWidget::close);
    connect(comd3, &QPushButton::clicked, this, [this] { emit chosen(choices()); });
    // Left of the three, under the frames; it names the other page.
    m_more = addButton("comMore", tr("提醒方式"), {256, 388, 75, 24});
    connect(m_more, &QPushButton::clicked, this, [this] { showSecondPage(!m_secondPage); });
    m_ok = comd1;
    m_cancel = comd2;
    // Enter presses 确 定 unless the focus is on another button, which it
    // presses; Escape is 取 消 (keyPressEvent).
    comd1->setDefault(true);
    for (QPushButton *button : {m_more, comd1, comd2, comd3})
        button->setAutoDefault(true);

    // The lists read out what they set, not only the value they show.
    SayWhatItSets(m_nexts, tr("提醒时间间隔（小时）"));
    SayWhatItSets(m_delay, tr("Quellmor持续时间（分钟）"));
    image1->setAccessibleName(tr("温馨提示"));
    image2->setAccessibleName(tr("远眺图"));

    // Tab goes down the frames of the page shown, then along the buttons
    // from the left: the order the dialog reads in.
    QList<QWidget *> order;
    for (QGroupBox *frame : m_firstPage + m_secondPageFrames) {
        for (QWidget *control : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->focusPolicy() & Qt::TabFocus)
                order << control;
        }
    }
    order << m_more << comd1 << comd2 << comd3;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Tab stops once in each pair of options, on the one chosen.
    for (QRadioButton *option : findChildren<QRadioButton *>())
        option->installEventFilter(this);

    // In English the labels before a list end at the list, and the two
    // choices of a frame stand in two wider columns.
    constexpr Qt::Alignment beforeList = Qt::AlignRight | Qt::AlignVCenter;
    PlaceForEnglish(this, {
                              {"Label6", {36, 24, 566, 13}},
                              {"Label1", {8, 28, 122, 21}, beforeList},
                              {"nexts", {136, 24, 65, 20}},
                              {"Label2", {210, 28, 44, 21}},
                              {"warnbefore", {256, 28, 120, 17}},
                              {"Label4", {8, 28, 122, 21}, beforeList},
                              {"delay", {136, 24, 65, 20}},
                              {"Label3", {210, 28, 150, 21}},
                              {"autohideButtom_0", {32, 28, 150, 17}},
                              {"autohideButtom_1", {188, 28, 176, 17}},
                              {"wstart_0", {32, 28, 150, 17}},
                              {"wstart_1", {188, 28, 176, 17}},
                              {"minop_0", {32, 28, 150, 17}},
                              {"minop_1", {188, 28, 176, 17}},
                              {"Label7", {8, 28, 110, 21}, beforeList},
                              {"Label9", {8, 28, 110, 21}, beforeList},
                              {"Label11", {8, 28, 110, 21}, beforeList},
                              {"fullwait_0", {32, 28, 150, 17}},
                              {"fullwait_1", {188, 28, 176, 17}},
                              {"dndwait_0", {32, 28, 150, 17}},
                              {"dndwait_1", {188, 28, 176, 17}},
                              {"callwait_0", {32, 28, 150, 17}},
                              {"callwait_1", {188, 28, 176, 17}},
                              {"Label13", {8, 28, 76, 21}, beforeList},
                              {"micromin", {88, 24, 104, 20}},
                              {"Label14", {198, 28, 76, 21}},
                              {"microsec", {278, 24, 65, 20}},
                          });
}

void configform::buildSecondPage()
{
    // Seven frames in the panel, closer together than the first page's five.
    auto *frmBreak = AddFrame(this, "frmBreak", tr("离开电脑算休息"), {256, 44, 377, 48});
    AddLabel(frmBreak, "Label7", tr("离开键盘鼠标满"), {24, 28, 97, 21});
    m_breakmin = new QComboBox(frmBreak);
    m_breakmin->setObjectName(QStringLiteral("breakmin"));
    m_breakmin->setEditable(false);
    for (int minutes : BreakChoices)
        m_breakmin->addItem(minutes == 0 ? tr("关闭") : tr("%1 分钟").arg(minutes), minutes);
    m_breakmin->setGeometry(124, 24, 81, 20);
    SayWhatItSets(m_breakmin, tr("离开键盘鼠标多久算休息"));
    AddLabel(frmBreak, "Label8", tr("算休息，重新计时"), {216, 28, 129, 21});

    auto *frmFull = AddFrame(this, "frmFull", tr("全屏放映、看片、游戏时"), {256, 92, 377, 48});
    m_fullwait[0] = AddOption(frmFull, "fullwait", 0, tr("退出全屏后再提醒"), {52, 28, 129, 17});
    m_fullwait[1] = AddOption(frmFull, "fullwait", 1, tr("照常提醒"), {200, 28, 81, 17});

    auto *frmDnd = AddFrame(this, "frmDnd", tr("系统勿扰模式开启时"), {256, 140, 377, 48});
    m_dndwait[0] = AddOption(frmDnd, "dndwait", 0, tr("勿扰结束后再提醒"), {52, 28, 129, 17});
    m_dndwait[1] = AddOption(frmDnd, "dndwait", 1, tr("照常提醒"), {200, 28, 81, 17});

    // A call: the microphone or the camera in use, the screen shared.
    auto *frmCall = AddFrame(this, "frmCall", tr("通话、共享屏幕时"), {256, 188, 377, 48});
    m_callwait[0] = AddOption(frmCall, "callwait", 0, tr("通话结束后再提醒"), {52, 28, 129, 17});
    m_callwait[1] = AddOption(frmCall, "callwait", 1, tr("照常提醒"), {200, 28, 81, 17});

    // The daily goal of minutes on the chart, which the history counts
    // days and streaks by.
    auto *frmGoal = AddFrame(this, "frmGoal", tr("每日看图目标"), {256, 236, 377, 48});
    AddLabel(frmGoal, "Label9", tr("每天看图休息"), {24, 28, 97, 21});
    m_mubiao = new QComboBox(frmGoal);
    m_mubiao->setObjectName(QStringLiteral("mubiao"));
    m_mubiao->setEditable(false);
    for (int minutes : GoalChoices)
        m_mubiao->addItem(tr("%1 分钟").arg(minutes), minutes);
    m_mubiao->setGeometry(124, 24, 81, 20);
    SayWhatItSets(m_mubiao, tr("每日看图目标"));
    AddLabel(frmGoal, "Label10", tr("算达标"), {216, 28, 129, 21});

    // Micro-rests: a short far gaze every so many minutes of work.
    auto *frmMicro = AddFrame(this, "frmMicro", tr("工作间隙远眺"), {256, 284, 377, 48});
    AddLabel(frmMicro, "Label13", tr("每隔", "micro-rests"), {24, 28, 33, 21});
    m_micromin = new QComboBox(frmMicro);
    m_micromin->setObjectName(QStringLiteral("micromin"));
    m_micromin->setEditable(false);
    for (int minutes : MicroChoices)
        m_micromin->addItem(minutes == 0 ? tr("关闭") : tr("%1 分钟", "micro-rest interval").arg(minutes), minutes);
    m_micromin->setGeometry(60, 24, 81, 20);
    SayWhatItSets(m_micromin, tr("工作间隙远眺：间隔"));
    AddLabel(frmMicro, "Label14", tr("看向远处"), {152, 28, 57, 21});
    m_microsec = new QComboBox(frmMicro);
    m_microsec->setObjectName(QStringLiteral("microsec"));
    m_microsec->setEditable(false);
    for (int seconds : MicroLengths)
        m_microsec->addItem(tr("%1 秒").arg(seconds), seconds);
    m_microsec->setGeometry(212, 24, 65, 20);
    SayWhatItSets(m_microsec, tr("工作间隙远眺：时长"));
    // Off, the length has nothing to say: it stands greyed.
    auto *lookFar = frmMicro->findChild<QLabel *>(QStringLiteral("Label14"));
    auto followInterval = [this, lookFar] {
        const bool on = m_micromin->currentData().toInt() != 0;
        lookFar->setEnabled(on);
        m_microsec->setEnabled(on);
    };
    connect(m_micromin, &QComboBox::currentIndexChanged, this, followInterval);
    followInterval();

    // The language of the windows, named in both languages so that either
    // reader finds it. The windows take their texts when built: a change
    // applies at the next start.
    auto *frmLang = AddFrame(this, "frmLang", tr("界面语言 Language"), {256, 332, 377, 48});
    AddLabel(frmLang, "Label11", tr("界面显示"), {24, 28, 97, 21});
    m_lang = new QComboBox(frmLang);
    m_lang->setObjectName(QStringLiteral("lang"));
    m_lang->setEditable(false);
    m_lang->addItem(tr("跟随系统"), QStringLiteral("auto"));
    m_lang->addItem(tr("中文"), QStringLiteral("zh"));
    m_lang->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_lang->setGeometry(124, 24, 81, 20);
    SayWhatItSets(m_lang, tr("界面语言 Language"));
    AddLabel(frmLang, "Label12", tr("下次启动生效"), {216, 28, 129, 21});

    m_secondPageFrames = {frmBreak, frmFull, frmDnd, frmCall, frmGoal, frmMicro, frmLang};
    for (QGroupBox *frame : m_secondPageFrames)
        frame->hide();
}

void configform::showSecondPage(bool second)
{
    m_secondPage = second;
    for (QGroupBox *frame : m_firstPage)
        frame->setVisible(!second);
    for (QGroupBox *frame : m_secondPageFrames)
        frame->setVisible(second);
    m_more->setText(second ? tr("返回") : tr("提醒方式"));
}

void configform::showSettings(const UserSettings &settings)
{
    // A stored value outside a list's range selects the nearest entry, so the
    // lists always hold a number to save.
    m_delay->setCurrentIndex(std::clamp(settings.DelayMinutes, DelayFirst, DelayLast) - DelayFirst);
    m_nexts->setCurrentIndex(std::clamp(settings.RemindHours, NextsFirst, NextsLast) - NextsFirst);

    m_wstart[settings.AutoStart ? 0 : 1]->setChecked(true);
    m_minop[settings.MinimizeToTray ? 0 : 1]->setChecked(true);
    // Here index 1 is the "true" choice, the reverse of the other two pairs.
    m_autohide[settings.AutoHidePopup ? 1 : 0]->setChecked(true);

    // A hand-edited break length or goal selects the nearest choice.
    m_breakmin->setCurrentIndex(NearestChoice(BreakChoices, settings.BreakMinutes));
    m_fullwait[settings.WaitFullScreen ? 0 : 1]->setChecked(true);
    m_dndwait[settings.WaitDoNotDisturb ? 0 : 1]->setChecked(true);
    m_callwait[settings.WaitInCall ? 0 : 1]->setChecked(true);
    m_mubiao->setCurrentIndex(NearestChoice(GoalChoices, settings.GoalMinutes));
    m_micromin->setCurrentIndex(NearestChoice(MicroChoices, settings.MicroMinutes));
    m_microsec->setCurrentIndex(NearestChoice(MicroLengths, settings.MicroSeconds));
    m_lang->setCurrentIndex(std::max(0, m_lang->findData(settings.Language)));
    m_warn->setChecked(settings.WarnBeforeRemind);
}

UserSettings configform::choices() const
{
    // Like the lists, the dialog hands on what it shows: a hand-edited value
    // becomes its nearest choice.
    UserSettings settings = m_shown;
    settings.RemindHours = m_nexts->currentText().toInt();
    settings.DelayMinutes = m_delay->currentText().toInt();
    settings.AutoStart = m_wstart[0]->isChecked();
    settings.MinimizeToTray = m_minop[0]->isChecked();
    settings.AutoHidePopup = m_autohide[1]->isChecked();
    settings.BreakMinutes = m_breakmin->currentData().toInt();
    settings.WaitFullScreen = m_fullwait[0]->isChecked();
    settings.WaitDoNotDisturb = m_dndwait[0]->isChecked();
    settings.WaitInCall = m_callwait[0]->isChecked();
    settings.GoalMinutes = m_mubiao->currentData().toInt();
    settings.MicroMinutes = m_micromin->currentData().toInt();
    settings.MicroSeconds = m_microsec->currentData().toInt();
    settings.Language = m_lang->currentData().toString();
    settings.WarnBeforeRemind = m_warn->isChecked();
    return settings;
}

void configform::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_unloaded)
        return;
    m_unloaded = true;
    emit unloaded();
}

bool configform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *option = qobject_cast<QRadioButton *>(watched);
        if (option && !option->isChecked() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            for (auto *other : option->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
                if (other->isChecked()) {
                    other->setFocus(reason);
                    break;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void configform::keyPressEvent(QKeyEvent *event)
{
    // What a dialog does with the two keys; a list that is open keeps them
    // for itself and never sends them here.
    switch (event->key()) {
    case Qt::Key_Escape:
        m_cancel->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isVisible())
            button->click();
        else
            m_ok->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void configform::paintEvent(QPaintEvent *)
{
    // Drawn again for a screen of another device pixel ratio.
    if (const qreal ratio = devicePixelRatioF(); !m_face.isNull() && m_face.devicePixelRatio() != ratio)
        m_face = DrawConfigFace(ratio);
    QPainter p(this);
    if (m_face.isNull())
        p.fillRect(rect(), QColor(FaceColors::Paper));
    else
        p.drawImage(0, 0, m_face);
}
