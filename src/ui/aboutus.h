#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class LinkOpener;
class QLabel;
class QPushButton;

// The about box: version, a link to the product web site and a close
// button, above every other window while it is open. It deletes itself when
// closed; the main window keeps it in a QPointer so a second request shows
// the same window.
class aboutus final : public QWidget
{
    Q_OBJECT

public:
    aboutus(const QString &webHost, const QString &programFolder, LinkOpener &opener, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void openWebSite();

    QString m_webHost;
    QString m_programFolder;
    LinkOpener &m_opener;
    QImage m_face;
    QLabel *m_label2 = nullptr;
    QPushButton *m_close = nullptr;
    bool m_label2Pressed = false;
};
