#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

struct AppState;
class Autostart;
class Clock;
class ClickLabel;
class Rwini;
class QActionGroup;
class QComboBox;
class QMenu;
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

    // The daily goal's link and its list of choices. The dialog had no room
    // for another frame, so the goal is a link in the buttons' row that
    // opens the list; the choice is saved with the others.
    ClickLabel *LabGoal = nullptr;
    QMenu *goalMenu = nullptr;

signals:
    // Emitted once, after ConfigOpen has been cleared.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls(const QString &programFolder);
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
    QActionGroup *m_goals = nullptr;
    qint32 m_pendingGoal = 0;
    void showGoal();
};
