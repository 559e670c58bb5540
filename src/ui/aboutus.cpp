#include "aboutus.h"

#include "ui/englishplaces.h"
#include "ui/framecentring.h"

#include "art/faceart.h"
#include "platform/openlink.h"
#include "state/product.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

QLabel *AddTextLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(64, 64, 64));
    label->setPalette(pal);
    return label;
}

} // namespace

aboutus::aboutus(const QString &webHost, const QString &programFolder, LinkOpener &opener, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_webHost(webHost)
    , m_programFolder(programFolder)
    , m_opener(opener)
{
    setObjectName(QStringLiteral("aboutus"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The product's name, not a year that would have to match the version.
    setWindowTitle(tr("关于%1").arg(ProductName()));
    setFixedSize(434, 281);
    m_face = DrawAboutFace(webHost);

    m_label2 = AddTextLabel(this, "Label2", tr("更多信息访问官方网站：") + webHost, {88, 136, 293, 17});
    // The hand is declared once on the label rather than set on every move.
    m_label2->setCursor(Qt::PointingHandCursor);
    m_label2->installEventFilter(this);
    // Reached by Tab as well; Space or Enter on it opens the site.
    m_label2->setFocusPolicy(Qt::StrongFocus);
    AddTextLabel(this, "Label1", tr("版本：%1").arg(QStringLiteral(QUELLMOR_VERSION)), {160, 176, 133, 21});

    // The English version line is wider; it stays centred under the link.
    PlaceForEnglish(this, {{"Label1", {117, 176, 200, 21}, Qt::AlignHCenter | Qt::AlignVCenter}});

    auto *command1 = new QPushButton(tr("关 闭"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(172, 228, 97, 25);
    connect(command1, &QPushButton::clicked, this, &QWidget::close);
    // The one button is the default: Enter presses it, Escape closes too.
    m_close = command1;
    command1->setDefault(true);
    command1->setAutoDefault(true);
    command1->setFocus();
    setTabOrder(m_label2, command1);

    // Centred by its outer size, frame included, once the frame is known.
    (new FrameCentring(this, FrameCentring::Area::Available))->centre();
}

bool aboutus::eventFilter(QObject *watched, QEvent *event)
{
    // A click is a left press and release both on the label.
    if (watched == m_label2) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                openWebSite();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The link shows the focus by its underline.
            QFont font = m_label2->font();
            font.setUnderline(event->type() == QEvent::FocusIn);
            m_label2->setFont(font);
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_label2Pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool click = m_label2Pressed && mouse->button() == Qt::LeftButton &&
                               m_label2->rect().contains(mouse->position().toPoint());
            m_label2Pressed = false;
            if (click)
                openWebSite();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void aboutus::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_close->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void aboutus::openWebSite()
{
    OpenLink(QStringLiteral("http://") + m_webHost + QLatin1Char('/'), m_programFolder, m_opener);
}

void aboutus::paintEvent(QPaintEvent *)
{
    // Drawn again for a screen of another device pixel ratio.
    if (const qreal ratio = devicePixelRatioF(); !m_face.isNull() && m_face.devicePixelRatio() != ratio)
        m_face = DrawAboutFace(m_webHost, ratio);
    QPainter p(this);
    if (m_face.isNull())
        p.fillRect(rect(), QColor(FaceColors::Paper));
    else
        p.drawImage(0, 0, m_face);
}
