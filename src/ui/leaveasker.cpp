#include "leaveasker.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

QString LeaveQuestionText()
{
    return QCoreApplication::translate("LeaveAsker", "确实要退出全屏吗？一定要坚持下去哦！");
}

QString LeaveQuestionTitle()
{
    return QCoreApplication::translate("LeaveAsker", "退出全屏确认");
}

bool MessageBoxLeaveAsker::confirmLeave(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, LeaveQuestionTitle(), LeaveQuestionText(),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("leaveQuestion"));
    // The buttons speak the program's language whatever translations are installed.
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("LeaveAsker", "确定"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("LeaveAsker", "取消"));
    // Cancel is the safe answer: Enter and Escape both keep the run going.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // Before the flag below: a message box's modality setter resets its flags.
    box.setWindowModality(Qt::ApplicationModal);
    // The chart window stays on top; the question must stay above it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec() == QMessageBox::Ok;
}
