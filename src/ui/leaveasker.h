#pragma once

#include <QString>

class QWidget;

// The question asked before a chart run is left early. Tests put an asker of
// their own in its place, so they can answer without a message box.
class LeaveAsker
{
public:
    virtual ~LeaveAsker() = default;
    // True when the user confirms leaving. Blocks until answered.
    virtual bool confirmLeave(QWidget *parent) = 0;
};

// Asks with a message box that stays above the full-screen chart.
class MessageBoxLeaveAsker final : public LeaveAsker
{
public:
    bool confirmLeave(QWidget *parent) override;
};

QString LeaveQuestionText();  // "确实要退出全屏吗？一定要坚持下去哦！"
QString LeaveQuestionTitle(); // "退出全屏确认"
