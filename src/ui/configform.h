#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

struct AppState;
class Autostart;
class Clock;
class Rwini;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The settings dialog. It is created anew each time it is opened and loads
// itself in its constructor; ConfigOpen is true from then until it is
// unloaded by OK, Cancel or its close box, after which it deletes itself and
// emits unloaded(), on which the main window shows itself again.
class configform final : public QWidget
{
    Q_OBJECT

public:
    configform(AppState &state, Rwini &ini, const Clock &clock, Autostart &autostart, const QString &programFolder,
               QWidget *parent = nullptr);
    ~configform() override;

    // Writes the dialog's choices to the state, the settings file and the
    // autostart entry.
    void SaveSettings();

    // The reminder choices live on a second page in the same place as the
    // first page's frames; comMore turns between the two.
    void showSecondPage(bool second);
    bool secondPageShown() const { return m_secondPage; }
    // The break lengths offered, in minutes; 0 is "关闭".
    static constexpr int BreakChoices[] = {0, 3, 5, 10};
    // The daily rest goals offered, in minutes.
    static constexpr int GoalChoices[] = {5, 10, 15, 20};
    // The minutes between micro-rests offered, 0 is "关闭"; and their lengths
    // in seconds.
    static constexpr int MicroChoices[] = {0, 10, 15, 20, 30};
    static constexpr int MicroLengths[] = {20, 30};

signals:
    // Emitted once, after ConfigOpen has been cleared.
    void unloaded();
    // Saving: the interval between reminders chosen, told before the state
    // holds it.
    void remindIntervalChosen(qint32 hours);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls(const QString &programFolder);
    void buildSecondPage();
    void load();

    AppState &m_state;
    Rwini &m_ini;
    const Clock &m_clock;
    Autostart &m_autostart;
    QImage m_face;
    bool m_unloaded = false;

    QComboBox *m_delay = nullptr;
    QComboBox *m_nexts = nullptr;
    QRadioButton *m_wstart[2] = {};
    QRadioButton *m_minop[2] = {};
    QRadioButton *m_autohide[2] = {};
    QComboBox *m_breakmin = nullptr;
    QComboBox *m_mubiao = nullptr;
    QComboBox *m_lang = nullptr;
    QComboBox *m_micromin = nullptr;
    QComboBox *m_microsec = nullptr;
    QRadioButton *m_fullwait[2] = {};
    QRadioButton *m_dndwait[2] = {};
    QPushButton *m_more = nullptr;
    QList<QGroupBox *> m_firstPage;
    QList<QGroupBox *> m_secondPageFrames;
    bool m_secondPage = false;
};
