/*
 * Asks the leave question as a panel inside the chart window rather than as a window of its own,
 * and waits in a nested event loop until the panel is answered. ask builds the panel, centres it,
 * filters every key the application gets, and returns once answer or the destructor quits the
 * loop. MakeLeaveAsker picks the panel on Wayland and the message box elsewhere.
 */
#include "leavelayer.h"

#include "platform/waylandsession.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

class LeaveLayer final : public QFrame
{
public:
    explicit LeaveLayer(QWidget *window)
        : QFrame(window)
    {
        // The same object name the message box asker gives its box, so either asker's question
        // goes by one name.
        setObjectName(QStringLiteral("leaveQuestion"));
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(2);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        // A click on the panel is no click on the chart under it.
        setAttribute(Qt::WA_NoMousePropagation);
        setCursor(Qt::ArrowCursor);

        auto *title = new QLabel(LeaveQuestionTitle(), this);
        title->setObjectName(QStringLiteral("leaveTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto *icon = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
        auto *text = new QLabel(LeaveQuestionText(), this);
        text->setObjectName(QStringLiteral("leaveText"));
        m_ok = new QPushButton(QCoreApplication::translate("LeaveAsker", "确定"), this);
        m_ok->setObjectName(QStringLiteral("leaveOk"));
        m_cancel = new QPushButton(QCoreApplication::translate("LeaveAsker", "取消"), this);
        m_cancel->setObjectName(QStringLiteral("leaveCancel"));
        connect(m_ok, &QPushButton::clicked, this, [this] { answer(true); });
        connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });

        auto *question = new QHBoxLayout;
        question->addWidget(icon, 0, Qt::AlignTop);
        question->addSpacing(10);
        question->addWidget(text, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_ok);
        buttons->addWidget(m_cancel);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(18, 12, 18, 12);
        column->addWidget(title);
        column->addSpacing(8);
        column->addLayout(question);
        column->addSpacing(12);
        column->addLayout(buttons);
        // Cancel starts as the chosen and default button, so Return with no move first keeps the
        // run going.
        choose(false);
    }

    ~LeaveLayer() override
    {
        // The window it lives in went (its screen unplugged): no answer.
        if (m_loop)
            m_loop->quit();
    }

    // Shows the panel in the middle of its window and waits for the answer.
    // The layer may be deleted meanwhile; the answer is then No.
    static bool ask(QWidget *window)
    {
        // A QPointer, because the window, and with it the layer, may be deleted while the nested
        // loop runs; it then reads null.
        QPointer<LeaveLayer> layer = new LeaveLayer(window);
        layer->adjustSize();
        // Never larger than the window: a 400-pixel-wide panel on a 300-pixel window shrinks to
        // 300 and starts at x 0.
        const QSize size = layer->size().boundedTo(window->size());
        layer->setGeometry(
            QRect(QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2), size));
        layer->show();
        layer->raise();
        window->activateWindow();
        // Keys, wherever the program gets them, answer the question.
        qApp->installEventFilter(layer);
        QEventLoop loop;
        layer->m_loop = &loop;
        loop.exec();
        // Deleted meanwhile: the destructor quit the loop with no answer, and nothing of the layer
        // may be touched.
        if (!layer)
            return false;
        // The filter comes off and the answer is read before the layer is deleted.
        qApp->removeEventFilter(layer);
        const bool leave = layer->m_leave;
        delete layer.data();
        return leave;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key events aimed at widgets are taken; clicks still reach the buttons.
        if (!watched->isWidgetType() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress) {
            switch (key->key()) {
            case Qt::Key_Escape:
                answer(false);
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                answer(m_okChosen);
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                choose(!m_okChosen);
                break;
            case Qt::Key_Space:
                // Only a real press marks Space, and an auto-repeat keeps an earlier mark; holding
                // Space presses nothing until the release.
                m_spacePressed = !key->isAutoRepeat() || m_spacePressed;
                break;
            default:
                break;
            }
        } else if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && m_spacePressed) {
            // As a button: pressed on the release of a press it saw.
            answer(m_okChosen);
        }
        // No key reaches the chart while the question is open.
        return true;
    }

private:
    // Moves the default look and the focus together, so the button Return presses is the one shown
    // as chosen; with two buttons each Tab or arrow flips it.
    void choose(bool ok)
    {
        m_okChosen = ok;
        QPushButton *chosen = ok ? m_ok : m_cancel;
        m_ok->setDefault(ok);
        m_cancel->setDefault(!ok);
        chosen->setFocus(Qt::TabFocusReason);
    }

    // Only the first answer counts: with m_loop cleared, a later key, a click or the destructor
    // does nothing more.
    void answer(bool leave)
    {
        if (!m_loop)
            return;
        m_leave = leave;
        m_loop->quit();
        m_loop = nullptr;
    }

    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_okChosen = false;
    bool m_spacePressed = false;
    bool m_leave = false;
};

} // namespace

bool LayerLeaveAsker::confirmLeave(QWidget *over)
{
    // Without a widget to draw in, the message box asks instead.
    if (!over)
        return MessageBoxLeaveAsker().confirmLeave(over);
    // The top-level window, so the panel is centred over the whole chart window and not over one
    // child.
    return LeaveLayer::ask(over->window());
}

std::unique_ptr<LeaveAsker> MakeLeaveAsker()
{
    if (InWaylandSession())
        return std::make_unique<LayerLeaveAsker>();
    return std::make_unique<MessageBoxLeaveAsker>();
}
