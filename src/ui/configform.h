#pragma once

#include "state/usersettings.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The settings dialog. It is created anew each time it is opened and shows
// the settings it is given; OK and Apply hand the user's choices on
// (chosen()), which the program stores. OK, Cancel and its close box unload
// it: it emits unloaded() once and deletes itself.
class configform final : public QWidget
{
    Q_OBJECT

public:
    configform(const UserSettings &shown, const QString &programFolder, QWidget *parent = nullptr);
    ~configform() override;

    // The settings as the dialog shows them now: those it was given, with
    // the user's choices in the lists and option pairs.
    UserSettings choices() const;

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
    // OK or Apply: what the user chose, to be stored.
    void chosen(const UserSettings &settings);
    // Emitted once, when the dialog closes.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls(const QString &programFolder);
    void buildSecondPage();
    void showSettings(const UserSettings &settings);

    UserSettings m_shown;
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
    QCheckBox *m_warn = nullptr;
    QComboBox *m_micromin = nullptr;
    QComboBox *m_microsec = nullptr;
    QRadioButton *m_fullwait[2] = {};
    QRadioButton *m_dndwait[2] = {};
    QRadioButton *m_callwait[2] = {};
    QPushButton *m_more = nullptr;
    QPushButton *m_ok = nullptr;     // 确 定, the default button
    QPushButton *m_cancel = nullptr; // 取 消, also Escape
    QList<QGroupBox *> m_firstPage;
    QList<QGroupBox *> m_secondPageFrames;
    bool m_secondPage = false;
};
